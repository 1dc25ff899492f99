// Typing a line on a raw terminal: the editing keys, line ends, the end of
// input, what a terminal without a screen model is sent as echo, and the rule
// that lines typed after the prompt are all read while what came before the
// prompt is asked to be dropped.
#include "platform/input/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input/line_input.h"

namespace mzq {
namespace {

// Feeds all of typed at once; returns each line the editor finished, with
// "<closed>" for the end of input and "<typing:TEXT>" for a line still going.
std::vector<std::string> lines_of(std::string typed, editing_keys keys = {}) {
    line_editor editor(keys);
    std::vector<std::string> out;
    for (;;) {
        editor.start();
        line_editor::result got = editor.feed(typed, false);
        if (got == line_editor::result::done) {
            out.push_back(editor.text());
        } else if (got == line_editor::result::closed) {
            out.push_back("<closed>");
        } else {
            if (!editor.text().empty()) out.push_back("<typing:" + editor.text() + ">");
            return out;
        }
    }
}

struct editing_case {
    const char* what;
    std::string typed;
    std::vector<std::string> lines;
};

// Each line end gives a line, empty ones too; the editing keys work on whole
// characters; every other control byte is typed as it comes, as a
// terminal's line mode passes it; keys that send sequences type nothing.
TEST(LineEditor, TypedBytesGiveLines) {
    const editing_case cases[] = {
        {"a code and Enter", "137\r", {"137"}},
        {"empty lines pasted before the code", "\n\n137\n", {"", "", "137"}},
        {"CR LF is one line end", "\r\n137\r\n", {"", "137"}},
        {"CR CR is two", "\r\r7\r", {"", "", "7"}},
        {"Backspace",
         "12\x7f"
         "3\r",
         {"13"}},
        {"Ctrl+H is typed where Backspace sends DEL", "ab\x08\r", {"ab\x08"}},
        {"Backspace takes a wide glyph whole", "你好\x7f\r", {"你"}},
        {"Backspace on an empty line",
         "\x7f\x7f"
         "1\r",
         {"1"}},
        {"Ctrl+U empties the line", "abc\x15x\r", {"x"}},
        {"Ctrl+W takes the last word", "ab cd  \x17\r", {"ab "}},
        {"arrows type nothing, a tab is typed", "\x1b[A1\x1b[1;5D\t2\r", {"1\t2"}},
        {"a control byte before a code", "\00200n\r", {"\00200n"}},
        {"control bytes inside a code",
         std::string("0\002\0320\000n\r", 7),
         {std::string("0\002\0320\000n", 6)}},
        {"Ctrl+V and Ctrl+R are typed, not acted on", "\026\0221\r", {"\026\0221"}},
        {"a broken UTF-8 byte is typed", "\2331\r", {"\2331"}},
        {"Ctrl+D on an empty line ends the input", "\x04", {"<closed>"}},
        {"Ctrl+D after text does nothing", "a\x04\r", {"a"}},
        {"a line not ended yet", "K00", {"<typing:K00>"}},
        {"the next line waits after the first", "1\r23", {"1", "<typing:23>"}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(lines_of(k.typed), k.lines) << k.what;
    }
}

// Every byte from 0x00 to 0x1F but the line ends, ESC and the editing keys
// goes into the line as typed.
TEST(LineEditor, EveryOtherControlByteIsTyped) {
    std::string controls;
    for (int b = 0x00; b < 0x20; ++b) {
        if (b != '\r' && b != '\n' && b != 0x1b && b != 0x04 && b != 0x15 && b != 0x17)
            controls += static_cast<char>(b);
    }
    EXPECT_EQ(lines_of(controls + "\r"), std::vector<std::string>{controls});
}

// The editing keys are the terminal's own (stty erase, kill, werase, eof):
// with erase on Ctrl+H, DEL is typed; a key switched off (-1) is typed too.
TEST(LineEditor, EditingKeysAreTheTerminals) {
    editing_keys erase_h;
    erase_h.erase = 0x08;
    editing_keys none{-1, -1, -1, -1};
    const struct {
        const char* what;
        editing_keys keys;
        std::string typed;
        std::vector<std::string> lines;
    } cases[] = {
        {"Ctrl+H erases", erase_h, "ab\x08\r", {"a"}},
        {"DEL is typed", erase_h, "ab\x7f\r", {"ab\x7f"}},
        {"Ctrl+U and Ctrl+W still act", erase_h, "ab c\x17\x15x\r", {"x"}},
        {"switched off keys are typed", none, "a\x7f\x15\x17\r\x04\r", {"a\x7f\x15\x17", "\x04"}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(lines_of(k.typed, k.keys), k.lines) << k.what;
    }
}

// What the player is shown of the line: control bytes in caret form, a tab
// as a blank, broken or overlong UTF-8 and C1 controls as U+FFFD, one per
// character; erasing takes back what was shown, whole.
TEST(LineEditor, ShownText) {
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        std::string typed, text, shown;
    } cases[] = {
        {"K\0010n", "K\0010n", "K^A0n"},
        {std::string("\x00\x1a\x1f", 3), std::string("\x00\x1a\x1f", 3), "^@^Z^_"},
        {"a\tb", "a\tb", "a b"},
        {"\x9b", "\x9b", fffd},
        {"\xc2\x9b", "\xc2\x9b", fffd},          // U+009B, a C1 control
        {"\344\275x", "\344\275x", fffd + "x"},  // 你 cut short
        {"\xc0\x80", "\xc0\x80", fffd + fffd},
        {"\xe0\x80\x80\xed\xa0\x80", "\xe0\x80\x80\xed\xa0\x80", fffd + fffd},
        {"\xef\xbf\xbd", "\xef\xbf\xbd", fffd},  // U+FFFD typed is a character
        {"你\x9b\x7f", "你", "你"},
        {"a\x01\x7f", "a", "a"},
        {"\x9b\x9b\x15", "", ""},
        {"ab \x01\x9b \x17", "ab ", "ab "},
        {"ab \x01\x9b  \x17\x17", "", ""},
    };
    for (const auto& k : cases) {
        line_editor editor;
        editor.start();
        std::string bytes = k.typed;
        EXPECT_EQ(editor.feed(bytes, true), line_editor::result::typing);
        EXPECT_EQ(editor.text(), k.text) << ::testing::PrintToString(k.typed);
        EXPECT_EQ(editor.shown(), k.shown) << ::testing::PrintToString(k.typed);
        EXPECT_EQ(shown_text(k.text), k.shown) << ::testing::PrintToString(k.typed);
    }
}

// A character or sequence cut between two reads waits for its rest; at the
// end of what will come, a lone ESC is taken and types nothing.
TEST(LineEditor, UnfinishedInputWaits) {
    line_editor editor;
    editor.start();
    std::string bytes = "a\xe4\xbd";  // "a" and the first two bytes of 你
    EXPECT_EQ(editor.feed(bytes, false), line_editor::result::typing);
    EXPECT_EQ(editor.text(), "a");
    EXPECT_EQ(bytes, "\xe4\xbd");
    bytes += "\xa0\x1b";
    EXPECT_EQ(editor.feed(bytes, false), line_editor::result::typing);
    EXPECT_EQ(editor.text(), "a你");
    EXPECT_EQ(bytes, "\x1b");
    EXPECT_EQ(editor.feed(bytes, true), line_editor::result::typing);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(editor.text(), "a你");
}

// A terminal string types nothing, whatever it holds and however it is cut:
// a huge one is held in a bounded buffer while it comes, one cut short is
// dropped whole at the end of what will come, and the typing goes on.
TEST(LineEditor, TerminalStringsTypeNothing) {
    line_editor editor;
    editor.start();
    std::string bytes = "1\x1b]52;c;";
    for (int i = 0; i < 1000; ++i) {
        bytes += std::string(100, '7');
        EXPECT_EQ(editor.feed(bytes, false), line_editor::result::typing);
        ASSERT_LE(bytes.size(), 1124u);
    }
    bytes += "\a2\x1b]11;rgb:1010";  // BEL ends the first string
    EXPECT_EQ(editor.feed(bytes, false), line_editor::result::typing);
    EXPECT_EQ(editor.feed(bytes, true), line_editor::result::typing);
    bytes += "3\r";
    EXPECT_EQ(editor.feed(bytes, false), line_editor::result::done);
    EXPECT_EQ(editor.text(), "123");
}

// A line takes at most max_bytes; what is typed beyond is dropped, and Enter
// still ends it.
TEST(LineEditor, LongLineIsCapped) {
    std::vector<std::string> lines = lines_of(std::string(5000, '7') + "\r8\r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(line_editor::max_bytes, '7'));
    EXPECT_EQ(lines[1], "8");
}

// The echo rubs out what went, by columns, and writes what came.
TEST(LineEditor, EchoChange) {
    struct echo_case {
        std::string shown, now, sent;
    };
    const echo_case cases[] = {
        {"", "ab", "ab"},
        {"ab", "abc", "c"},
        {"ab", "a", "\b \b"},
        {"ab", "ac", "\b \bc"},
        {"a你", "a", "\b\b  \b\b"},
        {"a你", "a好", "\b\b  \b\b好"},
        {"abc", "", "\b\b\b   \b\b\b"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(echo_change(k.shown, k.now), k.sent) << k.shown << " -> " << k.now;
    }
}

// The lines a read takes, with the flag each was asked for with.
class line_source {
  public:
    explicit line_source(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> operator()(bool afresh) {
        asked_afresh.push_back(afresh);
        if (next_ == lines_.size()) return std::nullopt;
        return lines_[next_++];
    }
    std::vector<bool> asked_afresh;

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Only the first line of a read after the game's keys is asked for afresh:
// empty lines typed after the prompt are skipped, and the number after them
// is read.
TEST(LineInput, OnlyTheFirstLineAfterKeysIsAfresh) {
    line_source source({"", "", "137", "K00n"});
    line_input lines([&source](bool afresh) { return source(afresh); });
    EXPECT_EQ(lines.integer(), 137);
    EXPECT_EQ(source.asked_afresh, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(lines.word(), "K00n");
    EXPECT_EQ(source.asked_afresh.back(), false);
}

// After keys_read the rest of the last line is gone and the next line is
// asked for afresh; the end of input still ends a read.
TEST(LineInput, KeysReadStartsAfresh) {
    line_source source({"12 34", "56"});
    line_input lines([&source](bool afresh) { return source(afresh); });
    EXPECT_EQ(lines.integer(), 12);
    lines.keys_read();
    EXPECT_EQ(lines.integer(), 56);
    EXPECT_EQ(source.asked_afresh, (std::vector<bool>{true, true}));
    EXPECT_THROW(lines.word(), input_closed);
}

}  // namespace
}  // namespace mzq
