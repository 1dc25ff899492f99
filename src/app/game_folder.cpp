// The folder the game works in; see game_folder.h.
#include "app/game_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/platform.h"
#include "save/save_code.h"

namespace mzq {
namespace {

namespace fs = std::filesystem;

const fs::path notice_file = fs::path("strings") / "notice1.mzq";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An installed game finds its data folder beside its program: the build
// names the way from the program's folder to it (e.g. games/ to
// share/games/mzq/), so an installed tree can be moved or unpacked anywhere.
// A build tree or an unpacked zip has no such folder.
fs::path installed_data_dir() {
#ifdef MZQ_DATA_FROM_PROGRAM
    const fs::path program = program_folder();
    if (program.empty()) return {};
    const fs::path data = (program / MZQ_DATA_FROM_PROGRAM).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(data, ec)) return data;
#endif
    return {};
}

// A save must be possible: a probe file is written where the save goes and
// removed again.
std::string check_writable(const fs::path& folder) {
    const fs::path probe = folder / ".write-check";
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (file == nullptr) return std::error_code(errno, std::generic_category()).message();
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    fs::remove(probe, ec);
    return closed ? "" : "a test write failed";
}

// A per-user folder starts as a shipped run folder does: the save file the
// login prompt names holds the code of a new game until the player saves.
const fs::path save_file = fs::path("file") / "userdata.txt";

bool seed_save(const fs::path& save) {
    const std::int32_t no_achievements[2] = {0, 0};
    return replace_file(save.string(), out(0, 0, no_achievements));
}

}  // namespace

game_folder choose_folder(const folder_facts& facts) {
    game_folder folder;
    if (!facts.data_dir.empty()) folder.shipped_notice = facts.data_dir / notice_file;
    if (!facts.dir_option.empty()) {
        folder.kind = folder_kind::option;
        folder.work = facts.current / facts.dir_option;
    } else if (facts.current_has_notice) {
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
        // that does not start with "/".
        const fs::path xdg(facts.xdg_data_home);
        if (xdg.has_root_directory()) {
            folder.work = xdg / "mzq";
        } else if (!facts.home.empty()) {
            folder.work = fs::path(facts.home) / ".local" / "share" / "mzq";
        } else {
            folder.error = "neither XDG_DATA_HOME nor HOME is set";
        }
    }
    return folder;
}

folder_facts gather_folder_facts(const fs::path& dir_option) {
    folder_facts facts;
    std::error_code ec;
    facts.dir_option = dir_option;
    facts.current = fs::current_path(ec);
    facts.current_has_notice = fs::exists(notice_file, ec);
    const fs::path program = program_folder();
    if (!program.empty() && fs::exists(program / notice_file, ec)) {
        facts.program_with_notice = program;
    }
    facts.data_dir = installed_data_dir();
    facts.xdg_data_home = environment("XDG_DATA_HOME");
    facts.home = environment("HOME");
    return facts;
}

std::string enter_folder(const game_folder& folder) {
    std::error_code ec;
    if (folder.kind == folder_kind::per_user) {
        fs::create_directories(folder.work / "file", ec);
        if (ec) return ec.message();
        if (std::string reason = check_writable(folder.work / "file"); !reason.empty()) {
            return reason;
        }
        if (!fs::exists(folder.work / save_file, ec) && !seed_save(folder.work / save_file)) {
            return "the save file cannot be written";
        }
    }
    if (folder.kind != folder_kind::current) fs::current_path(folder.work, ec);
    return ec ? ec.message() : "";
}

}  // namespace mzq
