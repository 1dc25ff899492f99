// Temporary files of a save and of a news fetch when a game is killed with
// SIGKILL, which nothing can catch, in the middle of one: the file it left is
// removed by the next save or fetch, never while its writer still lives,
// and a killed game's curl ends with it.
#include <signal.h>
#include <unistd.h>

#include <functional>

#include "fault_test.h"
#include "processes.h"

namespace mzq::faults {
namespace {

using TempFiles = fault_test;

// The temporary files of the file named base in folder, one name a line:
// base, a dot and six letters or digits.
std::string temporaries(const fs::path& folder, const std::string& base) {
    std::string names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == base.size() + 7 && name.rfind(base + ".", 0) == 0) names += name + "\n";
    }
    return names;
}

// Moves the game's input and output until the condition holds or the
// deadline passes; whether it holds.
bool run_until(game_process& game, const std::function<bool()>& holds) {
    const auto deadline = clock::now() + hang_guard;
    while (!holds() && clock::now() < deadline) {
        game.run_until(clock::now() + std::chrono::milliseconds(5));
    }
    return holds();
}

// A first game is caught in the middle of a write: a save stopped (through
// the preloaded library) as it flushes its new file, or a fetch whose curl
// waits for a host that never answers. A second game that does the same,
// meanwhile, leaves the first one's file alone. Then the first game is
// killed with SIGKILL: its file stays (nothing could remove it), its curl
// ends with it, and a third game that does the same removes the file.
TEST_F(TempFiles, KilledWritersFileGoesAtTheNextWriteLiveOnesStay) {
    silent_host silent;
    ASSERT_TRUE(silent.up());
    const std::vector<std::string> refused = {"--news-host", "https://127.0.0.1:1"};
    const struct {
        const char* what;
        fs::path folder;  // of the file written, in the game's folder
        std::string base;
        std::string input;
        std::vector<std::pair<std::string, std::string>> held_env;
        std::vector<std::string> held_args, args;
        bool stops;  // the first game stops itself, else it runs curl
    } cases[] = {
        {"save",
         "file",
         "userdata.txt",
         code_for(1) + " 0\n0",
         {{"LD_PRELOAD", MZQ_IO_SHIM}, {"MZQ_SHIM_STOP_IN_SAVE", "1"}},
         {},
         {},
         true},
        {"fetch",
         ".",
         "data.txt",
         code_for(1) + " 1\n9",
         {},
         {"--news-host", silent.url()},
         refused,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir() / c.what;
        fs::create_directories(folder);
        launch how;
        how.args = {"--instant"};
        how.dir = folder;
        auto write_again = [&] {
            launch again = how;
            again.args.insert(again.args.end(), c.args.begin(), c.args.end());
            outcome o = run_game(again, c.input);
            EXPECT_TRUE(o.exited_with(0)) << account(o);
        };

        launch held = how;
        held.args.insert(held.args.end(), c.held_args.begin(), c.held_args.end());
        held.env = c.held_env;
        game_process first(held);
        first.send(c.input);  // input stays open: the game never ends by itself
        std::vector<pid_t> curl;
        ASSERT_TRUE(run_until(first, [&] {
            if (c.stops) return process_state(first.pid()) == 'T';
            curl = children_of(first.pid());
            return !curl.empty() && !temporaries(folder / c.folder, c.base).empty();
        })) << "the first game did not get to its write";
        const std::string held_file = temporaries(folder / c.folder, c.base);
        ASSERT_NE(held_file, "");

        write_again();
        EXPECT_EQ(temporaries(folder / c.folder, c.base), held_file) << "a live writer's file";

        first.kill(SIGKILL);
        ASSERT_TRUE(first.run_until(clock::now() + hang_guard));
        EXPECT_EQ(temporaries(folder / c.folder, c.base), held_file);
        for (pid_t pid : curl) {
            const auto deadline = clock::now() + std::chrono::seconds(3);
            while (!ended(pid) && clock::now() < deadline) ::usleep(10000);
            EXPECT_TRUE(ended(pid)) << "curl outlived the killed game";
        }

        write_again();
        EXPECT_EQ(temporaries(folder / c.folder, c.base), "");
    }
}

}  // namespace
}  // namespace mzq::faults
