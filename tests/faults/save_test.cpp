// Saves through the real binary: a save that cannot be written is shown as a
// failure and the game goes on; a game killed at any moment never leaves a
// torn save file, and nothing it leaves behind breaks the next save.
#include <signal.h>

#include <iostream>
#include <random>

#include "fault_test.h"
#include "support/routes.h"

namespace mzq::faults {
namespace {

using Saves = fault_test;

// Each way a save can fail, even for root: the folder "file" is a plain file,
// the save file is a folder, or the disk is full (the temporary file is
// /dev/full). The menu shows the failure with the code, never the success
// line, the old save stays whole, and the game goes on.
TEST_F(Saves, UnwritableSaveShowsFailureAndGoesOn) {
    const std::string code = code_for(1);
    const std::string old_code = code_for(0);
    const struct {
        const char* name;
        void (*set_up)(const fs::path& file);
    } cases[] = {
        {"file is a plain file", [](const fs::path& file) { write_file(file, "not a folder"); }},
        {"save file is a folder",
         [](const fs::path& file) { fs::create_directories(file / "userdata.txt" / "inside"); }},
        {"disk full",
         [](const fs::path& file) {
             fs::create_directories(file);
             write_file(file / "userdata.txt", code_for(0));
             fs::create_symlink("/dev/full", file / "userdata.txt.tmp");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "disk full" && !fs::exists("/dev/full")) continue;
        const fs::path file = dir() / "file";
        fs::remove_all(file);
        c.set_up(file);
        outcome o = play(code + " 0\n09");  // save, then the achievements
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_EQ(count_of(o.out, save_failed_text + code), 1u) << account(o);
        EXPECT_EQ(o.out.find(saved_text), std::string::npos) << account(o);
        EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
        if (fs::is_regular_file(file / "userdata.txt")) {
            EXPECT_EQ(read_file(file / "userdata.txt"), old_code);
        }
    }
}

// Winning level 1 for the first time with an unwritable save shows the
// failure and its code under the ending, waits for a key, and the game goes on.
TEST_F(Saves, FirstClearThatCannotSave) {
    write_file(dir() / "file", "not a folder");
    outcome o = play(code_for(0) + " 0\n14 " + routes::level1::win + " 9");
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find(save_failed_text + code_for(1)), std::string::npos) << account(o);
    EXPECT_EQ(o.out.find(saved_text), std::string::npos);
    EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
}

// What a killed run may leave in file/: the save file holding a whole code
// (old or new), and at most the temporary file of a save cut short.
void expect_whole_save(const fs::path& folder, const std::vector<std::string>& codes, int run) {
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "userdata.txt") {
            const std::string held = read_file(entry.path());
            EXPECT_TRUE(held == codes[0] || held == codes[1])
                << "run " << run << ": torn save \"" << held << "\"";
        } else {
            EXPECT_NE(name.find("userdata.txt"), std::string::npos)
                << "run " << run << ": stray " << name;
        }
    }
}

// A game that saves a thousand times is killed with SIGKILL at random
// moments, 200 times in the same folder: the save file always holds a whole
// four-character code, and after the last kill a save still works.
TEST_F(Saves, KilledAtRandomNeverTearsTheSave) {
    const std::string old_code = code_for(0), code = code_for(1);
    const std::string login = code + " 0\n";
    const std::string script = login + std::string(1000, '0');
    launch how;
    how.args = {"--instant"};
    how.dir = dir();
    how.keep_output = false;
    fs::create_directories(dir() / "file");
    write_file(dir() / "file" / "userdata.txt", old_code);

    // Two whole runs, of one save and of a thousand, give the time to the
    // first save and the time of each save after it.
    auto timed_run = [&](const std::string& input) {
        auto begin = clock::now();
        outcome o = run_game(how, input, std::chrono::seconds(30));
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_EQ(read_file(dir() / "file" / "userdata.txt"), code);
        write_file(dir() / "file" / "userdata.txt", old_code);
        return clock::now() - begin;
    };
    const auto first = timed_run(login + "0");
    const auto whole = timed_run(script);
    if (HasFailure()) return;

    // Kill times spread from the start over the first save and twenty more:
    // each kill lands at a random point of a save (or of the start-up), and
    // no time is spent on saves beyond those.
    const auto each = std::max<clock::duration>(whole - first, {}) / 999;
    const auto longest =
        std::min<clock::duration>(first + 20 * each, std::chrono::milliseconds(80));
    std::mt19937 gen(20261215);
    std::uniform_int_distribution<long long> pick(0, longest.count());
    const int runs = 200;
    int saved_before_kill = 0, stray_temps = 0;
    for (int run = 0; run < runs; ++run) {
        game_process game(how);
        game.send(script);  // input stays open: the game waits, never ends by itself
        game.run_until(clock::now() + clock::duration(pick(gen)));
        game.kill(SIGKILL);
        ASSERT_TRUE(game.run_until(clock::now() + hang_guard)) << "run " << run;
        ASSERT_EQ(game.result().signal, SIGKILL) << "run " << run;
        expect_whole_save(dir() / "file", {old_code, code}, run);
        if (read_file(dir() / "file" / "userdata.txt") == code) ++saved_before_kill;
        if (fs::exists(dir() / "file" / "userdata.txt.tmp")) ++stray_temps;
        write_file(dir() / "file" / "userdata.txt", old_code);
        if (HasFailure()) return;
    }
    // Some kills came after a save had finished: the kills reached the saves.
    EXPECT_GT(saved_before_kill, 0);
    std::cout << runs << " runs killed; " << saved_before_kill << " had saved, " << stray_temps
              << " left a temporary file\n";

    // Whatever the kills left, even a stray temporary file longer than a
    // code, the next run saves as ever.
    write_file(dir() / "file" / "userdata.txt.tmp", "stray bytes, longer than any code");
    outcome after = play(code + " 0\n0");
    EXPECT_TRUE(after.exited_with(0)) << account(after);
    EXPECT_NE(after.out.find(saved_text), std::string::npos) << account(after);
    EXPECT_EQ(read_file(dir() / "file" / "userdata.txt"), code);
}

}  // namespace
}  // namespace mzq::faults
