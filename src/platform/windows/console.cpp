// The Windows console back end. Output goes to the console as UTF-16 (so it
// shows in whatever code page the console has), coloured with text
// attributes, or as plain UTF-8 bytes when standard output is redirected.
// A pause waits for a key-down input event; the polls that follow ask the
// keyboard itself (GetAsyncKeyState), as the game was made for. When
// standard input is no console it is a script, read as on every platform.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/input/console_keys.h"
#include "platform/input/keys.h"
#include "platform/input/line_input.h"
#include "platform/input/stream_input.h"
#include "platform/platform.h"
#include "platform/screen/cell_text.h"
#include "platform/screen/message_box.h"
#include "platform/windows/console_text.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

// The console's attributes and title as the game found them, put back on
// every way out: normal end, Ctrl+C, Ctrl+Break and closing the window.
struct found_console {
    HANDLE out = nullptr;
    WORD attributes = 7;
    bool taken = false;
    std::wstring title;
    bool title_taken = false;
} found;

// White on black, the ground that the game's colours are drawn on.
constexpr WORD game_ground = 0x07;

// Gives every cell from the cursor to the end of the buffer these
// attributes, leaving the text as it is. The game's colours are made for a
// black background: on a console of another one (cmd after "color 1e",
// PowerShell 5's blue) its lines would stand in black patches until the
// first clear. So the rest of the console turns black before the first
// line, and takes the console's own colours back when the game ends, where
// the shell goes on.
void paint_from_cursor(HANDLE out, WORD attributes) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;
    const COORD at = info.dwCursorPosition;
    const DWORD cells =
        static_cast<DWORD>(info.dwSize.Y - at.Y) * static_cast<DWORD>(info.dwSize.X) -
        static_cast<DWORD>(at.X);
    DWORD done;
    FillConsoleOutputAttribute(out, attributes, cells, at, &done);
}

void restore_console() {
    if (found.taken) {
        SetConsoleTextAttribute(found.out, found.attributes);
        paint_from_cursor(found.out, found.attributes);
    }
    if (found.title_taken) SetConsoleTitleW(found.title.c_str());
}

BOOL WINAPI on_console_event(DWORD) {
    restore_console();
    return FALSE;  // the console's default handler ends the process
}

// Standard output, buffered until the game blocks or changes colour.
class console_output {
  public:
    console_output() : handle_(GetStdHandle(STD_OUTPUT_HANDLE)), is_console_(is_console(handle_)) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (is_console_ && GetConsoleScreenBufferInfo(handle_, &info)) {
            found.out = handle_;
            found.attributes = info.wAttributes;
            found.taken = true;
            SetConsoleCtrlHandler(on_console_event, TRUE);
            SetConsoleTextAttribute(handle_, game_ground);
            paint_from_cursor(handle_, game_ground);
        }
    }
    ~console_output() {
        flush();
        restore_console();
    }
    console_output(const console_output&) = delete;
    console_output& operator=(const console_output&) = delete;

    void write(std::string_view utf8) { pending_ += utf8; }

    void flush() {
        if (pending_.empty()) return;
        write_text(handle_, is_console_, pending_);
        pending_.clear();
    }

    // Text after this takes the colour; a redirected output has none.
    void set_color(int attr) {
        if (!is_console_) return;
        flush();
        SetConsoleTextAttribute(handle_, static_cast<WORD>(attr & 0x0f));
    }

    // Blanks the whole buffer in the current colour and homes the cursor, as
    // "cls" does; a redirected output gets a form feed.
    void clear() {
        if (!is_console_) {
            pending_ += '\f';
            return;
        }
        flush();
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(handle_, &info)) return;
        DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        COORD home{0, 0};
        DWORD done;
        FillConsoleOutputCharacterW(handle_, L' ', cells, home, &done);
        FillConsoleOutputAttribute(handle_, info.wAttributes, cells, home, &done);
        SetConsoleCursorPosition(handle_, home);
    }

  private:
    HANDLE handle_;
    bool is_console_;
    std::string pending_;
};

class windows_console : public backend {
  public:
    windows_console()
        : in_(GetStdHandle(STD_INPUT_HANDLE)),
          window_(GetConsoleWindow()),
          lines_([this](bool) { return read_console_line(); }) {
        DWORD mode;
        if (!GetConsoleMode(in_, &mode)) {
            // No console shows a line taken from a script: it goes into the
            // output, so that the transcript reads as the game was played.
            script_ = std::make_unique<stream_input>(
                [this](std::string& buf) { return fill(buf); },
                [this](const std::string& line) { out_.write(line + "\n"); });
        }
    }

    void write(std::string_view utf8) override { out_.write(utf8); }
    void set_color(int attr) override { out_.set_color(attr); }
    void write_cells(const cell* cells, std::size_t count) override {
        write_cells_as_text(out_, cells, count);
    }
    void clear() override { out_.clear(); }
    void flush() override { out_.flush(); }

