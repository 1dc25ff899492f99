// The save code: building, reading back, and writing the save file.
#include "save/save_code.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fixture.h"
#include "save/login.h"
#include "screen_check.h"
#include "shell/state.h"

namespace mzq::test {
namespace {

namespace fs = std::filesystem;

using SaveCode = game_test;

// Every coin count, progress and flag pair survives a save and the login
// dialogue that reads it back.
TEST_F(SaveCode, RoundTripThroughLogin) {
    const std::int32_t pairs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::int32_t coins = 0; coins <= 250; coins += 10) {
        for (std::int32_t progress = 0; progress <= 5; ++progress) {
            for (const auto& flags : pairs) {
                const std::string code = out(coins, progress, flags);
                SCOPED_TRACE(code + " from " + std::to_string(coins) + "/" +
                             std::to_string(progress) + "/" + std::to_string(flags[0]) +
                             std::to_string(flags[1]));
                ASSERT_EQ(code.size(), 4u);
                EXPECT_EQ(code[3], 'n');
                reset_state();
                script(code + " 0\n");
                ASSERT_EQ(read(con()), 0);
                EXPECT_EQ(coin, coins);
                EXPECT_EQ(cs[1], progress);
                EXPECT_EQ(ac[0], flags[0]);
                EXPECT_EQ(ac[1], flags[1]);
                EXPECT_TRUE(con().sleeps().empty()) << "no error wait";
            }
        }
    }
}

// Only a flag of exactly 1 counts as earned; the code ends in progress,
// achievement character and "n".
TEST_F(SaveCode, BuildingTheAchievementCharacter) {
    const std::int32_t only_first[2] = {1, 0};
    EXPECT_EQ(out(0, 3, only_first).substr(1), "c1n");
    const std::int32_t twos[2] = {2, 2};
    EXPECT_EQ(ac_change(twos), '0');
    const std::int32_t two_and_one[2] = {2, 1};
    EXPECT_EQ(ac_change(two_and_one), '2');
    const std::int32_t none[2] = {0, 0};
    EXPECT_EQ(out(0, 0, none)[1], '0') << "no level cleared";
}

// The third character sets the flags from its bits, either case alike.
TEST_F(SaveCode, ReadingTheAchievementCharacter) {
    struct row {
        char ch;
        std::int32_t first, second;
    } const rows[] = {
        {'0', 0, 0}, {'1', 1, 0}, {'2', 0, 1}, {'3', 1, 1}, {'7', 1, 1},
        {'f', 1, 1}, {'F', 1, 1}, {'C', 0, 0}, {'c', 0, 0}, {'e', 0, 1},
    };
    for (const auto& r : rows) {
        std::int32_t flags[2] = {5, 5};
        char_change(r.ch, flags, con());
        EXPECT_EQ(flags[0], r.first) << r.ch;
        EXPECT_EQ(flags[1], r.second) << r.ch;
    }
    EXPECT_TRUE(con().sleeps().empty()) << "no error was reported";
}

// A character outside ac_SET reports 0x02 in bright red, waits a second,
// clears both flags and goes back to white.
TEST_F(SaveCode, BadAchievementCharacterIsError02) {
    for (char ch : {'g', 'n', ' ', '\0', '\xe4'}) {
        script("");
        std::int32_t flags[2] = {1, 1};
        char_change(ch, flags, con());
        EXPECT_EQ(flags[0], 0);
        EXPECT_EQ(flags[1], 0);
        ASSERT_FALSE(con().frames().empty());
        EXPECT_EQ(text_color(con().frames().back(), "读入数据错误,代码0x02"), 12);
        EXPECT_EQ(con().now_ms(), 1000);
        EXPECT_EQ(con().current().color(), 7);
    }
}

// The second character gives the progress; anything off the table is an error.
TEST_F(SaveCode, ReadingTheProgressCharacter) {
    struct row {
        char ch;
        std::optional<std::int32_t> progress;
    } const rows[] = {
        {'0', 0},  {'`', 0},  {'a', 1},  {'b', 2},  {'c', 3},  {'d', 4},   {'p', 4},  {'f', 5},
        {'P', {}}, {'e', {}}, {'A', {}}, {'1', {}}, {'g', {}}, {'\0', {}}, {'_', {}}, {'\xe4', {}},
    };
    for (const auto& r : rows) EXPECT_EQ(progress_of(r.ch), r.progress) << int(r.ch);
}

// The first character gives ten coins per position in C_O_I_N, else 0.
TEST_F(SaveCode, ReadingTheCoins) {
    for (std::size_t i = 0; i < C_O_I_N.size(); ++i) {
        EXPECT_EQ(in_coin(std::string(1, C_O_I_N[i]) + "0"), static_cast<std::int32_t>(i * 10));
    }
    for (std::string code : {"", " 00n", "\xe4\xbd\xa0"}) EXPECT_EQ(in_coin(code), 0) << code;
    std::string outside;
    for (char ch = '!'; ch <= '~'; ++ch) {
        if (C_O_I_N.find(ch) == std::string::npos) outside += ch;
    }
    ASSERT_FALSE(outside.empty());
    for (char ch : outside) EXPECT_EQ(in_coin(std::string(1, ch) + "00n"), 0) << ch;
    EXPECT_TRUE(con().frames().empty()) << "no message for unknown coins";
}

// A save creates file/ when it is missing and leaves exactly the code there,
// with no temporary file beside it.
TEST_F(SaveCode, SaveCreatesTheFolder) {
    ASSERT_FALSE(fs::exists("file"));
    ASSERT_TRUE(output("Zc1n"));
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, "Zc1n");
    EXPECT_EQ(std::distance(fs::directory_iterator("file"), fs::directory_iterator{}), 1);
}

