// The console toolkit: typewriter text, waits and the title line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "screen_check.h"

namespace mzq::test {
namespace {

// A scripted console that also records every colour the game sets.
class colour_log : public scripted_backend {
  public:
    void set_color(int attr) override {
        colours.push_back(attr);
        scripted_backend::set_color(attr);
    }
    std::vector<int> colours;
};

// A scripted console that also cuts the transcript where the game flushes:
// what the player sees appear at once.
class flush_log : public scripted_backend {
  public:
    void flush() override {
        shown.push_back(transcript().substr(flushed_));
        flushed_ = transcript().size();
    }
    std::vector<std::string> shown;

  private:
    std::size_t flushed_ = 0;
};

using Toolkit = game_test;

// print types byte by byte at 30 ms per GBK byte (a Chinese glyph is two),
// turns each space into a line break, and ends with a line break in white.
TEST_F(Toolkit, PrintPacingAndLineBreaks) {
    const struct {
        const char* text;
        const char* written;
        long long ms;
    } cases[] = {
        {"ab cd", "ab\ncd\n", 150}, {"", "\n", 0}, {"ab ", "ab\n\n", 90}, {"你", "你\n", 60},
        {"a你 b", "a你\nb\n", 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        colour_log con;
        set_backend(&con);
        print(c.text, con);
        EXPECT_EQ(con.transcript(), c.written);
        EXPECT_EQ(con.now_ms(), c.ms);
        EXPECT_EQ(con.colours, (std::vector<int>{13, 7}));
        EXPECT_EQ(con.sleeps().empty(), c.ms == 0);
        set_backend(nullptr);
    }
}

// The typed text is bright magenta; the closing line break leaves white.
TEST_F(Toolkit, PrintColours) {
    print("ab cd", con());
    EXPECT_EQ(text_color(con().current(), "ab"), 13);
    EXPECT_EQ(text_color(con().current(), "cd"), 13);
    EXPECT_EQ(con().current().cursor_row(), 2);
    EXPECT_EQ(con().current().color(), 7);
}

// With --instant the text is the same and no time passes.
TEST_F(Toolkit, PrintInstant) {
    set_instant(true);
    print("ab cd", con());
    EXPECT_EQ(con().transcript(), "ab\ncd\n");
    EXPECT_EQ(con().now_ms(), 0);
}

// Typed, each glyph shows as it comes; with --instant a line at a time, each
// line whole when it ends.
TEST_F(Toolkit, PrintShowsGlyphsTypedAndLinesInstant) {
    const struct {
        bool instant;
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {
        {false, "a你 b", {"a", "你", "\n", "b", "\n"}},
        {true, "a你 b", {"a你\n", "b\n"}},
        {true, "ab  cd ", {"ab\n", "\n", "cd\n", "\n"}},
        {true, "", {"\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.instant ? ", instant" : ", typed"));
        flush_log con;
        set_backend(&con);
        set_instant(c.instant);
        print(c.text, con);
        EXPECT_EQ(con.shown, c.shown);
        set_backend(nullptr);
    }
}

// wait sleeps the seconds times 1000, truncated toward zero.
TEST_F(Toolkit, WaitTruncates) {
    const struct {
        double seconds;
        long long ms;
    } cases[] = {{0.0015, 1}, {0.0009, 0}, {0.03, 30}, {1, 1000}, {3, 3000}};
    for (const auto& c : cases) {
        script("");
        wait(c.seconds);
        EXPECT_EQ(con().sleeps(), std::vector<long long>{c.ms}) << c.seconds;
        EXPECT_EQ(con().now_ms(), c.ms) << c.seconds;
    }
}

// A handle names the active console: debug builds stop a caller that passes
// another console, whose output would go nowhere the player sees.
TEST_F(Toolkit, HandleOfAnotherConsole) {
    scripted_backend other;
    EXPECT_TRUE(is_active(con()));
    EXPECT_FALSE(is_active(other));
    EXPECT_DEBUG_DEATH(colorclear(other), "active console");
}

// The title's seven glyphs each have their colour; a line break and white follow.
TEST_F(Toolkit, LogoColours) {
    logo(con());
    const struct {
        const char* glyph;
        int colour;
    } glyphs[] = {{"新", 14}, {"·", 7}, {"谜", 4}, {"阵", 6}, {"奇", 2}, {"趣", 1}, {"录", 5}};
    for (const auto& g : glyphs)
        EXPECT_EQ(text_color(con().current(), g.glyph), g.colour) << g.glyph;
    EXPECT_EQ(con().transcript(), "新·谜阵奇趣录\n");
    EXPECT_EQ(con().current().color(), 7);
}

}  // namespace
}  // namespace mzq::test
