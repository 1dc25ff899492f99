// What main() needs from the platform: the console for this run.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace mzq {

// The console for this process: the terminal when standard input and output
// are terminals, else a plain stream console.
std::unique_ptr<backend> open_console();

}  // namespace mzq