// A save replaces a longer old file whole.
TEST_F(SaveCode, SaveReplacesTheOldCode) {
    fs::create_directories("file");
    std::ofstream("file/userdata.txt") << "old code, longer than four";
    ASSERT_TRUE(output("K0fn"));
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, "K0fn");
}

#ifndef _WIN32
// When the new code cannot be written (here the file size limit is 0, as
// after "ulimit -f 0"), the save fails, the old code stays whole (the code
// goes to a new file first) and that file is removed.
TEST_F(SaveCode, FailedSaveKeepsTheOldCode) {
    fs::create_directories("file");
    std::ofstream("file/userdata.txt") << "Kb0n";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit none = before;
    none.rlim_cur = 0;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    bool saved_anyway = output("Zc1n");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved_anyway);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, "Kb0n");
    EXPECT_EQ(std::distance(fs::directory_iterator("file"), fs::directory_iterator{}), 1);
}
#endif

// A leftover at any name beside the save file, even one that cannot be
// replaced, never blocks a save: each save writes a new file of its own.
TEST_F(SaveCode, LeftoverBesideTheSaveDoesNotBlockIt) {
    fs::create_directories("file/userdata.txt.tmp/inside");
    std::ofstream("file/userdata.txt") << "Kb0n";
    EXPECT_TRUE(output("Zc1n"));
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, "Zc1n");
    EXPECT_EQ(std::distance(fs::directory_iterator("file"), fs::directory_iterator{}), 2);
}

// With "file" a plain file, no folder can be made: the save fails.
TEST_F(SaveCode, SaveWithoutAFolderFails) {
    std::ofstream("file") << "not a folder";
    EXPECT_FALSE(output("Zc1n"));
    EXPECT_FALSE(save_progress(1));
    const std::string line = "存档文件./file/userdata.txt无法写入,请记下读档码:" + out(0, 1, ac);
    EXPECT_EQ(text_color(con().current(), line), 12);
    EXPECT_EQ(con().current().color(), 7);
}

}  // namespace
}  // namespace mzq::test
