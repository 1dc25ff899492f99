// The message box of a console without a native one: a framed box drawn over
// the screen model.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen/screen.h"

namespace mzq {

// Draws a framed message box centred over the screen: the caption in its top
// border, the text, and an OK line "确定". Used over the current frame by the
// terminal's message box.
void draw_message_box(screen& s, std::string_view text, std::string_view caption);

// The box as one line of text, "[caption] text", for output that cannot draw
// over the screen (a pipe, a script, a terminal before the game screen).
std::string box_as_text(std::string_view text, std::string_view caption);

}  // namespace mzq
