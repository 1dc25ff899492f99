// Saves through the real binary: a save that cannot be written is shown as a
// failure and the game goes on; a game killed at any moment never leaves a
// torn save file, and nothing it leaves behind breaks the next save.
#include <signal.h>

#include <iostream>
#include <random>
#include <sstream>

#include "fault_test.h"
#include "support/routes.h"

namespace mzq::faults {
namespace {

using Saves = fault_test;

// The files in file/ other than the save file: what a save left behind.
std::string strays(const fs::path& file) {
    std::string names;
    if (!fs::is_directory(file)) return names;
    for (const auto& entry : fs::directory_iterator(file)) {
        std::string name = entry.path().filename().string();
        if (name != "userdata.txt") names += name + " ";
    }
    return names;
}

// Each way a save can fail, even for root: the folder "file" is a plain file,
// the save file is a folder, the disk is full, the file size limit is 0
// ("ulimit -f 0": SIGXFSZ must not kill the game), flushing to the disk or
// renaming fails. The menu shows the failure with the code, never the
// success line, the old save stays whole, no temporary file is left, and the
// game goes on.
TEST_F(Saves, UnwritableSaveShowsFailureAndGoesOn) {
    const std::string code = code_for(1);
    const std::string old_code = code_for(0);
    auto old_save = [](const fs::path& file) {
        fs::create_directories(file);
        write_file(file / "userdata.txt", code_for(0));
    };
    const struct {
        const char* name;
        void (*set_up)(const fs::path& file);
        const char* failing_call;  // made to fail by the preloaded library
        long long file_size_limit;
    } cases[] = {
        {"file is a plain file", [](const fs::path& file) { write_file(file, "not a folder"); },
         nullptr, -1},
        {"save file is a folder",
         [](const fs::path& file) { fs::create_directories(file / "userdata.txt" / "inside"); },
         nullptr, -1},
        {"disk full", old_save, "write", -1},
        {"file size limit 0", old_save, nullptr, 0},
        {"flush fails", old_save, "fsync", -1},
        {"rename fails", old_save, "rename", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir() / "file";
        fs::remove_all(file);
        c.set_up(file);
        launch how;
        how.args = {"--instant"};
        how.dir = dir();
        how.file_size_limit = c.file_size_limit;
        if (c.failing_call)
            how.env = {{"LD_PRELOAD", MZQ_IO_SHIM}, {"MZQ_SHIM_FAIL", c.failing_call}};
        outcome o = run_game(how, code + " 0\n09");  // save, then the achievements
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_EQ(count_of(o.out, save_failed_text + code), 1u) << account(o);
        EXPECT_EQ(o.out.find(saved_text), std::string::npos) << account(o);
        EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
        if (fs::is_regular_file(file / "userdata.txt")) {
            EXPECT_EQ(read_file(file / "userdata.txt"), old_code);
        }
        EXPECT_EQ(strays(file), "") << "temporary files left behind";
    }
}

// A save is written so that a power cut cannot lose it: the new code goes to
// a file of its own, which is flushed to the disk, then renamed over the save
// file, and then the folder (which holds the rename) is flushed. The calls
// are seen through a preloaded library that logs them.
TEST_F(Saves, SaveIsFlushedRenamedAndTheFolderFlushed) {
    const fs::path log = dir() / "calls.log";
    outcome o = play(code_for(1) + " 0\n0", {},
                     {{"LD_PRELOAD", MZQ_IO_SHIM}, {"MZQ_SHIM_LOG", log.string()}});
    ASSERT_TRUE(o.exited_with(0)) << account(o);
    ASSERT_NE(o.out.find(saved_text), std::string::npos) << account(o);
    EXPECT_EQ(read_file(dir() / "file" / "userdata.txt"), code_for(1));
    std::vector<std::string> calls;
    std::istringstream lines(read_file(log));
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    ASSERT_EQ(calls.size(), 3u) << read_file(log);
    const std::string folder = fs::canonical(dir() / "file").string();
    // fsync of the new file, by its absolute path: file/userdata.txt.XXXXXX
    const std::string temp_name = calls[0].substr(calls[0].rfind('/') + 1);
    EXPECT_EQ(calls[0], "fsync " + folder + "/" + temp_name);
    EXPECT_EQ(temp_name.rfind("userdata.txt.", 0), 0u) << temp_name;
    EXPECT_EQ(calls[1], "rename ./file/" + temp_name + " ./file/userdata.txt");
    EXPECT_EQ(calls[2], "fsync " + folder);
}

// The temporary file is a new one with a name nobody can plant beforehand:
// a link left at the old fixed name (or at the save file itself) never
// carries the code to its target, a leftover that cannot be replaced never
// blocks a save, and nothing stays behind but what was there.
TEST_F(Saves, PlantedFilesNeitherRedirectNorBlockTheSave) {
    const fs::path victim = dir() / "victim";
    const struct {
        const char* name;
        const char* planted;  // in file/
        bool folder;          // a folder, else a link to the victim
    } cases[] = {
        {"link at the old temporary name", "userdata.txt.tmp", false},
        {"folder at the old temporary name", "userdata.txt.tmp", true},
        {"link as the save file", "userdata.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir() / "file";
        fs::remove_all(file);
        fs::create_directories(file);
        write_file(victim, "precious");
        if (c.folder) {
            fs::create_directories(file / c.planted / "inside");
        } else {
            fs::create_symlink(victim, file / c.planted);
        }
        outcome o = play(code_for(1) + " 0\n0");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find(saved_text), std::string::npos) << account(o);
        EXPECT_EQ(read_file(victim), "precious");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file / "userdata.txt")));
        EXPECT_EQ(read_file(file / "userdata.txt"), code_for(1));
        const std::string left = strays(file);
        EXPECT_EQ(left,
                  std::string(c.planted) == "userdata.txt" ? "" : c.planted + std::string(" "));
    }
}

