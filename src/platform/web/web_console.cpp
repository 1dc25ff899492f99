// The console in a web page. The game runs as WebAssembly on the page's one
// thread; its blocking calls (pause, sleeps, line reads, the news fetch)
// suspend it through Asyncify while the page goes on. The page's host script
// (web/host.js) owns the xterm.js terminal, the keyboard and the saved code,
// and hands each run of the game a host object of its own
// (Module.mzqHost), so that a run the page has left behind reaches nothing;
// this file turns the console calls into calls to it. Output is UTF-8 text
// with ANSI colour escapes; each frame (the text since a clear) starts with
// its own colour, so that the host can paint it again after a resize. Lines
// are typed through the game's own line editor, as in a terminal.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/input/keys.h"
#include "platform/input/line_editor.h"
#include "platform/input/line_input.h"
#include "platform/platform.h"
#include "platform/screen/cell_text.h"
#include "platform/screen/frame_diff.h"
#include "platform/screen/message_box.h"
#include "platform/screen/screen.h"
#include "text/text.h"

namespace mzq {
namespace {

// Key events from the host, one int each: the key code in bits 0-7, the kind
// in bits 8-9 (0 press, 1 release, 2 forget every held key: the page lost
// focus or was hidden; 3 the terminal changed its size while a message box is
// up), Ctrl in bit 10; -1 when none is waiting.
EM_JS(int, mzq_js_take_event, (), { return Module["mzqHost"].takeEvent(); });
// Resolves once an event is waiting.
EM_ASYNC_JS(void, mzq_js_wait_event, (), { await Module["mzqHost"].waitEvent(); });
EM_JS(void, mzq_js_write, (const char* data, int size),
      { Module["mzqHost"].write(HEAPU8.slice(data, data + size)); });
// Clears the screen; the host keeps what follows as the frame it repaints.
EM_JS(void, mzq_js_clear, (), { Module["mzqHost"].clear(); });
// Text drawn over the frame (the message box), gone with the next clear and
// not part of the frame: after a resize the game draws it again.
EM_JS(void, mzq_js_overlay, (const char* data, int size),
      { Module["mzqHost"].overlay(HEAPU8.slice(data, data + size)); });
// Called whenever the game blocks: the host stores a newly saved code.
EM_JS(void, mzq_js_blocked, (), { Module["mzqHost"].blocked(); });
// The game has ended (a failed login): the page offers a new start.
EM_JS(void, mzq_js_ended, (), { Module["mzqHost"].ended(); });
EM_JS(int, mzq_js_rows, (), { return Module["mzqHost"].rows(); });
EM_JS(int, mzq_js_cols, (), { return Module["mzqHost"].cols(); });

// A line is being read: the host shows the cursor and sends what is typed in
// the terminal (keys, input-method text, pastes) as text. afresh: what was
// typed before the prompt showed is dropped.
EM_JS(void, mzq_js_line_begin, (int afresh), { Module["mzqHost"].lineBegin(afresh > 0); });
// Resolves with the text typed since the last call, as malloc'ed UTF-8.
EM_ASYNC_JS(char*, mzq_js_wait_typing, (), {
    const text = await Module["mzqHost"].waitTyping();
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// The line is read: the cursor goes, the keys are the game's again.
EM_JS(void, mzq_js_line_end, (), { Module["mzqHost"].lineEnd(); });

// GBK bytes decoded by the browser; malloc'ed UTF-8, its length in *size.
EM_JS(char*, mzq_js_gbk_to_utf8, (const char* data, int* size), {
    const bytes = HEAPU8.subarray(data, data + HEAP32[size >> 2]);
    const text = Module["mzqHost"].decodeGbk(bytes);
    const length = lengthBytesUTF8(text);
    const out = _malloc(length + 1);
    stringToUTF8(text, out, length + 1);
    HEAP32[size >> 2] = length;
    return out;
});

EM_ASYNC_JS(int, mzq_js_download,
            (const char* url, const char* path, int max_seconds, int max_bytes), {
                return await Module["mzqHost"].download(UTF8ToString(url), UTF8ToString(path),
                                                        max_seconds, max_bytes);
            });

constexpr int event_kind_shift = 8;
constexpr int event_ctrl = 1 << 10;
enum event_kind { ev_press = 0, ev_release = 1, ev_forget = 2, ev_resize = 3 };

class web_console : public backend {
  public:
    web_console() : lines_([this](bool afresh) { return next_line(afresh); }) {}

    void write(std::string_view utf8) override {
        if (color_ != sent_color_) {
            out_ += sgr_of(color_);
            sent_color_ = color_;
        }
        out_ += utf8;
    }
    void set_color(int attr) override { color_ = attr & 15; }
    void write_cells(const cell* cells, std::size_t count) override {
        write_cells_as_text(*this, cells, count);
    }
    // A new frame: the host erases the screen and the scroll-back, as the
    // console's "cls", and the frame's first text sets its colour again.
    void clear() override {
        flush();
        mzq_js_clear();
        sent_color_ = -1;
    }
    void flush() override {
        if (out_.empty()) return;
        mzq_js_write(out_.data(), static_cast<int>(out_.size()));
        out_.clear();
    }

    void pause() override {
        block();
        lines_.keys_read();
        take_events();
        keys_.pause([this] {
            mzq_js_wait_event();
            take_events();
        });
    }
    bool key_down(int vk) override { return keys_.down(vk); }

    void sleep_ms(long ms) override {
        block();
        if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms));
    }
    void sleep_until(long long ms) override {
        block();
        long long left = ms - now_ms();
        if (left > 0) emscripten_sleep(static_cast<unsigned>(left));
    }
    long long now_ms() override { return static_cast<long long>(emscripten_get_now()); }

    std::string read_word() override {
        block();
        return lines_.word();
    }
    std::optional<long long> read_int() override {
        block();
        return lines_.integer();
    }
    void drop_line() override { lines_.drop_line(); }

    void message_box(std::string_view text, std::string_view caption) override;

    // main() returns only when the game gives up. Asyncify's main does not
    // reach the runtime's exit, so the page learns of the end here.
    ~web_console() override {
        block();
        mzq_js_ended();
    }

  private:
    // Everything the game wrote reaches the terminal before it waits.
    void block() {
        flush();
        mzq_js_blocked();
    }

    void take_events() {
        for (int ev; (ev = mzq_js_take_event()) >= 0;) {
            int kind = (ev >> event_kind_shift) & 3;
            if (kind == ev_forget) {
                keys_.clear();
                continue;
            }
            if (kind == ev_resize) {
                if (box_) draw_box();
                continue;
            }
            key_event key;
            key.kind = kind == ev_release ? key_event::release : key_event::press;
            key.vk = ev & 0xff;
            key.ctrl = (ev & event_ctrl) != 0;
            keys_.push(key);
        }
    }

    // A line typed in the terminal, edited by the game's line editor and
    // echoed through the frame. Keys pressed while it was typed are not game
    // keys: the held set starts afresh. The text after the line's end stays
    // for the next line (a pasted block of lines).
    std::optional<std::string> next_line(bool afresh) {
        if (afresh) typed_.clear();
        mzq_js_line_begin(afresh ? 1 : 0);
        editor_.start();
        std::string shown;
        line_editor::result got;
        // Each piece of text the host sends is whole (a key, a paste):
        // nothing unfinished waits for more.
        while ((got = editor_.feed(typed_, true)) == line_editor::result::typing) {
            echo(shown);
            typed_ += wait_typing();
        }
        echo(shown);
        if (got == line_editor::result::done) write("\n");
        flush();
        mzq_js_line_end();
        keys_.clear();
        if (got == line_editor::result::closed) return std::nullopt;
        return editor_.text();
    }

    // Shows the change from the typing shown to the editor's view of it.
    void echo(std::string& shown) {
        if (editor_.shown() == shown) return;
        write(echo_change(shown, editor_.shown()));
        flush();
        shown = editor_.shown();
    }

    std::string wait_typing() {
        char* text = mzq_js_wait_typing();
        std::string out(text);
        std::free(text);
        return out;
    }

    void draw_box();

    std::string out_;
    std::optional<std::pair<std::string, std::string>> box_;  // text, caption while up
    int color_ = 7;
    int sent_color_ = -1;
    key_state keys_;
    line_input lines_;
    line_editor editor_;
    std::string typed_;  // typed text the editor has not taken yet
};

// The missing-feature box, drawn as the terminal back end draws it, over the
// middle of the screen; any key dismisses it. The screen under it is left as
// it is: every caller draws its page afresh afterwards.
void web_console::message_box(std::string_view text, std::string_view caption) {
    flush();
    box_.emplace(std::string(text), std::string(caption));
    draw_box();
    pause();
    box_.reset();
}

// Draws the box for the terminal's present size.
void web_console::draw_box() {
    screen box(mzq_js_rows(), mzq_js_cols());
    draw_message_box(box, box_->first, box_->second);
    std::string out =
        "\x1b"
        "7";  // keep the cursor and its colour
    term_pen pen;
    for (int row = 0; row < box.rows(); ++row) {
        int first = -1, last = -1;
        for (int col = 0; col < box.cols(); ++col) {
            if (box.at(row, col) == cell{}) continue;
            if (first < 0) first = col;
            last = col;
        }
        if (first < 0) continue;
        move_cursor(row, first, pen, out);
        for (int col = first; col <= last; ++col) {
            const cell& glyph = box.at(row, col);
            if (glyph.ch == 0) continue;  // the right half of a wide glyph
            set_pen_color(glyph.color, true, pen, out);
            out += utf8_encode(glyph.ch);
        }
    }
    out +=
        "\x1b"
        "8";
    mzq_js_overlay(out.data(), static_cast<int>(out.size()));
}

}  // namespace

std::unique_ptr<backend> open_console() {
    return std::make_unique<web_console>();
}

std::string gbk_to_utf8(std::string_view gbk) {
    int size = static_cast<int>(gbk.size());
    char* utf8 = mzq_js_gbk_to_utf8(gbk.data(), &size);
    std::string text(utf8, static_cast<std::size_t>(size));
    std::free(utf8);
    return text;
}

// The browser's fetch stands in for curl: https only, no redirects, bounded
// in time and size, written into the in-memory file system. A failure of any
// kind (the network, the certificate, a host that does not allow this page by
// CORS, a reply that is no 2xx, empty or too large) returns false and leaves
// path as it was.
bool download(const std::string& url, const std::string& path, int max_seconds,
              std::size_t max_bytes) {
    return mzq_js_download(url.c_str(), path.c_str(), max_seconds,
                           static_cast<int>(std::min<std::size_t>(max_bytes, INT_MAX))) != 0;
}

// Nothing to prepare: the page has no standard streams or signals.
void prepare_process() {}

// The page's files live in memory (the saved code is kept by the page), so
// replacing a file has nothing to flush; it is still whole or not at all.
bool replace_file(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp";
    std::remove(temp.c_str());
    std::FILE* file = std::fopen(temp.c_str(), "wbx");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

small_file read_small_file(const std::string& path, std::size_t max_bytes) {
    small_file out;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return out;
    out.bytes.resize(max_bytes + 1);
    out.bytes.resize(std::fread(out.bytes.data(), 1, out.bytes.size(), file));
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        out.bytes.clear();
        return out;
    }
    out.status = out.bytes.size() > max_bytes ? small_file::too_large : small_file::ok;
    out.bytes.resize(std::min(out.bytes.size(), max_bytes));
    return out;
}

// The page loads the game from the web, not from a folder: the game works in
// the folder the page names with -C.
std::string program_folder() {
    return "";
}

}  // namespace mzq