    void pause() override {
        out_.flush();
        if (!script_) {
            lines_.keys_read();
            return wait_for_key_down();
        }
        try {
            script_->pause();
        } catch (const interrupted&) {
            end_by_interrupt();
        }
    }

    // A key is down when the high bit of its asynchronous state is set now;
    // the arrow keys answer for W, A, S and D.
    bool key_down(int vk) override {
        if (script_) return script_->key_down(vk);
        return poll_key(vk, [](unsigned key) {
            return (static_cast<unsigned short>(GetAsyncKeyState(static_cast<int>(key))) &
                    0x8000u) != 0;
        });
    }

    void sleep_ms(long ms) override {
        out_.flush();
        if (ms > 0) Sleep(static_cast<DWORD>(ms));
    }
    void sleep_until(long long ms) override {
        out_.flush();
        long long left = ms - now_ms();
        if (left > 0) Sleep(static_cast<DWORD>(left));
    }
    long long now_ms() override { return static_cast<long long>(GetTickCount64()); }

    std::string read_word() override {
        drop_keys_typed_before();
        out_.flush();
        return script_ ? script_->read_word() : lines_.word();
    }
    std::optional<long long> read_int() override {
        drop_keys_typed_before();
        out_.flush();
        return script_ ? script_->read_int() : lines_.integer();
    }
    void drop_line() override { script_ ? script_->drop_line() : lines_.drop_line(); }

    // A script cannot click a box: it gets the box as text and a key ends it.
    void message_box(std::string_view text, std::string_view caption) override {
        if (script_) {
            write(box_as_text(text, caption));
            pause();
            return;
        }
        out_.flush();
        // The wide call shows the Chinese text on every system; the ANSI one
        // would only on systems whose ANSI code page is 936.
        MessageBoxW(window_, widen(text).c_str(), widen(caption).c_str(), MB_ICONERROR);
    }

  private:
    // Reads input events until one ends the pause: the held-key rule's
    // verdict on the translated key records (a modifier pressed alone and
    // every release let the pause go on).
    void wait_for_key_down() {
        pause_keys_.pause([this] {
            INPUT_RECORD rec;
            DWORD n = 0;
            if (!ReadConsoleInputW(in_, &rec, 1, &n)) throw input_closed{};
            if (n == 0 || rec.EventType != KEY_EVENT) return;
            const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
            key_event ev = key_of_record({k.bKeyDown != 0, k.wVirtualKeyCode, k.dwControlKeyState});
            if (ev.interrupt) end_by_interrupt();
            pause_keys_.push(ev);
        });
    }

    // Before the prompt of the first read after the game's keys shows, the
    // keys typed so far (the game's, and those typed during a story) are
    // dropped; lines typed after it stay in the console's buffer.
    void drop_keys_typed_before() {
        if (!script_ && lines_.afresh()) FlushConsoleInputBuffer(in_);
    }

    // One line typed in the console's line mode, with its echo and editing.
    // Ctrl+Z at the start of a line is the end of input, as the C runtime
    // reads it.
    std::optional<std::string> read_console_line() {
        std::wstring line;
        wchar_t chunk[256];
        while (line.empty() || line.back() != L'\n') {
            DWORD n = 0;
            if (!ReadConsoleW(in_, chunk, 256, &n, nullptr)) {
                // Ctrl+C aborts the read while its handler ends the process.
                if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
                return std::nullopt;
            }
            if (n == 0) return std::nullopt;
            line.append(chunk, n);
        }
        if (line[0] == L'\x1a') return std::nullopt;
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
        return narrow(line);
    }

    bool fill(std::string& buf) {
        char chunk[4096];
        DWORD n = 0;
        if (!ReadFile(in_, chunk, sizeof chunk, &n, nullptr) || n == 0) return false;
        buf.append(chunk, n);
        return true;
    }

    // Ctrl+C from a script (or from a console that passes it as input) ends
    // the game the way the console's own Ctrl+C does.
    [[noreturn]] void end_by_interrupt() {
        out_.flush();
        restore_console();
        ExitProcess(STATUS_CONTROL_C_EXIT);
    }

    console_output out_;
    HANDLE in_;
    HWND window_;
    std::unique_ptr<stream_input> script_;  // set when standard input is no console
    key_state pause_keys_;
    line_input lines_;
};

}  // namespace

std::unique_ptr<backend> open_console() {
    return std::make_unique<windows_console>();
}

void set_console_title(std::string_view utf8) {
    if (!found.title_taken) {
        // The longest title a console keeps is 64K characters.
        std::wstring title(65536, L'\0');
        SetLastError(0);
        DWORD n = GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size()));
        if (n == 0 && GetLastError() != 0) return;  // no console: no title
        title.resize(n);
        found.title = title;
        found.title_taken = true;
    }
    SetConsoleTitleW(widen(utf8).c_str());
}

}  // namespace mzq
