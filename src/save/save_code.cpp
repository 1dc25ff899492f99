// Building, writing and reading the save code; see save_code.h.
#include "save/save_code.h"

#include <cctype>

#include "platform/platform.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {

const char* const save_folder = "./file";
const char* const save_path = "./file/userdata.txt";

char ac_change(const std::int32_t ac_flags[2]) {
    int k = (ac_flags[0] == 1 ? 1 : 0) + (ac_flags[1] == 1 ? 2 : 0);
    return ac_SET[static_cast<std::size_t>(k)];
}

std::string out(std::int32_t coins, std::int32_t progress, const std::int32_t ac_flags[2]) {
    std::string code;
    code += C_O_I_N.at(static_cast<std::size_t>(coins / 10));
    code += CN1.at(static_cast<std::size_t>(progress));
    code += ac_change(ac_flags);
    code += 'n';
    return code;
}

// The code replaces the save file whole and durably (see replace_file), so
// that neither an interrupted save nor a power cut leaves a torn or lost code.
// It takes a copy of the code, as the game documents it.
bool output(std::string code) {  // NOLINT(performance-unnecessary-value-param)
    make_folders(save_folder);   // a failure shows as the save's own failure
    return replace_file(save_path, code);
}

void report_save_failure(const std::string& code) {
    color(bright_red);
    put(fill(tr("存档文件%s无法写入,请记下读档码:"), {save_path}));
    put_line(code);
    colorclear(output_handle());
}

bool save_progress(std::int32_t progress) {
    std::string code = out(coin, progress, ac);
    if (output(code)) return true;
    report_save_failure(code);
    return false;
}

std::int32_t in_coin(std::string code) {
    char first = code.empty() ? '\0' : code[0];
    for (std::size_t i = 0; i < C_O_I_N.size(); ++i) {
        if (C_O_I_N[i] == first) return static_cast<std::int32_t>(i * 10);
    }
    return 0;
}

void char_change(char ch, std::int32_t ac_flags[2], handle h) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x80 && std::isalpha(u)) ch = static_cast<char>(std::toupper(u));
    std::size_t k = ch == '\0' ? std::string::npos : ac_SET.find(ch);
    if (k != std::string::npos) {
        ac_flags[0] = static_cast<std::int32_t>(k & 1);
        ac_flags[1] = static_cast<std::int32_t>((k >> 1) & 1);
        return;
    }
    color(bright_red);
    put_line(tr("读入数据错误,代码0x02"));
    wait(1);
    colorclear(h);
    ac_flags[0] = ac_flags[1] = 0;
}

std::optional<std::int32_t> progress_of(char ch) {
    switch (ch) {
        case '0':
            return 0;
        case 'p':
            return 4;
        case 'f':
            return 5;
        default:
            break;
    }
    int p = static_cast<unsigned char>(ch) - 96;
    if (p >= 0 && p <= 4) return p;
    return std::nullopt;
}

}  // namespace mzq
