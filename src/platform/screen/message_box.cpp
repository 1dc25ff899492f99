// The message box of a console without a native one; see message_box.h.
#include "platform/screen/message_box.h"

#include <algorithm>
#include <string>

#include "text/language.h"
#include "text/text.h"

namespace mzq {

// Leaves the cursor just after the bottom border and the colour set to the frame's colour.
void draw_message_box(screen& s, std::string_view text, std::string_view caption) {
    constexpr int frame_color = 12, text_color = 15;
    const int text_w = text_width(text), caption_w = text_width(caption);
    // Inner width is the widest of text, caption plus 2, or 8, plus 4 for margins: text 10 wide
    // and caption 4 gives max(10,6,8)+4 = 14, a box 16 columns wide.
    const int inner = std::max({text_w, caption_w + 2, 8}) + 4;
    const int height = 6;
    // Clamped at 0, so a box larger than the screen starts at its top or left edge.
    const int top = std::max(0, (s.rows() - height) / 2);
    const int left = std::max(0, (s.cols() - inner - 2) / 2);
    auto repeat = [](std::string_view piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    auto line = [&](int r, int color, const std::string& body) {
        s.move_to(top + r, left);
        s.set_color(color);
        s.write(body);
    };
    auto centred = [&](int r, std::string_view body, int body_w, int color) {
        // An odd leftover column goes to the right: inner 14, body 5 gives 4 spaces left, 5 right.
        int pad = (inner - body_w) / 2;
        line(r, frame_color, "│");
        s.set_color(color);
        s.write(repeat(" ", pad) + std::string(body) + repeat(" ", inner - body_w - pad));
        s.set_color(frame_color);
        s.write("│");
    };
    // The top border is inner+2 columns, like the bottom one, and its dash run is always at least
    // 3 since inner is at least caption_w+6.
    line(0, frame_color,
         "┌─ " + std::string(caption) + " " + repeat("─", inner - caption_w - 3) + "┐");
    centred(1, "", 0, text_color);
    centred(2, text, text_w, text_color);
    centred(3, "", 0, text_color);
    // Measured after translation, so a label of another width still centres.
    const std::string ok = tr("[ 确定 ]");
    centred(4, ok, text_width(ok), text_color);
    line(5, frame_color, "└" + repeat("─", inner) + "┘");
}

std::string box_as_text(std::string_view text, std::string_view caption) {
    return "[" + std::string(caption) + "] " + std::string(text) + "\n";
}

}  // namespace mzq
