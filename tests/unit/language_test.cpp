// The language lookup: every text of each compiled catalogue found by its
// Chinese text, texts without a translation left Chinese, placeholders, and
// the user's language read from the environment as gettext reads it.
#include "text/language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mzq {
namespace {

// Puts both languages back as a run starts them.
class Language : public ::testing::Test {
  protected:
    void TearDown() override {
        set_screen_language(own_language);
        set_message_language(fallback_message_language);
    }
};

// One entry of a PO file: its context (empty for none), Chinese text and translation.
struct po_entry {
    std::string context, id, text;
};

// The C escapes a PO string uses.
std::string unquote(const std::string& quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            out += quoted[i];
            continue;
        }
        const char e = quoted[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    return out;
}

// The translated entries of a PO file, without its header: entries are
// parted by empty lines, and a keyword's string may go on over the quoted
// lines that follow it.
std::vector<po_entry> read_po(const std::string& path) {
    std::ifstream in(path);
    std::vector<po_entry> entries;
    po_entry e;
    std::string* field = nullptr;
    auto finish = [&] {
        if (!e.id.empty() && !e.text.empty()) entries.push_back(e);
        e = {};
        field = nullptr;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            finish();
        } else if (line[0] == '"') {
            if (field != nullptr) *field += unquote(line);
        } else {
            const std::string word = line.substr(0, line.find(' '));
            field = word == "msgctxt"  ? &e.context
                    : word == "msgid"  ? &e.id
                    : word == "msgstr" ? &e.text
                                       : nullptr;
            if (field != nullptr) *field = unquote(line.substr(word.size() + 1));
        }
    }
    finish();
    return entries;
}

// Every translation of po/en.po comes back for its Chinese text (and its
// context): the compiled catalogue holds them all, in the order the lookup
// searches.
TEST_F(Language, FindsEveryEnglishText) {
    const std::vector<po_entry> entries = read_po(MZQ_SOURCE_DIR "/po/en.po");
    ASSERT_GT(entries.size(), 100u);
    set_screen_language("en");
    for (const po_entry& e : entries) {
        const char* found =
            e.context.empty() ? tr(e.id.c_str()) : tr(e.context.c_str(), e.id.c_str());
        EXPECT_EQ(found, e.text) << e.id;
    }
}

// Chinese is the game's own: its texts come back as they are, the very same
// text. A text the catalogue lacks stays Chinese in English too, and a text
// with a context is not found without it.
TEST_F(Language, UntranslatedTextsStayChinese) {
    const char* prompt = "按任意键继续游戏";
    EXPECT_EQ(tr(prompt), prompt);
    EXPECT_EQ(tr("title", "谜"), std::string("谜"));
    set_screen_language("en");
    EXPECT_STREQ(tr(prompt), "Press any key to continue");
    const char* unknown = "没有这句话";
    EXPECT_EQ(tr(unknown), unknown);
    EXPECT_STREQ(tr("谜"), "谜");
    EXPECT_STREQ(tr("title", "谜"), "Tales");
    EXPECT_STREQ(tr(""), "");  // not the catalogue's header
}

// Screens and messages have a language each: at first Chinese screens and
// English messages; a language the game does not speak changes neither.
TEST_F(Language, ScreensAndMessagesApart) {
    const char* text = "按任意键退出";
    EXPECT_STREQ(tr(text), text);
    EXPECT_STREQ(tr_msg(text), "Press any key to exit");
    set_message_language("zh");
    set_screen_language("en");
    EXPECT_STREQ(tr(text), "Press any key to exit");
    EXPECT_STREQ(tr_msg(text), text);
    set_screen_language("fr");
    EXPECT_EQ(screen_language(), "en");
    EXPECT_TRUE(speaks("zh"));
    EXPECT_TRUE(speaks("en"));
    EXPECT_FALSE(speaks("fr"));
    EXPECT_FALSE(speaks(""));
    EXPECT_EQ(language_list(), "zh|en");
}

// Each "%s" takes the next value; placeholders left over stay, values left over go.
TEST(Fill, PlaceholdersInOrder) {
    EXPECT_EQ(fill("a%sb%sc", {"1", "2"}), "a1b2c");
    EXPECT_EQ(fill("%s", {"x"}), "x");
    EXPECT_EQ(fill("no value %s", {}), "no value %s");
    EXPECT_EQ(fill("one %s", {"1", "2"}), "one 1");
    EXPECT_EQ(fill("", {"1"}), "");
}

// A locale or language name, as the environment, a browser or Windows gives it.
TEST(SpokenLanguage, FromNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"},        {"en_GB.UTF-8", "en"},
        {"en-US", "en"},     {"en_US.UTF-8@euro", "en"},
        {"zh_CN.GBK", "zh"}, {"zh-Hans-CN", "zh"},
        {"zh_TW", "zh"},     {"fr_FR.UTF-8", ""},
        {"C", ""},           {"", ""},
        {"eng", ""},         {"english", ""},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(spoken_language(name), code) << name;
}

// The environment as gettext reads it: LC_ALL, then LC_MESSAGES, then LANG;
// LANGUAGE first, but not in the C locale; nothing set is no answer.
TEST(EnvironmentLanguage, AsGettextReadsIt) {
    using env = std::map<std::string, std::string>;
    const struct {
        env vars;
        std::optional<std::string> language;
    } cases[] = {
        {{}, std::nullopt},
        {{{"LANG", ""}, {"LC_ALL", ""}, {"LANGUAGE", "en"}}, std::nullopt},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "de_DE.UTF-8"}}, ""},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, ""},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {{{"LC_ALL", "zh_CN.GBK"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "zh"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, ""},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en:zh"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en_GB"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, ""},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, "en"},
    };
    for (const auto& c : cases) {
        auto get = [&c](const char* name) -> const char* {
            auto it = c.vars.find(name);
            return it == c.vars.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(environment_language(get), c.language)
            << (c.vars.empty() ? "" : c.vars.begin()->first + "=" + c.vars.begin()->second);
    }
}

// Screens speak the user's language when the game does, else Chinese; the
// messages outside the game the user's language, else English.
TEST(ChooseLanguages, ScreensAndMessages) {
    const struct {
        const char* user;
        const char* screens;
        const char* messages;
    } cases[] = {{"", "zh", "en"}, {"en", "en", "en"}, {"zh", "zh", "zh"}, {"fr", "zh", "en"}};
    for (const auto& c : cases) {
        language_choice choice = choose_languages(c.user);
        EXPECT_EQ(choice.screens, c.screens) << c.user;
        EXPECT_EQ(choice.messages, c.messages) << c.user;
    }
}

}  // namespace
}  // namespace mzq
