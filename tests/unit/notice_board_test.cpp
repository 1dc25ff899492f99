// The notice board: reading the GBK notice file, the 17-byte blue header, the
// one-byte markup that never splits a GBK character, and the shipped notice.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame_check.h"
#include "platform/platform.h"
#include "screens/screens.h"

namespace mzq::test {
namespace {

const std::string closing = "按任意键返回首页";

class NoticeBoard : public game_test {
  protected:
    void write_notice(const std::string& bytes) {
        std::filesystem::create_directories("strings");
        std::ofstream("strings/notice1.mzq", std::ios::binary) << bytes;
    }
    // Shows the board and leaves it with one key.
    scripted_backend& show() {
        auto& con = script("x");
        EXPECT_FALSE(run_to_end([&] { notice(con); }));
        return con;
    }
};

struct read_case {
    std::string file;
    std::string text;
};

// Every line gets one "\n"; CR LF and LF both end a line, a lone CR is text,
// and the last line gets its "\n" without a line end in the file.
TEST_F(NoticeBoard, ReadsLines) {
    const read_case cases[] = {
        {"", ""},
        {"\n", "\n"},
        {"a", "a\n"},
        {"a\n", "a\n"},
        {"a\r\nb", "a\nb\n"},
        {"a\r\n\r\nb\r\n", "a\n\nb\n"},
        {"a\rb\n", "a\rb\n"},
        {"\xce\xd2\r\n", "\xce\xd2\n"},  // 我, CR LF
    };
    for (const auto& k : cases) {
        write_notice(k.file);
        EXPECT_EQ(notice_in(), k.text) << k.file;
    }
}

// A missing notice file gives an empty text, and the board shows only its
// header's line break, the body's closing line break and the closing line.
TEST_F(NoticeBoard, MissingFile) {
    EXPECT_EQ(notice_in(), "");
    auto& con = show();
    EXPECT_EQ(con.transcript(), "\n\n" + closing + "\n");
}

// A notice of up to 64 KB is shown whole; a larger one is not shown at all,
// but a bright red line says why, and the board still closes with its line.
TEST_F(NoticeBoard, SizeLimit) {
    const std::string too_large_line = "公告文件./strings/notice1.mzq超过64KB,无法显示";
    const std::size_t limit = 64 * 1024;
    const std::string title = std::string(17, 'T');
    const struct {
        std::size_t size;
        bool shown;
    } cases[] = {{limit, true}, {limit + 1, false}, {256 * 1024 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::filesystem::create_directories("strings");
        {
            std::ofstream file("strings/notice1.mzq", std::ios::binary);
            file << title << std::string(limit - title.size(), 'x');
        }
        std::filesystem::resize_file("strings/notice1.mzq", c.size);  // a sparse tail of NULs
        EXPECT_EQ(notice_in().empty(), !c.shown);
        auto& con = show();
        EXPECT_EQ(con.transcript().find(title) != std::string::npos, c.shown);
        if (c.shown) {
            EXPECT_EQ(con.transcript().find(too_large_line), std::string::npos);
        } else {
            EXPECT_EQ(con.transcript(), "\n" + too_large_line + "\n\n" + closing + "\n");
            EXPECT_TRUE(
                shows(con.current(), {{"", 7}, {too_large_line, 12}, {"", 7}, {closing, 7}}));
        }
    }
}

#ifndef _WIN32
// What is no regular file is an empty notice, at once: a FIFO that no one
// writes (it would block an ordinary open), a folder, and a link to a device.
TEST_F(NoticeBoard, NoRegularFileIsEmpty) {
    std::filesystem::create_directories("strings");
    const struct {
        const char* what;
        bool (*make)(const char* path);
    } cases[] = {
        {"fifo", [](const char* path) { return ::mkfifo(path, 0600) == 0; }},
        {"folder", [](const char* path) { return std::filesystem::create_directory(path); }},
        {"device",
         [](const char* path) {
             std::filesystem::create_symlink("/dev/zero", path);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("strings/notice1.mzq");
        ASSERT_TRUE(c.make("strings/notice1.mzq"));
        EXPECT_EQ(notice_in(), "");
        auto& con = show();
        EXPECT_EQ(con.transcript(), "\n\n" + closing + "\n");
    }
}
#endif

// An installed game shows its shipped notice when the working folder holds
// none; a notice in the working folder wins. Without a shipped notice a
// missing file stays an empty text.
TEST_F(NoticeBoard, ShippedNoticeWhenTheFolderHasNone) {
    std::filesystem::create_directories("shipped");
    std::ofstream("shipped/notice1.mzq", std::ios::binary) << "shipped\r\nline";
    set_shipped_notice("shipped/notice1.mzq");
    EXPECT_EQ(notice_in(), "shipped\nline\n");
    write_notice("own");
    EXPECT_EQ(notice_in(), "own\n");
    std::filesystem::remove("strings/notice1.mzq");
    set_shipped_notice("shipped/missing.mzq");
    EXPECT_EQ(notice_in(), "");
    set_shipped_notice("");
    EXPECT_EQ(notice_in(), "");
}

// A text shorter than the header is all header, in blue; the body is empty.
TEST_F(NoticeBoard, ShortTextIsAllHeader) {
    write_notice("ab");
    auto& con = show();
    EXPECT_EQ(con.transcript(), "ab\n\n\n" + closing + "\n");
    EXPECT_TRUE(shows(con.current(), {{"ab", 9}, {"", 7}, {"", 7}, {closing, 7}}));
}

// A 17-byte first line fills the header; the body starts with its "\n", so
// one empty line stands before the second line.
TEST_F(NoticeBoard, SeventeenByteFirstLine) {
    // "v0.5" 公告公告公告 "!" = 4 + 12 + 1 bytes, then "abc".
    write_notice("v0.5\xb9\xab\xb8\xe6\xb9\xab\xb8\xe6\xb9\xab\xb8\xe6!\nabc\n");
    auto& con = show();
    EXPECT_TRUE(shows(con.current(),
                      {{"v0.5公告公告公告!", 9}, {"", 7}, {"abc", 7}, {"", 7}, {closing, 7}}));
}

// A 10-byte first line: the header takes it, its "\n" and 6 bytes of line 2.
TEST_F(NoticeBoard, TenByteFirstLine) {
    write_notice("0123456789\nabcdefgh\n");
    auto& con = show();
    EXPECT_TRUE(
        shows(con.current(), {{"0123456789", 9}, {"abcdef", 9}, {"gh", 7}, {"", 7}, {closing, 7}}));
}

// In the body a space breaks the line, D and E are runs of 54 and 49 blanks
// and L is the title; in the header the same bytes are plain text.
TEST_F(NoticeBoard, BodyMarkup) {
    write_notice("L D E 6789abcdef\nDE\na b\nxLy\n");
    auto& con = show();
    std::string runs(103, ' ');
    EXPECT_EQ(con.transcript(),
              "L D E 6789abcdef\n\n" + runs + "\na\nb\nx新·谜阵奇趣录\ny\n\n" + closing + "\n");
    int row, col;
    ASSERT_TRUE(con.current().find("新·谜阵奇趣录", row, col));
    EXPECT_EQ(con.current().color_at(row, col), 14);
    EXPECT_EQ(con.current().color_at(row + 1, 0), 7);
}

// CR LF line ends, LF line ends and a missing last line end show the same board.
TEST_F(NoticeBoard, LineEndsDoNotMatter) {
    const std::string files[] = {
        "0123456789\nDx y\nLend\n",
        "0123456789\r\nDx y\r\nLend\r\n",
        "0123456789\nDx y\nLend",
    };
    std::vector<screen> shown;
    for (const auto& f : files) {
        write_notice(f);
        shown.push_back(show().current());
    }
    EXPECT_EQ(shown[0].text(), shown[1].text());
    EXPECT_TRUE(shown[0] == shown[1]);
    EXPECT_TRUE(shown[0] == shown[2]);
}

// A two-byte character whose second byte equals D, E or L is text, not markup.
TEST_F(NoticeBoard, TrailBytesAreNotMarkup) {
    // 圖 88 44, 濫 9E 45, 嘗 87 4C: second bytes are "D", "E", "L".
    write_notice("0123456789abcdef\n\x88\x44\x9e\x45\x87\x4c\n");
    auto& con = show();
    EXPECT_TRUE(shows(con.current(),
                      {{"0123456789abcdef", 9}, {"", 9}, {"圖濫嘗", 7}, {"", 7}, {closing, 7}}));
}

// A header that would end inside a character takes the whole character.
TEST_F(NoticeBoard, HeaderTakesWholeCharacter) {
    // 16 ASCII bytes, then 圖 (88 44) as bytes 16 and 17, then "x".
    write_notice("0123456789abcdef\x88\x44x\n");
    auto& con = show();
    EXPECT_TRUE(shows(con.current(), {{"0123456789abcdef圖", 9}, {"x", 7}, {"", 7}, {closing, 7}}));
}

// A lead byte right before the line end is no character: the header stops at
// 17 bytes, shows it as U+FFFD, and the line end stays in the body.
TEST_F(NoticeBoard, LoneLeadByteAtHeaderEnd) {
    write_notice("0123456789abcdef\x88\nx\n");
    auto& con = show();
    EXPECT_TRUE(
        shows(con.current(),
              {{"0123456789abcdef\xef\xbf\xbd", 9}, {"", 7}, {"x", 7}, {"", 7}, {closing, 7}}));
}

struct decode_case {
    std::string gbk;
    std::string utf8;
};

// GBK decodes to UTF-8; an undecodable character becomes one U+FFFD and the
// rest still decodes.
TEST(GbkToUtf8, DecodesAndReplaces) {
    const std::string bad = "\xef\xbf\xbd";
    const decode_case cases[] = {
        {"", ""},
        {"abc 123\n", "abc 123\n"},
        {"\xce\xd2\xb9\xab\xb8\xe6", "我公告"},
        {"\x88\x44\x9e\x45\x87\x4c", "圖濫嘗"},
        {"\xa3\xd7\xa1\xa1", "Ｗ　"},
        {"a\xa2\x44z", "a" + bad + "z"},  // A2 44: the shape of a character, but unassigned
        {"a\xff"
         "b",
         "a" + bad + "b"},
        {"\x81\x30"
         "b",
         bad + "0b"},                  // a lead byte before a byte that cannot follow it
        {"\xce\xd2\x81", "我" + bad},  // cut off at the end
    };
    for (const auto& k : cases) EXPECT_EQ(gbk_to_utf8(k.gbk), k.utf8) << k.gbk;
}

// Long texts decode whole (more output than one conversion buffer).
TEST(GbkToUtf8, LongText) {
    std::string gbk, utf8;
    for (int i = 0; i < 2000; ++i) {
        gbk +=
            "\xce\xd2"
            "a";
        utf8 += "我a";
    }
    EXPECT_EQ(gbk_to_utf8(gbk), utf8);
}

std::string source_file(const char* relative) {
    std::ifstream in(std::filesystem::path(MZQ_SOURCE_DIR) / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped GBK notice is its UTF-8 source, converted (scripts/make_notice.sh).
TEST_F(NoticeBoard, ShippedNoticeMatchesSource) {
    std::string source = source_file("src/screens/notice1.utf8.txt");
    ASSERT_FALSE(source.empty());
    write_notice(source_file("assets/strings/notice1.mzq"));
    std::string text = notice_in();
    std::string lines;  // the source as notice_in would join it
    for (char ch : source) {
        if (ch != '\r') lines += ch;
    }
    EXPECT_EQ(gbk_to_utf8(text), lines) << "run scripts/make_notice.sh";
}

// The shipped notice fits a console of 80 columns (no line reaches the last
// column, where a Windows console would wrap) and shows its chapter's levels
// and the keys, none of them eaten by the markup.
TEST_F(NoticeBoard, ShippedNoticeFitsEightyColumns) {
    write_notice(source_file("assets/strings/notice1.mzq"));
    scripted_backend con("x", 100, 200);
    set_backend(&con);
    notice(con);
    const screen& s = con.current();
    for (int row = 0; row < s.rows(); ++row) {
        for (int col = 79; col < s.cols(); ++col) {
            EXPECT_EQ(s.at(row, col).ch, U' ') << "row " << row << ": " << s.row_text(row);
        }
    }
    EXPECT_EQ(s.color_at(0, 0), 9);
    for (const char* text : {"新·谜阵奇趣录", "v0.5", "第一关:初探矩阵", "第二关:千万别手欠!",
                             "第三关:我的密码!", "第四关:两面夹击", "第五关:天黑请闭眼",
                             "Ｗ／Ａ／Ｓ／Ｄ", "０　存档", "９　成就列表", "Ｃｔｒｌ＋Ｅ　控制台",
                             "Ｃｔｒｌ＋Ｚ　公告", "１　关卡列表", "Ｂ　返回", closing.c_str()}) {
        EXPECT_TRUE(s.contains(text)) << text;
    }
}

// The shipped notice fits a console of 80x24 as a whole: shown there it is
// the same as on a tall console, so nothing (the blue header, the title)
// scrolls away before the closing line.
TEST_F(NoticeBoard, ShippedNoticeFitsEightyByTwentyFour) {
    write_notice(source_file("assets/strings/notice1.mzq"));
    scripted_backend tall("x", 100, 80), small("x", 24, 80);
    for (scripted_backend* con : {&tall, &small}) {
        set_backend(con);
        notice(*con);
    }
    const screen &whole = tall.current(), &shown = small.current();
    EXPECT_LT(whole.cursor_row(), 24) << whole.text();
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(shown.row_text(row), whole.row_text(row)) << "row " << row;
    }
    EXPECT_EQ(shown.color_at(0, 0), 9);
    int row, col;
    ASSERT_TRUE(shown.find("新·谜阵奇趣录", row, col)) << shown.text();
    EXPECT_TRUE(shown.contains(closing)) << shown.text();
}

}  // namespace
}  // namespace mzq::test
