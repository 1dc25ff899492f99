// Player texts that screens of more than one floor show, each kept once.
#pragma once

namespace mzq {

// The prompt of a screen that returns to the main menu after a key press.
constexpr const char* back_to_menu = "按任意键返回首页";

}  // namespace mzq
