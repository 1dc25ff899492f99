// Messages outside the game's screens in the user's codeset, the real binary
// on pipes: in a GBK or GB18030 locale the version, the help, a bad command
// line, a folder the game cannot use and a wrong save code come out as that
// codeset's form of what a UTF-8 locale gets, on standard output and standard
// error alike (a GBK user's pipe expects GBK, as the terminal does); the C
// locale keeps UTF-8.
#include <iconv.h>
#include <locale.h>

#include "fault_test.h"

namespace mzq::faults {
namespace {

// The variables that could choose a locale or a language over LANG.
const std::vector<std::string> locale_overrides = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"};

// UTF-8 text in codeset, converted by iconv; a character the codeset lacks
// fails the test.
std::string from_utf8(const std::string& text, const std::string& codeset) {
    iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert UTF-8 to " << codeset;
        return text;
    }
    std::string in = text;
    std::string out(in.size() + 4, '\0');  // no character grows from UTF-8 to these
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size(), room = out.size();
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1)) {
        ADD_FAILURE() << codeset << " cannot hold " << ::testing::PrintToString(text);
    }
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

bool holds_non_ascii(const std::string& s) {
    for (char ch : s) {
        if (static_cast<unsigned char>(ch) >= 0x80) return true;
    }
    return false;
}

// The game installed as the package lays it out (the program in
// usr/games/, its notice in usr/share/games/mzq/), started from an empty
// folder: it keeps its files in the per-user folder. The locale is LANG's.
class Codesets : public fault_test {
  protected:
    void SetUp() override {
        fs::create_directories(dir() / "usr" / "games");
        fs::copy_file(MZQ_BINARY, program());
        const fs::path strings = dir() / "usr" / "share" / "games" / "mzq" / "strings";
        fs::create_directories(strings);
        fs::copy_file(fs::path(MZQ_ASSETS_DIR) / "strings" / "notice1.mzq",
                      strings / "notice1.mzq");
        fs::create_directories(dir() / "here");
        fs::create_directories(dir() / "data");
    }

    outcome run(const std::string& locale, std::vector<std::string> args, std::string_view input,
                std::vector<std::pair<std::string, std::string>> env) {
        launch how;
        how.program = program();
        how.args = std::move(args);
        how.dir = dir() / "here";
        how.env = std::move(env);
        how.env.emplace_back("LANG", locale);
        how.unset = locale_overrides;
        return run_game(how, input);
    }

    fs::path program() const { return dir() / "usr" / "games" / "mzq"; }
};

// Each message as a GBK or GB18030 locale gets it: the bytes of the same
// run in zh_CN.UTF-8, converted; standard output and standard error each.
// The names the run is given (its arguments, its data folder) are Chinese,
// written in each locale's own codeset as its shell would pass them.
TEST_F(Codesets, MessagesInTheLocalesCodeset) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        const char* data_home;  // below the test's folder
        int status;
    } cases[] = {
        {"the version", {"-V"}, "", "数据", 0},
        {"the help, naming the per-user folder", {"-h"}, "", "数据", 0},
        {"an unknown option", {"--帮助"}, "", "数据", 2},
        {"an unknown language", {"--lang", "中文"}, "", "数据", 2},
        {"a folder that is not there", {"-C", "没有的目录"}, "", "数据", 2},
        {"a per-user folder under a file", {"--instant"}, "K00n 0\n", "一个文件", 3},
        {"no base for the per-user folder", {"--instant"}, "K00n 0\n", "不在", 3},
        {"a wrong save code", {"--instant"}, "Kz0n\n", "数据", 1},
    };
    for (const char* codeset : {"GBK", "GB18030"}) {
        const std::string locale = std::string("zh_CN.") + codeset;
        locale_t loc = ::newlocale(LC_CTYPE_MASK, locale.c_str(), static_cast<locale_t>(nullptr));
        ASSERT_TRUE(loc) << "no locale " << locale << ": scripts/test-locales.sh makes it";
        ::freelocale(loc);
        for (const auto& c : cases) {
            SCOPED_TRACE(locale + ": " + c.what);
            // The same run in each locale, its names in that locale's codeset.
            auto run_in = [&](const std::string& run_locale, const std::string& names) {
                auto name = [&](const std::string& utf8) { return from_utf8(utf8, names); };
                fs::create_directories(dir() / name("数据"));
                write_file((dir() / name("一个文件")).string(), "a file, not a folder");
                std::vector<std::string> args;
                for (const std::string& arg : c.args) args.push_back(name(arg));
                return run(run_locale, args, c.input,
                           {{"XDG_DATA_HOME", (dir() / name(c.data_home)).string()}});
            };
            const outcome utf8 = run_in("zh_CN.UTF-8", "UTF-8");
            const outcome got = run_in(locale, codeset);
            ASSERT_TRUE(utf8.exited_with(c.status)) << account(utf8);
            EXPECT_TRUE(got.exited_with(c.status)) << account(got);
            // The case shows a conversion: every stream the run wrote holds Chinese.
            for (const std::string* text : {&utf8.out, &utf8.err}) {
                EXPECT_TRUE(text->empty() || holds_non_ascii(*text)) << *text;
            }
            EXPECT_FALSE(utf8.out.empty() && utf8.err.empty());
            EXPECT_EQ(got.out, from_utf8(utf8.out, codeset)) << account(got);
            EXPECT_EQ(got.err, from_utf8(utf8.err, codeset)) << account(got);
        }
    }
}

// The C locale, whose codeset is ASCII, and a UTF-8 one take the game's
// UTF-8 as it is: the Chinese line after a wrong code, byte for byte, and a
// folder's name, even one that is no UTF-8 (不存在 in GBK), as it was given.
TEST_F(Codesets, PlainLocalesKeepUtf8) {
    const std::string code_help =
        "mzq: 读档码是存档时显示的四个字符,例如Ka0n;要开始新游戏,请重新运行并输入K00n\n";
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "zh_CN.UTF-8"}) {
        SCOPED_TRACE(locale);
        const outcome o = run(locale, {"--instant", "--lang", "zh"}, "Kz0n\n",
                              {{"XDG_DATA_HOME", (dir() / "data").string()}});
        EXPECT_TRUE(o.exited_with(1)) << account(o);
        EXPECT_EQ(o.err, code_help);
        EXPECT_NE(o.out.find("读入存档码错误,代码:0x01"), std::string::npos) << account(o);
        for (const std::string folder : {"没有的目录", "\xb2\xbb\xb4\xe6\xd4\xda"}) {
            const outcome bad = run(locale, {"--lang", "zh", "-C", folder}, "", {});
            EXPECT_TRUE(bad.exited_with(2)) << account(bad);
            EXPECT_EQ(bad.err, "mzq: 无法在 " + (dir() / "here" / folder).string() +
                                   " 中运行: No such file or directory\n");
        }
    }
}

}  // namespace
}  // namespace mzq::faults
