// The side screens of the main menu.
#pragma once

#include <string>

#include "shell/console.h"

namespace mzq {

// The control console (Ctrl+E): difficulty, story and level-name settings.
void ctrl(handle h, handle window);
// The achievements screen (key 9).
void atimet(handle h);
// The notice text of strings/notice1.mzq, as GBK bytes.
std::string notice_in();
// The notice board (Ctrl+Z).
void notice(handle h);

}  // namespace mzq
