// The screen model's cursor moves, resizing, and overwriting half of a wide
// glyph, which the terminal back end relies on to know what a terminal shows.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/screen/cell_text.h"
#include "platform/screen/screen.h"
#include "text/text.h"

namespace mzq {
namespace {

// Writing over one half of a wide glyph blanks its other half, as terminals do.
TEST(ScreenEdit, OverwritingHalfAWideGlyph) {
    screen s(2, 10);
    s.write("你好吗");
    s.move_to(0, 1);  // the right half of 你
    s.write("a");
    EXPECT_EQ(s.row_text(0), " a好吗");
    s.move_to(0, 2);  // the left half of 好
    s.write("b");
    EXPECT_EQ(s.row_text(0), " ab 吗");
    s.move_to(0, 3);  // a wide glyph over the blank and the left half of 吗
    s.write("我");
    EXPECT_EQ(s.row_text(0), " ab我");
    EXPECT_EQ(s.at(0, 5).ch, U' ');
}

// Cursor moves clamp to the screen and cancel a pending wrap.
TEST(ScreenEdit, MoveToClampsAndCancelsWrap) {
    screen s(3, 4);
    s.write("abcd");
    s.move_to(0, 0);
    s.write("x");
    EXPECT_EQ(s.row_text(0), "xbcd");
    EXPECT_EQ(s.row_text(1), "");
    s.move_to(9, -3);
    EXPECT_EQ(s.cursor_row(), 2);
    EXPECT_EQ(s.cursor_col(), 0);
}

// The rows that scrolled off since the last clear tell whether what was
// written fits: a line break on the last row scrolls, a full last row whose
// wrap is still pending does not, and a clear or a copy carries the count.
TEST(ScreenEdit, ScrolledCountsRowsLostAtTheTop) {
    screen s(3, 4);
    s.write("a\nb\nabcd");
    EXPECT_EQ(s.scrolled(), 0);
    s.write("\n");
    EXPECT_EQ(s.scrolled(), 1);
    s.write("wrapswraps");  // wraps twice past the last row
    EXPECT_EQ(s.scrolled(), 3);
    screen copy(3, 4);
    copy.copy_from(s);
    EXPECT_EQ(copy.scrolled(), 3);
    s.clear();
    EXPECT_EQ(s.scrolled(), 0);
}

// A resize keeps what fits from the top-left corner, blanks a wide glyph cut
// by the new edge, and keeps the colour and (clamped) cursor.
TEST(ScreenEdit, ResizeKeepsTopLeft) {
    screen s(4, 8);
    s.set_color(12);
    s.write("ab你好\nline2\nline3");
    s.resize(2, 5);
    EXPECT_EQ(s.rows(), 2);
    EXPECT_EQ(s.cols(), 5);
    EXPECT_EQ(s.row_text(0), "ab你");
    EXPECT_EQ(s.row_text(1), "line2");
    EXPECT_EQ(s.color(), 12);
    EXPECT_EQ(s.cursor_row(), 1);
    s.resize(3, 3);
    EXPECT_EQ(s.row_text(0), "ab");  // 你 at columns 2-3 lost its right half
    s.resize(5, 12);
    EXPECT_EQ(s.row_text(0), "ab");
    EXPECT_EQ(s.row_text(4), "");
}

// Whatever size a window reports, the model stays within 500 x 500 (and at
// least one row of two columns), made so or resized so; a wider window is
// drawn as if it were 500 columns wide.
TEST(ScreenEdit, SizeIsClamped) {
    const struct {
        int rows, cols, want_rows, want_cols;
    } cases[] = {
        {65535, 65535, 500, 500}, {5000, 80, 500, 80}, {24, 5000, 24, 500},
        {500, 500, 500, 500},     {0, 0, 1, 2},        {-3, -7, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        screen made(c.rows, c.cols);
        EXPECT_EQ(made.rows(), c.want_rows);
        EXPECT_EQ(made.cols(), c.want_cols);
        screen resized(24, 80);
        resized.resize(c.rows, c.cols);
        EXPECT_EQ(resized.rows(), c.want_rows);
        EXPECT_EQ(resized.cols(), c.want_cols);
    }
    screen wide(30, 65535);
    wide.write(std::string(501, 'x'));
    EXPECT_EQ(wide.row_text(0), std::string(500, 'x'));
    EXPECT_EQ(wide.row_text(1), "x");
}

// Whether every row is blank after the part the model counts as written,
// and every row after the rows it counts as used is wholly blank.
bool blank_after_used(const screen& sc) {
    for (int row = 0; row < sc.rows(); ++row) {
        if (row >= sc.used_rows() && sc.used(row) != 0) return false;
        for (int col = sc.used(row); col < sc.cols(); ++col) {
            if (sc.at(row, col) != cell{}) return false;
        }
    }
    return true;
}

// Each row is blank after the part the model counts as written, and each
// row after the rows it counts, so that a clear, a copy and a comparison
// may stop there: through writes (wide glyphs, wraps, scrolling), cursor
// moves, clears and resizes, a cleared screen equals a new one, and a copy
// equals the original whatever the screen copied over held.
TEST(ScreenEdit, WrittenPartOfEachRowIsKept) {
    const char* const pieces[] = {"ab", "你好", "x\n", "墙墙墙墙墙", "\n\n", "z", "吗c"};
    std::mt19937 rng(2024);
    screen s(4, 9), other(4, 9);
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (rng() % 8) {
            case 0:
                s.clear();
                break;
            case 1:
                s.move_to(static_cast<int>(rng() % 6), static_cast<int>(rng() % 12));
                break;
            case 2:
                s.resize(1 + static_cast<int>(rng() % 6), 2 + static_cast<int>(rng() % 11));
                break;
            default:
                s.set_color(static_cast<int>(rng() % 16));
                s.write(pieces[rng() % std::size(pieces)]);
        }
        ASSERT_TRUE(blank_after_used(s)) << s.text();
        screen cleared = s;
        cleared.clear();
        ASSERT_TRUE(cleared == screen(s.rows(), s.cols()));
        if (other.rows() != s.rows() || other.cols() != s.cols())
            other = screen(s.rows(), s.cols());
        other.write(pieces[rng() % std::size(pieces)]);
        other.copy_from(s);
        ASSERT_TRUE(other == s);
        ASSERT_TRUE(blank_after_used(other));
        EXPECT_EQ(other.cursor_row(), s.cursor_row());
        EXPECT_EQ(other.cursor_col(), s.cursor_col());
    }
}

// Text written in one piece lands as it does written a code point at a time
// (runs of ASCII and of wide glyphs take a shorter way than single glyphs):
// over wide glyphs, at the right edge, across line breaks and scrolling.
TEST(ScreenEdit, RunsLandAsGlyphByGlyph) {
    // Besides plain runs: a narrow glyph of three bytes before wide ones, a
    // surrogate's bytes between wide glyphs, a wide glyph cut short at the end.
    const char* const pieces[] = {"ab",          "你好",       "x\n",   "  ",
                                  "墙墙",        "\n",         "??",    "吗c",
                                  "abcdefghij",  "我们的墙门", "—墙墙", "墙\xed\xa0\x80墙",
                                  "墙墙\xe5\xa2"};
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        screen whole(3, 7), glyphs(3, 7);
        for (int i = 0; i < 8; ++i) {
            if (rng() % 4 == 0) {
                int row = static_cast<int>(rng() % 3), col = static_cast<int>(rng() % 7);
                whole.move_to(row, col);
                glyphs.move_to(row, col);
            }
            int attr = static_cast<int>(rng() % 16);
            whole.set_color(attr);
            glyphs.set_color(attr);
            std::string_view text = pieces[rng() % std::size(pieces)];
            whole.write(text);
            while (!text.empty()) {
                char32_t cp;
                std::size_t n = utf8_decode(text, cp);
                glyphs.write(text.substr(0, n));
                text.remove_prefix(n);
            }
        }
        ASSERT_TRUE(whole == glyphs) << "round " << round << "\n"
                                     << whole.text() << "\n--\n"
                                     << glyphs.text();
        EXPECT_EQ(whole.cursor_row(), glyphs.cursor_row());
        EXPECT_EQ(whole.cursor_col(), glyphs.cursor_col());
    }
}

// The cells of a maze row as a level puts them: looks of two columns (a wide
// glyph, or two narrow ones that keep the colour before them), the colour of
// the first look possibly left to the colour set last, and a line break at
// the end or not.
std::vector<cell> random_row(std::mt19937& rng) {
    std::vector<cell> row;
    int color = rng() % 3 == 0 ? 0 : static_cast<int>(rng() % 15 + 1);
    for (int n = static_cast<int>(rng() % 6); n > 0; --n) {
        switch (rng() % 3) {
            case 0: {
                if (rng() % 2 == 0) color = static_cast<int>(rng() % 15 + 1);
                const char32_t wide[] = {U'墙', U'我', U'钥'};
                row.push_back(cell{wide[rng() % 3], color});
                row.push_back(cell{0, color});
                break;
            }
            case 1:
                row.insert(row.end(), 2, cell{U' ', color});
                break;
            default:
                if (rng() % 2 == 0) color = static_cast<int>(rng() % 15 + 1);
                row.insert(row.end(), 2, cell{U'?', color});
        }
    }
    if (rng() % 2 == 0) row.push_back(cell{U'\n', 0});
    return row;
}

// A row of cells lands as its glyphs written as text, each in its colour,
// would: copied straight into a blank row, and glyph by glyph over what a
// row holds, at the right edge (a wide glyph wraps whole) and scrolling;
// the cursor and the colour set last come out the same, and the written
// part of each row stays counted.
TEST(ScreenEdit, CellsLandAsTheirText) {
    std::mt19937 rng(11);
    for (int round = 0; round < 400; ++round) {
        const int cols = round % 2 == 0 ? 7 : 12;
        screen cells(4, cols), text(4, cols);
        for (int i = 0; i < 6; ++i) {
            if (rng() % 3 == 0) {
                const int row = static_cast<int>(rng() % 4), col = static_cast<int>(rng() % cols);
                cells.move_to(row, col);
                text.move_to(row, col);
            }
            if (rng() % 4 == 0) {
                cells.write("墙a");
                text.write("墙a");
            }
            const int attr = static_cast<int>(rng() % 15 + 1);
            cells.set_color(attr);
            text.set_color(attr);
            const std::vector<cell> row = random_row(rng);
            cells.write_cells(row.data(), row.size());
            write_cells_as_text(text, row.data(), row.size());
        }
        ASSERT_TRUE(cells == text) << "round " << round << "\n"
                                   << cells.text() << "\n--\n"
                                   << text.text();
        ASSERT_TRUE(blank_after_used(cells)) << "round " << round;
        EXPECT_EQ(cells.cursor_row(), text.cursor_row()) << "round " << round;
        EXPECT_EQ(cells.cursor_col(), text.cursor_col()) << "round " << round;
        EXPECT_EQ(cells.color(), text.color()) << "round " << round;
    }
}

// What a text console is given for cells: the glyphs a colour run at a time
// (a right half writes nothing; a line break is text), and a colour only
// where a cell brings a new one.
TEST(CellText, ColourRunsAndGlyphs) {
    struct calls {
        std::string log;
        void write(std::string_view text) { log += "[" + std::string(text) + "]"; }
        void set_color(int attr) { log += "<" + std::to_string(attr) + ">"; }
    };
    const struct {
        std::vector<cell> cells;
        const char* given;
    } cases[] = {
        {{}, ""},
        {{cell{U' ', 0}, cell{U' ', 0}, cell{U'\n', 0}}, "[  \n]"},
        {{cell{U'墙', 10}, cell{0, 10}, cell{U' ', 10}, cell{U' ', 10}, cell{U'墙', 10},
          cell{0, 10}},
         "<10>[墙  墙]"},
        {{cell{U' ', 0}, cell{U'我', 7}, cell{0, 7}, cell{U'门', 9}, cell{0, 9}, cell{U'\n', 0}},
         "[ ]<7>[我]<9>[门\n]"},
    };
    for (const auto& c : cases) {
        calls con;
        write_cells_as_text(con, c.cells.data(), c.cells.size());
        EXPECT_EQ(con.log, c.given);
    }
}

// A run longer than the console takes in one piece still comes out whole:
// every glyph once, in order, after its one colour.
TEST(CellText, LongRunComesOutWhole) {
    struct text_console {
        std::string text;
        std::vector<int> colors;
        void write(std::string_view utf8) { text += utf8; }
        void set_color(int attr) { colors.push_back(attr); }
    } con;
    std::vector<cell> row;
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        const char32_t glyph = i % 3 == 0 ? U'a' : U'墙';
        row.push_back(cell{glyph, 12});
        if (glyph != U'a') row.push_back(cell{0, 12});
        expected += glyph == U'a' ? "a" : "墙";
    }
    write_cells_as_text(con, row.data(), row.size());
    EXPECT_EQ(con.text, expected);
    EXPECT_EQ(con.colors, std::vector<int>{12});
}

}  // namespace
}  // namespace mzq
