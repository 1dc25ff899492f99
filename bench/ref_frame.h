// What the two reference programs share: a maze frame like the game's (a
// status line, an empty line, a walled grid of two-column cells with the
// player inside), the player's moves, and the terminal set-up. The pty
// benchmark runs them beside the game, so they draw a frame of the same
// size and answer the same keys (a login line, then W A S D).
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ref {

struct glyph {
    const char* text;
    int sgr;  // foreground SGR code
};

// The frame's grid size in cells: argv[1] x argv[2], default 10 x 10.
struct maze_size {
    int rows = 10, cols = 10;
};

inline maze_size size_of(int argc, char** argv) {
    maze_size s;
    if (argc > 2) {
        s.rows = std::atoi(argv[1]);
        s.cols = std::atoi(argv[2]);
    }
    return s;
}

constexpr const char* status_text = "尝试着使用W,A,S,D控制角色进入大门吧!";
constexpr glyph wall{"墙", 92}, floor_cell{"  ", 37}, player{"我", 97};

// The glyph of a grid cell: a wall ring around floor, the player inside it.
inline glyph cell_at(const maze_size& s, int row, int col, int prow, int pcol) {
    if (row == prow && col == pcol) return player;
    if (row == 0 || col == 0 || row == s.rows - 1 || col == s.cols - 1) return wall;
    return floor_cell;
}

// Moves the player one cell for W, A, S or D, staying inside the ring.
inline void step(const maze_size& s, char key, int& prow, int& pcol) {
    int r = prow + (key == 's') - (key == 'w');
    int c = pcol + (key == 'd') - (key == 'a');
    if (r >= 1 && r <= s.rows - 2 && c >= 1 && c <= s.cols - 2) {
        prow = r;
        pcol = c;
    }
}

inline void put(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::exit(1);
        done += static_cast<std::size_t>(n);
    }
}

// The start: the login prompt in one write, as the game shows it, then one
// line read (in the terminal's cooked mode: the floor edits nothing itself).
inline void login() {
    put("离线登录\n请输入读档码(./file/userdata.txt)\n");
    char line[256];
    if (::read(STDIN_FILENO, line, sizeof line) <= 0) std::exit(0);
}

inline termios saved_mode;

// Raw keys on the alternate screen with the cursor hidden; undone at exit.
inline void enter_game_screen() {
    ::tcgetattr(STDIN_FILENO, &saved_mode);
    termios raw = saved_mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    put("\x1b[?1049h\x1b[?25l");
    std::atexit([] {
        put("\x1b[0m\x1b[?25h\x1b[?1049l");
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
    });
}

// Blocks for the next key; ends the program at the end of input.
inline char next_key() {
    char key;
    if (::read(STDIN_FILENO, &key, 1) <= 0) std::exit(0);
    return key;
}

}  // namespace ref
