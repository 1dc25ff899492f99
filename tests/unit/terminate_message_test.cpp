// The message of an exception that nothing caught, from the game's own
// terminate handler where the C++ runtime is linked into the program.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace mzq {
namespace {

#ifdef MZQ_OWN_TERMINATE_MESSAGE
// The handler names the exception's type (as the compiler spells it) and
// what() says, then aborts; a second call, from inside the first, says so.
TEST(TerminateMessage, NamesTheExceptionThenAborts) {
    EXPECT_DEATH(
        {
            try {
                throw std::runtime_error("the save folder vanished");
            } catch (...) {
                __gnu_cxx::__verbose_terminate_handler();
            }
        },
        "^terminate called after throwing an instance of 'St13runtime_error'\n"
        "  what\\(\\):  the save folder vanished\n$");
    EXPECT_DEATH(__gnu_cxx::__verbose_terminate_handler(),
                 "^terminate called without an active exception\n$");
}
#endif

}  // namespace
}  // namespace mzq