// Two games that save in the same folder at the same time: every save of
// both succeeds, and a reader never finds the save file torn or empty.
TEST_F(Saves, TwoGamesSavingAtOnce) {
    launch how;
    how.args = {"--instant"};
    how.dir = dir();
    const int saves = 300;
    game_process first(how), second(how);
    first.send(code_for(0) + " 0\n" + std::string(saves, '0'));
    second.send(code_for(1) + " 0\n" + std::string(saves, '0'));
    first.close_input();
    second.close_input();
    const fs::path save = dir() / "file" / "userdata.txt";
    int reads = 0;
    auto deadline = clock::now() + std::chrono::seconds(30);
    bool first_done = false, second_done = false;
    while (!(first_done && second_done) && clock::now() < deadline) {
        first_done = first.run_until(clock::now() + std::chrono::milliseconds(10));
        second_done = second.run_until(clock::now() + std::chrono::milliseconds(10));
        if (!fs::exists(save)) continue;
        const std::string held = read_file(save);
        ++reads;
        ASSERT_TRUE(held == code_for(0) || held == code_for(1)) << "torn save \"" << held << "\"";
    }
    ASSERT_TRUE(first_done && second_done) << "the games did not end";
    for (const game_process* g : {&first, &second}) {
        EXPECT_TRUE(g->result().exited_with(0)) << account(g->result());
        EXPECT_EQ(count_of(g->result().out, saved_text), static_cast<std::size_t>(saves));
        EXPECT_EQ(g->result().out.find(save_failed_text), std::string::npos);
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(strays(dir() / "file"), "");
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
        outcome o = run_game(how, input, std::chrono::seconds(60));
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
        if (!strays(dir() / "file").empty()) ++stray_temps;
        for (const auto& entry : fs::directory_iterator(dir() / "file")) {
            if (entry.path().filename() != "userdata.txt") fs::remove(entry.path());
        }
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
