// The message box of a console without a native one: a framed box drawn over
// the screen model.
#pragma once

#include <string_view>

#include "platform/screen/screen.h"

namespace mzq {

// Draws a framed message box centred over the screen: the caption in its top
// border, the text, and an OK line "确定". Used over the current frame by the
// terminal's message box.
void draw_message_box(screen& s, std::string_view text, std::string_view caption);

}  // namespace mzq
