// Fuzzes the whole game: random keys and lines drive the start-up dialogue,
// the main menu, the side screens and every level through the scripted
// console with --instant, from a fixed start code. The script is finite, so
// every input ends when the game asks for more than it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/menu.h"
#include "fuzz_common.h"
#include "platform/scripted/scripted.h"
#include "shell/console.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mzq::fuzz::set_up_run();
    mzq::reset_state();
    mzq::set_instant(true);
    std::srand(1);
    if (size > 0) {
        // The first byte picks the settings, so every difficulty is reached.
        mzq::c[mzq::difficulty] = 1 + data[0] % 3;
        mzq::c[mzq::hide_story] = (data[0] >> 2) & 1;
        mzq::c[mzq::show_all_levels] = (data[0] >> 3) & 1;
        ++data;
        --size;
    }
    // Every level open, both achievements, no network.
    std::string script = "0f3n 0\n";
    script.append(reinterpret_cast<const char*>(data), size);
    mzq::scripted_backend con(script, 40, 100);
    con.record_frames(false);
    mzq::set_backend(&con);
    try {
        mzq::run_game();
    } catch (const mzq::interrupted&) {
    }
    mzq::set_backend(nullptr);
    return 0;
}
