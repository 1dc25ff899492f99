// Fuzzes the start-up dialogue's reading of a typed save code and answer:
// any line must decode to valid state or end with one of its two errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "platform/scripted/scripted.h"
#include "save/login.h"
#include "save/save_code.h"
#include "shell/console.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mzq::fuzz::set_up_run();
    mzq::reset_state();
    mzq::set_instant(true);
    std::string input(reinterpret_cast<const char*>(data), size);
    mzq::scripted_backend con(input, 30, 80);
    con.record_frames(false);
    mzq::set_backend(&con);
    int result = 0;
    try {
        result = mzq::read(con);
    } catch (const mzq::input_closed&) {
        return 0;
    }
    if (result != 0 && result != 1 && result != -1) __builtin_trap();
    if (result == 0) {
        // What was read must build a code again, and read back to the same.
        if (mzq::coin < 0 || mzq::coin > 250 || mzq::coin % 10 != 0) __builtin_trap();
        if (mzq::cs[1] < 0 || mzq::cs[1] > 5) __builtin_trap();
        std::string code = mzq::out(mzq::coin, mzq::cs[1], mzq::ac);
        if (mzq::in_coin(code) != mzq::coin) __builtin_trap();
        if (mzq::progress_of(code[1]) != mzq::cs[1]) __builtin_trap();
    }
    mzq::set_backend(nullptr);
    return 0;
}
