// Screen updates as terminal bytes: colours, minimal diffs, wide glyphs, and
// the message box drawn over a frame.
#include "platform/screen/frame_diff.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "platform/screen/message_box.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal_screen.h"
#include "text/text.h"

namespace mzq {
namespace {

// A small terminal for the tests: applies cursor moves, SGR colours, clears
// and text to a screen model the way a terminal applies them to its screen.
void play(screen& term, std::string_view bytes) {
    while (!bytes.empty()) {
        if (bytes.substr(0, 2) != "\x1b[") {
            char32_t cp;
            std::size_t n = utf8_decode(bytes, cp);
            term.write(bytes.substr(0, n));
            bytes.remove_prefix(n);
            continue;
        }
        std::size_t end = 2;
        while (bytes[end] < 0x40 || bytes[end] > 0x7e) ++end;
        std::string params(bytes.substr(2, end - 2));
        char final = bytes[end];
        bytes.remove_prefix(end + 1);
        std::vector<int> nums;
        for (std::size_t at = 0; at <= params.size();) {
            std::size_t semi = params.find(';', at);
            if (semi == std::string::npos) semi = params.size();
            nums.push_back(std::atoi(params.substr(at, semi - at).c_str()));
            at = semi + 1;
        }
        if (final == 'H') term.move_to(nums[0] - 1, nums[1] - 1);
        if (final == 'J') {  // a clear leaves the cursor where it is
            int row = term.cursor_row(), col = term.cursor_col();
            term.clear();
            term.move_to(row, col);
        }
        if (final != 'm') continue;
        for (int n : nums) {
            int index = n == 0 ? 7 : n >= 30 && n <= 37 ? n - 30 : n >= 90 && n <= 97 ? n - 82 : -1;
            for (int attr = 0; attr < 16 && index >= 0; ++attr) {
                if (ansi_index(attr) == index) term.set_color(attr);
            }
        }
    }
}

// Equal as a viewer sees it: a blank's colour does not show on black, and
// without colours no colour shows.
bool looks_same(const screen& a, const screen& b, bool colors) {
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < a.cols(); ++c) {
            const cell &x = a.at(r, c), &y = b.at(r, c);
            if (x.ch != y.ch) return false;
            if (colors && x.ch != U' ' && x.color != y.color) return false;
        }
    }
    return true;
}

// Console colours map to ANSI foregrounds on explicit black, bright ones to 90-97.
TEST(FrameDiff, ConsoleColoursAsSgr) {
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int attr = 0; attr < 16; ++attr) EXPECT_EQ(ansi_index(attr), ansi[attr]) << attr;
    EXPECT_EQ(sgr_of(0), "\x1b[30;40m");
    EXPECT_EQ(sgr_of(7), "\x1b[37;40m");
    EXPECT_EQ(sgr_of(4), "\x1b[31;40m");
    EXPECT_EQ(sgr_of(8), "\x1b[90;40m");
    EXPECT_EQ(sgr_of(12), "\x1b[91;40m");
    EXPECT_EQ(sgr_of(14), "\x1b[93;40m");
}

screen maze_frame(int player_col) {
    screen s(6, 20);
    s.set_color(13);
    s.write("步数:0\n\n");
    s.set_color(6);
    s.write("■■■■■■■■\n");
    s.move_to(3, player_col);
    s.set_color(7);
    s.write("我");
    return s;
}

// A clear followed by the same frame sends nothing; moving the player one
// cell sends the two cells, one cursor move and one colour.
TEST(FrameDiff, RedrawSendsOnlyWhatMoved) {
    screen shown = maze_frame(2);
    screen same = shown;
    same.clear();
    same = maze_frame(2);
    term_pen pen;
    std::string out;
    diff_frame(shown, same, true, pen, out);
    EXPECT_EQ(out, "");

    diff_frame(shown, maze_frame(4), true, pen, out);
    EXPECT_EQ(out, "\x1b[4;3H  \x1b[37;40m我");
    // The pen is known now: the next step back needs no colour escape.
    out.clear();
    diff_frame(maze_frame(4), maze_frame(2), true, pen, out);
    EXPECT_EQ(out, "\x1b[4;3H我  ");
}

