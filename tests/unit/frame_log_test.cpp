// Laying a frame out again at another size: what a terminal shows after a
// resize must be what the game would have drawn at that size from the start.
#include "platform/screen/frame_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "platform/screen/screen.h"

namespace mzq {
namespace {

// A frame of the kind the game draws: a clear, a coloured status line, a
// grid of wide glyphs, rows of cells, text that scrolls a small screen,
// colour changes.
void draw_frame(const std::function<void(int)>& color,
                const std::function<void(std::string_view)>& write,
                const std::function<void(const cell*, std::size_t)>& put_cells) {
    color(13);
    write("你在起点处发现一张纸条:你只有1次机会输入密码\n\n");
    for (int row = 0; row < 12; ++row) {
        color(10);
        write("墙");
        color(7);
        write(row == 3 ? "我" : "  ");
        color(10);
        write("墙墙墙墙墙墙墙墙墙墙\n");
    }
    // Rows of cells, as a maze puts them: the first look takes the colour
    // set last, the floor the colour before it.
    for (int row = 0; row < 3; ++row) {
        const cell cells[] = {{U'?', 0},   {U'?', 0}, {U'门', 9},  {0, 9},  {U' ', 9}, {U' ', 9},
                              {U'墙', 10}, {0, 10},   {U'墙', 10}, {0, 10}, {U'\n', 0}};
        put_cells(cells, std::size(cells));
    }
    color(12);
    write("过关失败,按任意键返回主页");
}

// Replayed at any size, the frame is the screen that writing it at that size
// gives: wrapped where narrower, whole where wider, scrolled where shorter,
// with the colours, the cursor and the current colour.
TEST(FrameLog, ReplayEqualsDrawingAtThatSize) {
    frame_log log;
    log.write("before the clear\n");
    log.clear();
    draw_frame([&](int c) { log.set_color(c); }, [&](std::string_view t) { log.write(t); },
               [&](const cell* cells, std::size_t n) { log.write_cells(cells, n); });
    const std::pair<int, int> sizes[] = {{30, 100}, {24, 80}, {24, 20}, {10, 7}, {40, 3}};
    for (auto [rows, cols] : sizes) {
        screen drawn(rows, cols), replayed(rows, cols);
        replayed.write("stale text that the replay clears");
        draw_frame([&](int c) { drawn.set_color(c); }, [&](std::string_view t) { drawn.write(t); },
                   [&](const cell* cells, std::size_t n) { drawn.write_cells(cells, n); });
        log.replay(replayed);
        EXPECT_TRUE(replayed == drawn) << rows << "x" << cols << "\n" << replayed.text();
        EXPECT_EQ(replayed.cursor_row(), drawn.cursor_row()) << rows << "x" << cols;
        EXPECT_EQ(replayed.cursor_col(), drawn.cursor_col()) << rows << "x" << cols;
        EXPECT_EQ(replayed.color(), 12);
    }
}

// A clear starts a new frame but keeps the colour, as on a console.
TEST(FrameLog, ClearKeepsTheColour) {
    frame_log log;
    log.set_color(9);
    log.write("old");
    log.clear();
    log.write("new");
    screen s(2, 10);
    log.replay(s);
    EXPECT_EQ(s.text(), "new");
    EXPECT_EQ(s.color_at(0, 0), 9);
}

}  // namespace
}  // namespace mzq
