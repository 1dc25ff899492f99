// The side screens of the main menu.
#pragma once

#include <string>

#include "shell/console.h"

namespace mzq {

// The control console (Ctrl+E): difficulty, story and level-name settings.
void ctrl(handle h, handle window);
// The achievements screen (key 9).
void atimet(handle h);
// The notice text of strings/notice1.mzq in the working folder, else of the
// shipped notice file, as GBK bytes.
std::string notice_in();
// Names the notice file an installed game ships, read when the working folder
// holds no notice; empty (the default): none. main() sets it.
void set_shipped_notice(std::string path);
// The notice board (Ctrl+Z).
void notice(handle h);

}  // namespace mzq
