// The start-up dialogue: offline login with the save code, then the network
// question and the optional news fetch.
#pragma once

#include <string>

#include "shell/console.h"

namespace mzq {

// A line the dialogue shows under the code prompt, in grey; empty (the
// default): none. main() sets it when the prompt's ./file/userdata.txt is not
// in the folder the player started the game in.
void set_prompt_note(std::string line);

// Runs the dialogue. Returns 0 when it succeeds (coin, ac, cs[1] and content
// set), or its failure value: 1 after error 0x01, -1 after error 0x11.
int read(handle h);

}  // namespace mzq