// Only glyphs carry colour: a blank that changed colour is not sent, and
// without colours a colour change sends nothing at all.
TEST(FrameDiff, ColourOnlyWhereItShows) {
    screen a(2, 8), b(2, 8);
    a.write("ab  ");
    b.set_color(12);
    b.write("ab  ");
    term_pen pen;
    std::string out;
    diff_frame(a, b, true, pen, out);
    EXPECT_EQ(out, "\x1b[1;1H\x1b[91;40mab");
    out.clear();
    term_pen plain;
    diff_frame(a, b, false, plain, out);
    EXPECT_EQ(out, "");
    b.write("x");
    diff_frame(a, b, false, plain, out);
    EXPECT_EQ(out, "\x1b[1;5Hx");
}

// After a glyph in the last column the cursor is unknown (its wrap is
// pending), so the next cell gets an absolute move.
TEST(FrameDiff, LastColumnForgetsTheCursor) {
    screen a(2, 4), b(2, 4);
    b.write("abcdef");
    term_pen pen;
    pen.color = 7;
    std::string out;
    diff_frame(a, b, true, pen, out);
    EXPECT_EQ(out, "\x1b[1;1Habcd\x1b[2;1Hef");
}

// A repaint clears on black and then sends every glyph; blanks only where
// they are shorter than a cursor move.
TEST(FrameDiff, PaintClearsThenDrawsGlyphs) {
    screen s(3, 10);
    s.write("a  b         c");
    term_pen pen;
    std::string out;
    paint_frame(s, true, pen, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[37;40m\x1b[2J\x1b[1;1Ha  b\x1b[2;4Hc");
    out.clear();
    term_pen plain;
    paint_frame(s, false, plain, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[1;1Ha  b\x1b[2;4Hc");
}

// Between two changes on a row, unchanged cells are written again when that
// is shorter than a cursor move and keeps the pen's colour; else the cursor
// moves. The background is black already (a colour was sent before): the
// colour escapes set the foreground alone.
TEST(FrameDiff, ShortGapsRewrittenInPenColour) {
    screen a(1, 30), b(1, 30);
    a.write("abcdefgh  你好 ijklmnopq");
    b.write("aXcdeYgh  你好 ijklmnopZ");
    b.move_to(0, 12);
    b.set_color(12);
    b.write("好");
    term_pen pen;
    pen.color = 7;
    std::string out;
    diff_frame(a, b, true, pen, out);
    EXPECT_EQ(out, "\x1b[1;2HXcdeY\x1b[1;13H\x1b[91m好\x1b[1;24H\x1b[37mZ");
}

// A cleared screen with little on it is sent as a clear and that little;
// a small change to a full screen as the change.
TEST(FrameDiff, UpdateTakesTheShorterWay) {
    screen full(10, 40);
    for (int r = 0; r < 10; ++r) full.write(std::string(40, '#'));
    screen story(10, 40);
    story.write("这");
    term_pen pen;
    std::string out;
    update_frame(full, story, true, pen, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[37;40m\x1b[2J\x1b[1;1H这");
    screen moved = full;
    moved.move_to(4, 4);
    moved.write("@");
    out.clear();
    update_frame(full, moved, true, pen, out);
    EXPECT_EQ(out, "\x1b[5;5H@");
}

// Writes random coloured text, wide and narrow, at random places.
void scribble(screen& s, std::mt19937& rng, int strokes) {
    const char* pieces[] = {"我", "■", "a", "  ", "墙", "z", "你好", " ", "·"};
    for (int i = 0; i < strokes; ++i) {
        s.move_to(static_cast<int>(rng() % s.rows()), static_cast<int>(rng() % s.cols()));
        s.set_color(static_cast<int>(rng() % 16));
        s.write(pieces[rng() % std::size(pieces)]);
    }
}

// Whatever two frames hold (wide glyphs broken in half, replaced by narrow
// ones, cut at the edge), a terminal given the repaint of the first shows it,
// and given then the update to the second shows the second.
TEST(FrameDiff, TerminalEndsOnTheNextFrame) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        screen shown(4, 9);
        scribble(shown, rng, 12);
        screen next = shown;
        if (round % 3 == 0) next.clear();
        scribble(next, rng, static_cast<int>(rng() % 8));
        bool colors = round % 5 != 0;

        screen term(4, 9);
        term_pen pen;
        std::string out;
        paint_frame(shown, colors, pen, out);
        play(term, out);
        ASSERT_TRUE(looks_same(term, shown, colors)) << round;
        out.clear();
        update_frame(shown, next, colors, pen, out);
        play(term, out);
        EXPECT_TRUE(looks_same(term, next, colors)) << "round " << round << "\n"
                                                    << term.text() << "\n--\n"
                                                    << next.text();
    }
}

// A terminal given a terminal screen's updates shows each frame as it was
// composed, the same as a screen model given the same output: frames
// cleared and drawn anew (text and rows of cells), text added to a frame
// already sent, colours that hold across a clear, a screen drawn over the
// frame, and a new window.
TEST(TerminalScreen, TheTerminalShowsEachFrame) {
    std::mt19937 rng(99);
    const char* const texts[] = {"墙a", "状态:你好\n\n", "  b", "\n", "我们"};
    const cell row[] = {{U'墙', 10}, {0, 10}, {U' ', 10}, {U' ', 10},
                        {U'我', 7},  {0, 7},  {U'\n', 0}};
    for (int round = 0; round < 200; ++round) {
        const bool colors = round % 7 != 0;
        terminal_screen ts(colors);
        ts.restart(6, 12);
        screen composed(6, 12), term(6, 12);
        for (int step = 0; step < 12; ++step) {
            switch (rng() % 5) {
                case 0:
                    ts.clear();
                    composed.clear();
                    break;
                case 1: {
                    const int attr = static_cast<int>(rng() % 15 + 1);
                    ts.set_color(attr);
                    composed.set_color(attr);
                    break;
                }
                case 2:
                    ts.write_cells(row, std::size(row));
                    composed.write_cells(row, std::size(row));
                    break;
                default: {
                    const char* text = texts[rng() % std::size(texts)];
                    ts.write(text);
                    composed.write(text);
                }
            }
            if (rng() % 3 != 0) continue;
            if (rng() % 4 == 0) {  // a box over the frame, which stays below it
                screen over = composed;
                draw_message_box(over, "你好", "a");
                play(term, ts.update(over, false));
                ASSERT_TRUE(looks_same(term, over, colors)) << "round " << round;
                continue;
            }
            // Asking for the frame only to send it, as a console does, so
            // that it is handed over and not taken back before the next step.
            play(term, ts.update(ts.frame(), false));
            ASSERT_TRUE(looks_same(term, composed, colors)) << "round " << round << "\n"
                                                            << term.text() << "\n--\n"
                                                            << composed.text();
        }
    }
}

// Only an update that a terminal might take in more than one read comes in
// synchronized output: a step in a maze goes bare, a screen full of text
// goes wrapped whole.
TEST(TerminalScreen, OnlyUpdatesThatCouldTearAreSynchronized) {
    terminal_screen ts(true);
    ts.restart(24, 80);
    ts.write("墙  墙\n");
    ts.update(ts.frame(), false);
    ts.clear();
    ts.write("墙我墙\n");
    EXPECT_EQ(ts.update(ts.frame(), false), "\x1b[1;3H我");
    ts.clear();
    for (int row = 0; row < 20; ++row) ts.write("这一行写满了字这一行写满了字这一行写满了字\n");
    const std::string& full = ts.update(ts.frame(), false);
    ASSERT_GT(full.size(), untorn_bytes);
    EXPECT_EQ(full.rfind("\x1b[?2026h", 0), 0u);
    EXPECT_EQ(full.find("\x1b[?2026h", 1), std::string::npos);
    EXPECT_EQ(full.substr(full.size() - 8), "\x1b[?2026l");
}

// The message box sits centred over the frame with its caption, text and
// OK line; what lies outside it stays as it was.
TEST(MessageBox, DrawnOverTheFrame) {
    screen s(12, 50);
    s.write("第一行\n");
    s.move_to(5, 0);
    s.write(std::string(50, 'x'));
    screen boxed = s;
    draw_message_box(boxed, "该功能暂未实现,敬请期待!", "敬请期待");
    int row, col;
    ASSERT_TRUE(boxed.find("敬请期待 ─", row, col));
    EXPECT_EQ(row, 3);
    ASSERT_TRUE(boxed.find("该功能暂未实现,敬请期待!", row, col));
    EXPECT_EQ(row, 5);
    EXPECT_TRUE(boxed.contains("[ 确定 ]"));
    EXPECT_EQ(boxed.color_at(row, col), 15);
    EXPECT_EQ(boxed.row_text(0), "第一行");
    EXPECT_EQ(boxed.row_text(5).substr(0, 4), "xxxx");
    EXPECT_EQ(text_width(boxed.row_text(3)), text_width(boxed.row_text(8)));
}

}  // namespace
}  // namespace mzq
