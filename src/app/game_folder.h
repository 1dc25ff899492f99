// Where the game keeps its files (paths in UTF-8). It works in one folder, which holds the
// save file/userdata.txt, the news data.txt and, where the game ships it
// there, the notice strings/notice1.mzq. The choice is a pure function of a
// few facts (choose_folder), so that it is tested without a disk; the thin
// code around it gathers the facts and makes the folder ready.
#pragma once

#include <string>

namespace mzq {

// What the choice depends on. gather_folder_facts() reads them from the
// command line, the disk, the environment and the program's own place.
struct folder_facts {
    std::string dir_option;           // -C DIR; empty when not given
    std::string current;              // the current folder, absolute
    bool current_has_notice = false;  // it holds strings/notice1.mzq
    // A portable copy (an unpacked zip) started from another folder: the
    // program's own folder when it holds strings/notice1.mzq, else empty.
    // Ranked after the current folder (a shortcut's "Start in" folder on
    // Windows); empty where the program's folder is unknown.
    std::string program_with_notice;
    // An installed game's data folder, which holds the shipped notice;
    // empty when the game runs from a build tree or an unpacked zip.
    std::string data_dir;
    std::string xdg_data_home;  // $XDG_DATA_HOME, empty when unset
    std::string home;           // $HOME, empty when unset
    // Whether something stands at those paths. A per-user folder is made only
    // under a base that exists: a HOME that does not exist (a system user's
    // /nonexistent) is never made.
    bool xdg_data_home_exists = false;
    bool home_exists = false;
};

enum class folder_kind {
    option,    // -C DIR
    current,   // the current folder
    program,   // the program's own folder (a portable copy)
    per_user,  // an installed game's per-user folder, made on first start
};

struct game_folder {
    folder_kind kind = folder_kind::current;
    std::string work;  // the folder to work in
    // The shipped notice, read when the working folder holds none; empty
    // when the game is not installed.
    std::string shipped_notice;
    // Not empty when there is no folder to work in (an installed game
    // without XDG_DATA_HOME and HOME, or whose base folder does not exist):
    // why.
    std::string error;
};

// The rule: -C DIR if given; else the current folder when it holds the
// notice; else a portable copy's own folder; else, for an installed game,
// $XDG_DATA_HOME/mzq (an absolute XDG_DATA_HOME only), or
// $HOME/.local/share/mzq, either only when its base exists; else the current
// folder.
game_folder choose_folder(const folder_facts& facts);

// Reads the facts for the command line's -C value (empty when not given).
folder_facts gather_folder_facts(const std::string& dir_option);

// Makes the folder ready and works in it: enters -C DIR; makes a per-user
// folder (and its file/) on first start, checks that a save can be written
// there, and puts a new game's code in its save file while it has none.
// Creates and changes nothing else. Returns an empty string,
// or the reason the folder cannot be used.
std::string enter_folder(const game_folder& folder);

// The line the login shows under its prompt, which names ./file/userdata.txt,
// while the folder in use is not the one the game was started in (the
// per-user folder, the program's own) and its save still holds a new game's
// code: that code, and where the save file is. Empty otherwise.
std::string save_note(const game_folder& folder);

// Whether the notice is anywhere the folder rule looks: in the folder in use,
// or the shipped one an installed game reads when that folder has none.
bool notice_found(const game_folder& folder);

// The exit status when the game's folder cannot be made or written.
constexpr int folder_failure_status = 3;

}  // namespace mzq
