// The folder the game works in; see game_folder.h.
#include "app/game_folder.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/platform.h"
#include "save/save_code.h"
#include "text/language.h"

namespace mzq {
namespace {

// folder / name, or name alone when it starts at a root of its own.
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || is_absolute_path(name)) return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

#ifdef MZQ_DATA_FROM_PROGRAM
// folder / relative, each leading "../" of relative taking a folder off.
std::string beside(std::string folder, std::string_view relative) {
    while (relative.substr(0, 3) == "../") {
        relative.remove_prefix(3);
        const std::size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? "" : folder.substr(0, slash == 0 ? 1 : slash);
    }
    return join(folder, std::string(relative));
}
#endif

const std::string notice_file = "strings/notice1.mzq";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An installed game finds its data folder beside its program: the build
// names the way from the program's folder to it (e.g. games/ to
// share/games/mzq/), so an installed tree can be moved or unpacked anywhere.
// A build tree or an unpacked zip has no such folder.
std::string installed_data_dir([[maybe_unused]] const std::string& program) {
#ifdef MZQ_DATA_FROM_PROGRAM
    if (program.empty()) return "";
    std::string data = beside(program, MZQ_DATA_FROM_PROGRAM);
    if (is_folder(data)) return data;
#endif
    return "";
}

// The code a new game starts with.
std::string new_game_code() {
    const std::int32_t no_achievements[2] = {0, 0};
    return out(0, 0, no_achievements);
}

// A per-user folder starts as a shipped run folder does: the save file the
// login prompt names holds the code of a new game until the player saves.
bool seed_save(const std::string& save) {
    return replace_file(save, new_game_code());
}

// The per-user folder below a base folder (named by the variable that holds
// it); a base that does not exist is an error, never made.
void set_per_user(game_folder& folder, const char* variable, const std::string& base,
                  bool base_exists, const std::string& below) {
    if (base_exists) {
        folder.work = join(base, below);
    } else {
        folder.error = fill(tr_msg("%s (%s) 不存在"), {variable, system_text(base)});
    }
}

}  // namespace

game_folder choose_folder(const folder_facts& facts) {
    game_folder folder;
    if (!facts.data_dir.empty()) folder.shipped_notice = join(facts.data_dir, notice_file);
    if (!facts.dir_option.empty()) {
        folder.kind = folder_kind::option;
        folder.work = join(facts.current, facts.dir_option);
    } else if (facts.current_has_notice) {  // NOLINT(bugprone-branch-clone): the rule's order
        folder.kind = folder_kind::current;
        folder.work = facts.current;
    } else if (!facts.program_with_notice.empty()) {
        folder.kind = folder_kind::program;
        folder.work = facts.program_with_notice;
    } else if (facts.data_dir.empty()) {
        folder.kind = folder_kind::current;
        folder.work = facts.current;
    } else {
        folder.kind = folder_kind::per_user;
        // The XDG base directory rules ignore a relative XDG_DATA_HOME: one
        // that does not start at a root.
        if (is_absolute_path(facts.xdg_data_home)) {
            set_per_user(folder, "XDG_DATA_HOME", facts.xdg_data_home, facts.xdg_data_home_exists,
                         "mzq");
        } else if (!facts.home.empty()) {
            set_per_user(folder, "HOME", facts.home, facts.home_exists, ".local/share/mzq");
        } else {
            folder.error = tr_msg("XDG_DATA_HOME 和 HOME 都没有设置");
        }
    }
    return folder;
}

folder_facts gather_folder_facts(const std::string& dir_option) {
    folder_facts facts;
    facts.dir_option = dir_option;
    facts.current = current_folder();
    facts.current_has_notice = path_exists(notice_file);
    const std::string program = program_folder();
    if (!program.empty() && path_exists(join(program, notice_file))) {
        facts.program_with_notice = program;
    }
    facts.data_dir = installed_data_dir(program);
    facts.xdg_data_home = environment("XDG_DATA_HOME");
    facts.home = environment("HOME");
    facts.xdg_data_home_exists = !facts.xdg_data_home.empty() && path_exists(facts.xdg_data_home);
    facts.home_exists = !facts.home.empty() && path_exists(facts.home);
    return facts;
}

bool notice_found(const game_folder& folder) {
    if (path_exists(join(folder.work, notice_file))) return true;
    return !folder.shipped_notice.empty() && path_exists(folder.shipped_notice);
}

std::string save_note(const game_folder& folder) {
    if (folder.kind != folder_kind::per_user && folder.kind != folder_kind::program) return "";
    // The save file as the player finds it: the texts' "./" left out.
    std::string_view relative = save_path;
    if (relative.substr(0, 2) == "./") relative.remove_prefix(2);
    const std::string save = join(folder.work, std::string(relative));
    const std::string code = new_game_code();
    const small_file file = read_small_file(save, code.size() + 1);
    if (file.status != small_file::ok || file.bytes != code) return "";
    return fill(tr("新游戏请输入%s,存档文件在%s"), {code, native_path(save)});
}

std::string enter_folder(const game_folder& folder) {
    if (folder.kind == folder_kind::per_user) {
        const std::string files = join(folder.work, save_folder);
        if (std::string reason = make_folders(files); !reason.empty()) return reason;
        if (std::string reason = check_writable(files); !reason.empty()) return reason;
        const std::string save = join(folder.work, save_path);
        if (!path_exists(save) && !seed_save(save)) return tr_msg("存档文件无法写入");
    }
    return folder.kind == folder_kind::current ? "" : change_folder(folder.work);
}

}  // namespace mzq
