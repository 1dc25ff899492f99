// The end-to-end harness; see pty_harness.h.
#include "pty_harness.h"

#include <locale.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/scripted/key_script.h"

namespace mzq::e2e {

using steady = std::chrono::steady_clock;

namespace {

constexpr int kitty_left_control = 57442;

std::filesystem::path make_temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mzq-e2e-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The kitty key code of a character key: letters are their lower-case code
// points whatever the case given.
int key_code(char key) {
    unsigned char k = static_cast<unsigned char>(key);
    return std::isalpha(k) ? std::tolower(k) : k;
}

// First number of a parameter string ("11", "1;2", ""), or fallback.
int first_param(std::string_view params, int fallback) {
    if (params.empty() || !std::isdigit(static_cast<unsigned char>(params[0]))) return fallback;
    return std::atoi(std::string(params).c_str());
}

int second_param(std::string_view params, int fallback) {
    std::size_t semi = params.find(';');
    return semi == std::string_view::npos ? fallback
                                          : first_param(params.substr(semi + 1), fallback);
}

}  // namespace

// libvterm's callbacks, bridged to the session.
struct vterm_hooks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* s = static_cast<pty_session*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) s->cursor_visible_ = val->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) s->alt_screen_ = val->boolean != 0;
        return 1;
    }
    // Replies libvterm makes to queries (DA1, cursor reports ...).
    static void output(const char* bytes, size_t len, void* user) {
        static_cast<pty_session*>(user)->replies_.append(bytes, len);
    }
};

namespace {
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, &vterm_hooks::settermprop, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

pty_session::pty_session(spawn_options opt) : rows_(opt.rows), cols_(opt.cols), kind_(opt.kind) {
    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &vterm_hooks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);  // otherwise ?1049h is ignored
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_reset(screen_, 1);
    spawn(opt);
}

