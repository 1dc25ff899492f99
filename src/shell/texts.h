// Player texts that screens of more than one floor show, each kept once.
#pragma once

#include "text/language.h"

namespace mzq {

// The prompt of a screen that returns to the main menu after a key press.
constexpr const char* back_to_menu = N_("按任意键返回首页");

}  // namespace mzq
