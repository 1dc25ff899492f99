// The start-up dialogue: offline login with the save code, then the network
// question and the optional news fetch.
#pragma once

#include "shell/console.h"

namespace mzq {

// Runs the dialogue. Returns 0 when it succeeds (coin, ac, cs[1] and content
// set), or its failure value: 1 after error 0x01, -1 after error 0x11.
int read(handle h);

}  // namespace mzq
