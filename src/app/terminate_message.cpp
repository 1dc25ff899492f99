// The message of a C++ exception that nothing caught, in place of the one
// the statically linked C++ runtime brings: that one names the exception's
// type through the runtime's demangler, which alone was a fifth of the
// program. This one says the same with the type as the compiler names it
// (e.g. St13runtime_error for std::runtime_error), then what() as before.
// Linked into the executable only where the runtime is linked in
// (cmake/runtime.cmake), so the runtime's own handler is never pulled in.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {

// The runtime's default terminate handler, under its own name.
void __verbose_terminate_handler() {
    static bool called = false;
    if (called) {
        std::fputs("terminate called recursively\n", stderr);
        std::abort();
    }
    called = true;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        std::fputs("terminate called without an active exception\n", stderr);
        std::abort();
    }
    const char* name = type->name();
    std::fprintf(stderr, "terminate called after throwing an instance of '%s'\n",
                 name + (*name == '*' ? 1 : 0));
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "  what():  %s\n", e.what());
    } catch (...) {
    }
    std::abort();
}

}  // namespace __gnu_cxx
#endif
