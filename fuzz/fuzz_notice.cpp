// Fuzzes the notice board with arbitrary notice files: any bytes (broken GBK,
// markup everywhere, no line ends, a huge file) must render without a crash
// and without reading past the end of the text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_common.h"
#include "platform/scripted/scripted.h"
#include "screens/screens.h"
#include "shell/console.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mzq::fuzz::set_up_run();
    {
        std::ofstream file("strings/notice1.mzq", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    mzq::reset_state();
    mzq::scripted_backend con("x", 60, 120);
    con.record_frames(false);
    mzq::set_backend(&con);
    mzq::notice(con);
    mzq::set_backend(nullptr);
    return 0;
}