pty_session::~pty_session() {
    proc_.reset();  // the child ends before its folder goes
    vterm_free(vt_);
    if (from_codeset_ != reinterpret_cast<iconv_t>(-1)) iconv_close(from_codeset_);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void pty_session::spawn(const spawn_options& opt) {
    dir_ = make_temp_dir();
    auto strings = std::filesystem::path(MZQ_ASSETS_DIR) / "strings";
    if (opt.seed_strings && std::filesystem::exists(strings))
        std::filesystem::copy(strings, dir_ / "strings", std::filesystem::copy_options::recursive);

    pty::launch how;
    how.argv = {opt.program};
    how.argv.insert(how.argv.end(), opt.args.begin(), opt.args.end());
    how.rows = rows_;
    how.cols = cols_;
    how.dir = dir_.string();
    how.env = opt.env;
    if (!opt.codeset.empty()) {
        std::string name = "zh_CN." + opt.codeset;
        locale_t loc = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (!loc) throw std::runtime_error("no locale " + name + ": scripts/setup.sh makes it");
        ::freelocale(loc);
        how.env.push_back("LANG=" + name);
        from_codeset_ = iconv_open("UTF-8", opt.codeset.c_str());
    }
    how.capture_stderr = opt.capture_stderr;
    how.close_stdin = opt.close_stdin;
    proc_ = std::make_unique<pty::process>(how);
}

bool pty_session::drain(milliseconds quiet) {
    bool got = false;
    std::string chunk;
    while (proc_->read(chunk, quiet) > 0) {
        feed(chunk);
        chunk.clear();
        got = true;
    }
    return got;
}

namespace {

enum class scan { none, partial, found };

// Finds the next kitty keyboard sequence "ESC [ L params u" (L one of ? > < =,
// params digits and ';') in data from pos: found sets [start, end); partial
// means data ends inside what may still become one, at start.
scan next_kitty_sequence(std::string_view data, std::size_t pos, std::size_t& start,
                         std::size_t& end) {
    for (; (pos = data.find('\x1b', pos)) != std::string_view::npos; ++pos) {
        std::size_t i = pos + 1;
        if (i < data.size() && data[i] != '[') continue;
        if (++i < data.size() && std::string_view("?><=").find(data[i]) == std::string_view::npos)
            continue;
        while (++i < data.size() &&
               (std::isdigit(static_cast<unsigned char>(data[i])) || data[i] == ';')) {
        }
        start = pos;
        if (i >= data.size()) return data.size() - pos < 32 ? scan::partial : scan::none;
        if (data[i] != 'u') continue;
        end = i + 1;
        return scan::found;
    }
    return scan::none;
}

}  // namespace

// Acts on the kitty keyboard sequences in the output ("CSI ? u", "CSI > 11 u",
// "CSI < u", "CSI = f ; m u"), feeding libvterm the bytes up to each one
// first, so that a query's answer goes out before the DA1 answer libvterm
// gives to a "CSI c" written after it. The start of a sequence that a read
// split is held back for the next read.
void pty_session::feed(std::string_view bytes) {
    log_.append(bytes);
    std::string data = held_back_ + std::string(bytes);
    held_back_.clear();
    std::string_view view(data);
    std::size_t done = 0, start = 0, end = 0;
    scan found;
    while ((found = next_kitty_sequence(view, done, start, end)) == scan::found) {
        feed_terminal(view.substr(done, end - done));
        kitty_control(view[start + 2], view.substr(start + 3, end - start - 4));
        done = end;
    }
    std::size_t hold = found == scan::partial ? start : data.size();
    feed_terminal(view.substr(done, hold - done));
    held_back_ = data.substr(hold);
    flush_replies();
}

void pty_session::feed_terminal(std::string_view bytes) {
    std::string utf8 = from_codeset(bytes);
    if (!utf8.empty()) vterm_input_write(vt_, utf8.data(), utf8.size());
}

std::string pty_session::from_codeset(std::string_view bytes) {
    if (from_codeset_ == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
    std::string in = cut_short_ + std::string(bytes);
    cut_short_.clear();
    std::string out;
    char* src = in.data();
    std::size_t left = in.size();
    while (left > 0) {
        char buf[4096];
        char* dst = buf;
        std::size_t room = sizeof buf;
        std::size_t r = iconv(from_codeset_, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL) {  // a character cut short: the rest comes with the next read
            cut_short_.assign(src, left);
            break;
        }
        out += "\xef\xbf\xbd";  // a byte the codeset has no character for
        ++src;
        --left;
    }
    return out;
}

void pty_session::kitty_control(char leader, std::string_view params) {
    kitty_stack& k = kitty_[alt_screen_ ? 1 : 0];
    if (leader == '>') ++kitty_pushes_;
    if (kind_ != terminal_kind::kitty) return;  // a plain terminal ignores them all
    switch (leader) {
        case '?':
            replies_ += "\x1b[?" + std::to_string(k.flags) + "u";
            break;
        case '>':
            k.saved.push_back(k.flags);
            k.flags = first_param(params, 0);
            ++k.depth;
            break;
        case '<': {
            int n = std::max(1, first_param(params, 1));
            for (int j = 0; j < n; ++j) {
                if (k.saved.empty()) {
                    k.flags = 0;  // emptying the stack resets all flags
                } else {
                    k.flags = k.saved.back();
                    k.saved.pop_back();
                }
                --k.depth;
            }
            break;
        }
        case '=': {
            int f = first_param(params, 0), mode = second_param(params, 1);
            if (mode == 1) k.flags = f;
            if (mode == 2) k.flags |= f;
            if (mode == 3) k.flags &= ~f;
            break;
        }
    }
}

void pty_session::flush_replies() {
    if (replies_.empty()) return;
    proc_->send(replies_);
    replies_.clear();
}

::testing::AssertionResult pty_session::wait_until(const std::function<bool()>& pred,
                                                   std::string_view what, milliseconds deadline) {
    auto end = steady::now() + deadline;
    for (;;) {
        drain(milliseconds(0));
        if (pred()) return ::testing::AssertionSuccess();
        if (proc_->reap()) {
            drain(milliseconds(0));  // the last output
            if (pred()) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << "the game ended (" << proc_->status().str() << ") before " << what << "\n"
                   << dump();
        }
        if (steady::now() >= end)
            return ::testing::AssertionFailure()
                   << "timed out after " << deadline.count() << " ms waiting for " << what << "\n"
                   << dump();
        drain(milliseconds(10));
    }
}

::testing::AssertionResult pty_session::wait_for(std::string_view text, milliseconds deadline) {
    std::string want(text);
    return wait_until([&] { return screen_text().find(want) != std::string::npos; },
                      "the text \"" + want + "\"", deadline);
}

::testing::AssertionResult pty_session::expect(const test::frame& want, milliseconds deadline) {
    auto end = steady::now() + deadline;
    for (;;) {
        drain(milliseconds(0));
        bool ended = proc_->reap();
        if (ended) drain(milliseconds(0));  // the last output
        if (test::same_frame(shown(), want)) return ::testing::AssertionSuccess();
        if (ended || steady::now() >= end) {
            return ::testing::AssertionFailure()
                   << (ended ? "the game ended (" + proc_->status().str() + ")"
                             : "timed out after " + std::to_string(deadline.count()) + " ms")
                   << " before the screen matched:\n"
                   << test::side_by_side(want, shown()) << state_line() << "\n"
                   << last_bytes();
        }
        drain(milliseconds(10));
    }
}

exit_status pty_session::wait_exit(milliseconds deadline) {
    auto end = steady::now() + deadline;
    while (!proc_->reap() && steady::now() < end) drain(milliseconds(2));
    drain(milliseconds(0));
    return proc_->status();
}

std::string pty_session::row_text(int r) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
        if (cell.chars[0] == 0) {
            out += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
            append_utf8(out, cell.chars[i]);
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string pty_session::screen_text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += row_text(r) + "\n";
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

namespace {

// The console colour (blue 1, green 2, red 4, intensity 8) of an ANSI
// colour index (red 1, green 2, blue 4, bright 8): red and blue swap.
int console_color(int ansi) {
    return (ansi & 10) | ((ansi & 1) << 2) | ((ansi >> 2) & 1);
}

// A cell's colour id in the notation of support/frames.h.
char color_id_of(const VTermScreenCell& cell) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return test::color_id(test::default_color);
    if (!VTERM_COLOR_IS_INDEXED(&cell.fg) || cell.fg.indexed.idx > 15) return '?';
    return test::color_id(console_color(cell.fg.indexed.idx));
}

}  // namespace

test::frame pty_session::shown() const {
    test::frame out;
    for (int r = 0; r < rows_; ++r) {
        std::string text, colors;
        std::size_t text_end = 0, colors_end = 0;  // just past the last glyph
        for (int c = 0; c < cols_; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
            if (cell.chars[0] == static_cast<uint32_t>(-1)) {  // right half of a wide glyph
                colors += colors.empty() ? '.' : colors.back();
                colors_end = colors.size();
                continue;
            }
            if (cell.chars[0] == 0 || cell.chars[0] == ' ') {
                text += ' ';
                colors += '.';
                continue;
            }
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
                append_utf8(text, cell.chars[i]);
            colors += color_id_of(cell);
            text_end = text.size();
            colors_end = colors.size();
        }
        out.emplace_back(text.substr(0, text_end), colors.substr(0, colors_end));
    }
    while (!out.empty() && out.back().text.empty()) out.pop_back();
    return out;
}

std::pair<int, int> pty_session::find(std::string_view text, int from_row) const {
    for (int r = std::max(0, from_row); r < rows_; ++r) {
        std::string line;
        std::vector<int> col_of_byte;
        for (int c = 0; c < cols_; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
            if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;
            if (cell.chars[0] == 0) line += ' ';
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
                append_utf8(line, cell.chars[i]);
            col_of_byte.resize(line.size(), c);
        }
        std::size_t at = line.find(text);
        if (at != std::string::npos) return {r, col_of_byte[at]};
    }
    return {-1, -1};
}

int pty_session::color_at(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return -1;
    return VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -2;
}

int pty_session::bg_at(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return -1;
    return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -2;
}

bool pty_session::pen_is_default() const {
    VTermState* st = vterm_obtain_state(vt_);
    VTermValue fg, bg, bold, reverse;
    vterm_state_get_penattr(st, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(st, VTERM_ATTR_BACKGROUND, &bg);
    vterm_state_get_penattr(st, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(st, VTERM_ATTR_REVERSE, &reverse);
    return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color) &&
           !bold.boolean && !reverse.boolean;
}

std::string pty_session::state_line() const {
    return std::string("(") + (alt_screen_ ? "alternate" : "main") + " screen, cursor " +
           (cursor_visible_ ? "shown" : "hidden") + ", kitty flags " +
           std::to_string(kitty_flags()) + ")";
}

std::string pty_session::last_bytes() const {
    std::size_t from = log_.size() > 400 ? log_.size() - 400 : 0;
    return "--- last bytes from the game ---\n" + escaped(log_.substr(from)) + "\n---";
}

std::string pty_session::dump() const {
    std::ostringstream o;
    o << "--- screen " << state_line() << " ---\n";
    int last = rows_ - 1;
    while (last > 0 && row_text(last).empty()) --last;
    for (int r = 0; r <= last; ++r) o << (r < 10 ? " " : "") << r << "|" << row_text(r) << "\n";
    o << last_bytes();
    return o.str();
}

std::string pty_session::printed() const {
    std::string out;
    for (std::size_t i = 0; i < log_.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(log_[i]);
        if (b == 0x1b && i + 1 < log_.size()) {
            char kind = log_[++i];
            if (kind == '[') {  // CSI: parameters and intermediates, then a final byte
                while (i + 1 < log_.size() && !(log_[i + 1] >= 0x40 && log_[i + 1] <= 0x7e)) ++i;
                ++i;
            } else if (kind == ']') {  // OSC: up to BEL or ST
                while (i + 1 < log_.size() && log_[i + 1] != '\a' && log_[i + 1] != '\x1b') ++i;
                ++i;
                if (i < log_.size() && log_[i] == '\x1b') ++i;
            }
            continue;
        }
        if (b >= 0x20 || b == '\n') out += static_cast<char>(b);
    }
    return out;
}

int pty_session::kitty_flags() const {
    return kitty_[alt_screen_ ? 1 : 0].flags;
}

void pty_session::send(std::string_view bytes) {
    proc_->send(bytes);
}

// Encodes one key event as the emulated terminal would under the flags now
// in force: "CSI code[;mods[:event]] u" when the flags ask for escape codes
// (all keys with flag 8; Ctrl+key and Escape with flag 1), releases only
// with flag 2; otherwise the legacy bytes of a press, and nothing on release.
// An upper-case letter is that key with Shift.
std::string pty_session::key_event(char key, bool ctrl, int event) const {
    int flags = kitty_flags();
    int code = key_code(key);
    bool shift = std::isupper(static_cast<unsigned char>(key));
    bool as_escape = (flags & 8) || ((flags & 1) && (ctrl || code == 27));
    if (as_escape) {
        if (event == 3 && !(flags & 2)) return {};
        std::string s = "\x1b[" + std::to_string(code);
        int mods = 1 + (shift ? 1 : 0) + (ctrl ? 4 : 0);
        if (event != 1)
            s += ";" + std::to_string(mods) + ":" + std::to_string(event);
        else if (mods != 1)
            s += ";" + std::to_string(mods);
        return s + "u";
    }
    if (event != 1) return {};
    return std::string(1, ctrl ? static_cast<char>(code & 0x1f) : key);
}

void pty_session::press(char key, bool ctrl) {
    send(key_event(key, ctrl, 1));
}
void pty_session::release(char key, bool ctrl) {
    send(key_event(key, ctrl, 3));
}

void pty_session::arrow(char dir) {
    send(std::string("\x1b[") + dir);
    if (kitty_flags() & 2) send(std::string("\x1b[1;1:3") + dir);
}

void pty_session::ctrl(char key) {
    bool all_keys = kitty_flags() & 8;  // modifier keys get events of their own
    if (all_keys) send("\x1b[" + std::to_string(kitty_left_control) + ";5u");
    press(key, true);
    release(key, true);
    if (all_keys && (kitty_flags() & 2))
        send("\x1b[" + std::to_string(kitty_left_control) + ";1:3u");
}

void pty_session::keys(std::string_view notation) {
    for (const std::string& turn : key_turns(notation)) {
        if (turn.size() == 1) {
            tap(turn[0]);
        } else {
            chord(turn);
        }
    }
}

// One write, so that the game reads the presses together, as a terminal
// sends keys that go down at the same moment.
void pty_session::chord(std::string_view keys) {
    std::string events;
    for (char k : keys) events += key_event(k, false, 1);
    for (char k : keys) events += key_event(k, false, 3);
    send(events);
}

void pty_session::taps_at_once(std::string_view keys) {
    std::string events;
    for (char k : keys) events += key_event(k, false, 1) + key_event(k, false, 3);
    send(events);
}

::testing::AssertionResult pty_session::line_ready(milliseconds deadline) {
    return wait_until([&] { return cursor_visible() && kitty_flags() == 0; },
                      "line input (cursor shown, keyboard flags popped)", deadline);
}

::testing::AssertionResult pty_session::type_line(std::string_view text, milliseconds deadline) {
    auto ready = line_ready(deadline);
    if (!ready) return ready;
    for (char c : text) tap(c);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pty_session::paste_line(std::string_view text, milliseconds deadline) {
    auto ready = line_ready(deadline);
    if (!ready) return ready;
    send(text);
    return ::testing::AssertionSuccess();
}

void pty_session::report_size(int rows, int cols) {
    pump();
    proc_->resize(rows, cols);
}

long pty_session::peak_memory_kb() const {
    std::ifstream status("/proc/" + std::to_string(proc_->pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

::testing::AssertionResult pty_session::wait_stopped(milliseconds deadline) {
    auto end = steady::now() + deadline;
    for (;;) {
        drain(milliseconds(0));
        if (proc_->stopped()) {
            // What the game wrote before it stopped may still be on its way
            // through the pty: nothing more can come, so wait for quiet.
            drain(milliseconds(100));
            return ::testing::AssertionSuccess();
        }
        if (proc_->status().ended)
            return ::testing::AssertionFailure()
                   << "the game ended (" << proc_->status().str() << ") instead of stopping\n"
                   << dump();
        if (steady::now() >= end)
            return ::testing::AssertionFailure() << "the game did not stop\n" << dump();
        drain(milliseconds(5));
    }
}

void pty_session::resize(int rows, int cols) {
    pump();  // what was written for the old size lands on the old size
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
    proc_->resize(rows, cols);
}

void pty_session::close_master() {
    proc_->hang_up();
}

namespace {

// The offset just after the last occurrence of any of the needles, or npos.
std::size_t last_of(const std::string& log, std::initializer_list<std::string_view> needles) {
    std::size_t best = std::string::npos;
    for (auto n : needles) {
        std::size_t at = log.rfind(n);
        if (at != std::string::npos && (best == std::string::npos || at > best)) best = at;
    }
    return best;
}

// The parameters of the last SGR sequence ("CSI params m"), or "none".
std::string last_sgr(const std::string& log) {
    std::string last = "none";
    for (std::size_t at = log.find("\x1b["); at != std::string::npos;
         at = log.find("\x1b[", at + 1)) {
        std::size_t i = at + 2;
        while (i < log.size() &&
               (std::isdigit(static_cast<unsigned char>(log[i])) || log[i] == ';'))
            ++i;
        if (i < log.size() && log[i] == 'm') last = log.substr(at + 2, i - at - 2);
    }
    return last;
}

}  // namespace

::testing::AssertionResult terminal_restored(const pty_session& s) {
    std::vector<std::string> faults;
    termios now = s.termios_now(), was = s.termios_before();
    if (now.c_iflag != was.c_iflag) faults.push_back("c_iflag differs");
    if (now.c_oflag != was.c_oflag) faults.push_back("c_oflag differs");
    if (now.c_lflag != was.c_lflag) faults.push_back("c_lflag differs");
    if (std::memcmp(now.c_cc, was.c_cc, sizeof now.c_cc) != 0) faults.push_back("c_cc differs");
    if (s.alt_screen()) faults.push_back("still on the alternate screen");
    if (!s.cursor_visible()) faults.push_back("cursor left hidden");
    if (!s.pen_is_default())
        faults.push_back(
            "colours or attributes left set (note: CSI ? 1049 l restores the pen that was in "
            "force at CSI ? 1049 h, as DECRC does)");
    for (bool alt : {false, true}) {
        if (s.kitty_depth(alt) != 0)
            faults.push_back(std::string("keyboard flags pushed minus popped on the ") +
                             (alt ? "alternate" : "main") +
                             " screen: " + std::to_string(s.kitty_depth(alt)));
    }
    const std::string& log = s.output();
    std::size_t alt_on = last_of(log, {"\x1b[?1049h"}), alt_off = last_of(log, {"\x1b[?1049l"});
    if (alt_on != std::string::npos && (alt_off == std::string::npos || alt_off < alt_on))
        faults.push_back("never left the alternate screen (no CSI ? 1049 l at the end)");
    std::size_t pop = last_of(log, {"\x1b[<u", "\x1b[<1u"});
    if (s.kitty_pushes() > 0 && alt_off != std::string::npos && alt_on != std::string::npos &&
        (pop == std::string::npos || pop > alt_off))
        faults.push_back("keyboard flags not popped before leaving the alternate screen");
    std::string sgr = last_sgr(log);
    if (sgr != "none" && sgr != "" && sgr != "0")
        faults.push_back("the last colour sequence is CSI " + sgr + " m, not a reset");
    std::size_t hide = last_of(log, {"\x1b[?25l"}), show = last_of(log, {"\x1b[?25h"});
    if (hide != std::string::npos && (show == std::string::npos || show < hide))
        faults.push_back("no CSI ? 25 h after the last CSI ? 25 l");
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure() << "the terminal was not restored:";
    for (auto& f : faults) r << "\n  - " << f;
    return r << "\n" << s.dump();
}

::testing::AssertionResult exited_with(const pty_session& s, const exit_status& st, int code) {
    if (st.ended && !st.signal && st.code == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected exit code " << code << ", got " << st.str() << "\n"
           << s.dump();
}

::testing::AssertionResult killed_by(const pty_session& s, const exit_status& st, int sig) {
    if (st.ended && st.signal == sig) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected the signal " << sig << " (" << strsignal(sig)
                                         << "), got " << st.str() << "\n"
                                         << s.dump();
}

}  // namespace mzq::e2e
