// The save code: four characters that carry the coins, the chapter-1
// progress and the two achievement flags from one run to the next. Building
// and reading mirror each other; output() is the only file write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/console.h"

namespace mzq {

// The code for these values: coin character, progress character, achievement
// character, "n".
std::string out(std::int32_t coins, std::int32_t progress, const std::int32_t ac_flags[2]);
// The achievement character: "0" to "3" (a flag counts only when exactly 1).
char ac_change(const std::int32_t ac_flags[2]);

// Writes the code to file/userdata.txt (creating file/ if needed), replacing
// the old file atomically and durably. Returns false if the code could not
// be saved.
bool output(std::string code);
// Bright red line telling the player the save failed, with the code to keep.
void report_save_failure(const std::string& code);
// out() and output() of the current state, reporting a failure on screen;
// the first-clear update of a won level. Returns whether the save succeeded.
bool save_progress(std::int32_t progress);

// The coins of a typed code: 10 times the position of its first character in
// C_O_I_N, or 0 if it is not there.
std::int32_t in_coin(std::string code);
// Sets ac_flags from the achievement character; reports error 0x02 and clears
// both flags when the character is not in ac_SET.
void char_change(char ch, std::int32_t ac_flags[2], handle h);
// The progress of the second character, or nullopt (error 0x01).
std::optional<std::int32_t> progress_of(char ch);

// The save file and its folder, relative to the working directory, as the
// game's texts name them.
extern const char* const save_path;
extern const char* const save_folder;

}  // namespace mzq
