// A program on a pseudo-terminal with a terminal played for it; see
// pty_session.h.
#include "support/pty_session.h"

#include <locale.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/scripted/key_script.h"
#include "text/text.h"

namespace mzq::pty {

namespace {

constexpr int kitty_left_control = 57442;

// A fresh working folder, with the seed copied into it.
std::filesystem::path make_working_folder(const std::vector<std::filesystem::path>& seed) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mzq-pty-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    std::filesystem::path dir = tmpl;
    for (const std::filesystem::path& p : seed)
        std::filesystem::copy(p, dir / p.filename(), std::filesystem::copy_options::recursive);
    return dir;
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
        auto* s = static_cast<session*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) s->cursor_visible_ = val->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) s->alt_screen_ = val->boolean != 0;
        return 1;
    }
    // Replies libvterm makes to queries (DA1, cursor reports ...).
    static void output(const char* bytes, size_t len, void* user) {
        static_cast<session*>(user)->replies_.append(bytes, len);
    }
};

namespace {
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, &vterm_hooks::settermprop, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

session::session(const options& opt) : rows_(opt.rows), cols_(opt.cols), kind_(opt.kind) {
    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &vterm_hooks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);  // otherwise ?1049h is ignored
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_reset(screen_, 1);
    dir_ = make_working_folder(opt.seed);
    launch how;
    how.argv = {opt.program};
    how.argv.insert(how.argv.end(), opt.args.begin(), opt.args.end());
    how.rows = rows_;
    how.cols = cols_;
    how.dir = dir_.string();
    how.env = opt.env;
    if (!opt.codeset.empty()) use_codeset(opt.codeset, how);
    how.capture_stderr = opt.capture_stderr;
    how.close_stdin = opt.close_stdin;
    try {
        proc_ = std::make_unique<process>(how);
    } catch (...) {
        if (from_codeset_ != reinterpret_cast<iconv_t>(-1)) iconv_close(from_codeset_);
        vterm_free(vt_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        throw;
    }
}

session::~session() {
    proc_.reset();  // the program ends before its folder goes
    vterm_free(vt_);
    if (from_codeset_ != reinterpret_cast<iconv_t>(-1)) iconv_close(from_codeset_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool session::read_once(milliseconds timeout) {
    std::size_t before = log_.size();
    std::string bytes;
    if (proc_->read(bytes, timeout) == 0) return false;
    chunks_.push_back({before + bytes.size(), steady::now()});
    feed(bytes);
    return true;
}

bool session::drain(milliseconds quiet) {
    bool got = false;
    while (read_once(quiet)) got = true;
    return got;
}

steady::time_point session::arrival(std::size_t offset) const {
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), offset,
                               [](std::size_t off, const chunk& c) { return off < c.end; });
    return it == chunks_.end() ? steady::time_point::max() : it->arrived;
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
void session::feed(std::string_view bytes) {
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

void session::use_codeset(const std::string& codeset, launch& how) {
    std::string name = "zh_CN." + codeset;
    locale_t loc = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!loc) throw std::runtime_error("no locale " + name + ": scripts/test-locales.sh makes it");
    ::freelocale(loc);
    how.env.push_back("LANG=" + name);
    from_codeset_ = iconv_open("UTF-8", codeset.c_str());
}

void session::feed_terminal(std::string_view bytes) {
    std::string utf8 = from_codeset(bytes);
    if (!utf8.empty()) vterm_input_write(vt_, utf8.data(), utf8.size());
}

std::string session::from_codeset(std::string_view bytes) {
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

void session::kitty_control(char leader, std::string_view params) {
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

void session::flush_replies() {
    if (kind_ == terminal_kind::mute) replies_.clear();
    if (replies_.empty()) return;
    proc_->send(replies_);
    replies_.clear();
}

session::wait_end session::wait_until(const std::function<bool()>& pred, milliseconds deadline) {
    auto end = steady::now() + deadline;
    for (;;) {
        pump();
        if (pred()) return wait_end::matched;
        if (proc_->reap()) {
            pump();  // the last output
            return pred() ? wait_end::matched : wait_end::ended;
        }
        auto left = std::chrono::duration_cast<milliseconds>(end - steady::now());
        if (left.count() <= 0) return wait_end::timed_out;
        read_once(std::min(left, milliseconds(10)));
    }
}

std::size_t session::wait_output(std::string_view text, std::size_t from, milliseconds deadline) {
    std::size_t at = std::string::npos;
    wait_until([&] { return (at = log_.find(text, from)) != std::string::npos; }, deadline);
    return at == std::string::npos ? at : at + text.size();
}

exit_status session::wait_exit(milliseconds deadline) {
    auto end = steady::now() + deadline;
    while (!proc_->reap() && steady::now() < end) {
        // A hung-up terminal has nothing to read: poll the process alone.
        if (!drain(milliseconds(2)) && proc_->hung_up())
            std::this_thread::sleep_for(milliseconds(1));
    }
    pump();
    return proc_->status();
}

session::wait_end session::wait_stopped(milliseconds deadline) {
    auto end = steady::now() + deadline;
    for (;;) {
        pump();
        if (proc_->stopped()) {
            // What the program wrote before it stopped may still be on its
            // way through the pty: nothing more can come, so wait for quiet.
            drain(milliseconds(100));
            return wait_end::matched;
        }
        if (proc_->status().ended) return wait_end::ended;
        if (steady::now() >= end) return wait_end::timed_out;
        drain(milliseconds(5));
    }
}

std::string session::row_text(int r) const {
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
            utf8_append(out, cell.chars[i]);
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string session::screen_text() const {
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

test::frame session::shown() const {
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
                utf8_append(text, cell.chars[i]);
            colors += color_id_of(cell);
            text_end = text.size();
            colors_end = colors.size();
        }
        out.emplace_back(text.substr(0, text_end), colors.substr(0, colors_end));
    }
    while (!out.empty() && out.back().text.empty()) out.pop_back();
    return out;
}

std::pair<int, int> session::find(std::string_view text, int from_row) const {
    for (int r = std::max(0, from_row); r < rows_; ++r) {
        std::string line;
        std::vector<int> col_of_byte;
        for (int c = 0; c < cols_; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
            if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;
            if (cell.chars[0] == 0) line += ' ';
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
                utf8_append(line, cell.chars[i]);
            col_of_byte.resize(line.size(), c);
        }
        std::size_t at = line.find(text);
        if (at != std::string::npos) return {r, col_of_byte[at]};
    }
    return {-1, -1};
}

bool session::pen_is_default() const {
    VTermState* st = vterm_obtain_state(vt_);
    VTermValue fg, bg, bold, reverse;
    vterm_state_get_penattr(st, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(st, VTERM_ATTR_BACKGROUND, &bg);
    vterm_state_get_penattr(st, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(st, VTERM_ATTR_REVERSE, &reverse);
    return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color) &&
           !bold.boolean && !reverse.boolean;
}

std::string session::state_line() const {
    return std::string("(") + (alt_screen_ ? "alternate" : "main") + " screen, cursor " +
           (cursor_visible_ ? "shown" : "hidden") + ", kitty flags " +
           std::to_string(kitty_flags()) + ")";
}

std::string session::last_bytes() const {
    std::size_t from = log_.size() > 400 ? log_.size() - 400 : 0;
    return "--- last bytes from the game ---\n" + escaped(log_.substr(from)) + "\n---";
}

std::string session::dump() const {
    std::ostringstream o;
    o << "--- screen " << state_line() << " ---\n";
    int last = rows_ - 1;
    while (last > 0 && row_text(last).empty()) --last;
    for (int r = 0; r <= last; ++r) o << (r < 10 ? " " : "") << r << "|" << row_text(r) << "\n";
    o << last_bytes();
    return o.str();
}

std::string session::printed() const {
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

int session::kitty_flags() const {
    return kitty_[alt_screen_ ? 1 : 0].flags;
}

// Encodes one key event as the emulated terminal would under the flags now
// in force: "CSI code[;mods[:event]] u" when the flags ask for escape codes
// (all keys with flag 8; Ctrl+key and Escape with flag 1), releases only
// with flag 2; otherwise the legacy bytes of a press, and nothing on release.
// An upper-case letter is that key with Shift.
std::string session::key_event(char key, bool ctrl, int event) const {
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

void session::press(char key, bool ctrl) {
    send(key_event(key, ctrl, 1));
}
void session::release(char key, bool ctrl) {
    send(key_event(key, ctrl, 3));
}

void session::arrow(char dir) {
    send(std::string("\x1b[") + dir);
    if (kitty_flags() & 2) send(std::string("\x1b[1;1:3") + dir);
}

void session::ctrl(char key) {
    bool all_keys = kitty_flags() & 8;  // modifier keys get events of their own
    if (all_keys) send("\x1b[" + std::to_string(kitty_left_control) + ";5u");
    press(key, true);
    release(key, true);
    if (all_keys && (kitty_flags() & 2))
        send("\x1b[" + std::to_string(kitty_left_control) + ";1:3u");
}

void session::keys(std::string_view notation) {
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
void session::chord(std::string_view keys) {
    std::string events;
    for (char k : keys) events += key_event(k, false, 1);
    for (char k : keys) events += key_event(k, false, 3);
    send(events);
}

void session::taps_at_once(std::string_view keys) {
    std::string events;
    for (char k : keys) events += key_event(k, false, 1) + key_event(k, false, 3);
    send(events);
}

void session::report_size(int rows, int cols) {
    pump();
    proc_->resize(rows, cols);
}

long session::peak_memory_kb() const {
    std::ifstream status("/proc/" + std::to_string(proc_->pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

void session::resize(int rows, int cols) {
    pump();  // what was written for the old size lands on the old size
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
    proc_->resize(rows, cols);
}

}  // namespace mzq::pty
