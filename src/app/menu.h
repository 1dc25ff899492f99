// The main menu and the game's start-up order.
#pragma once

#include "shell/console.h"

namespace mzq {

// Draws the main menu once (cls, logo, the lines), without waiting.
void draw_menu();
// One pass of the main loop: draw, pause, then the key polls in order.
void menu_pass();
// main()'s start-up order after seeding rand (take the console's handles,
// clear cs, the start-up dialogue), then the menu for the rest of the run.
// Returns the exit status: the dialogue's failure value (1 or -1), or 0 when
// the input ends.
int run_game();

}  // namespace mzq
