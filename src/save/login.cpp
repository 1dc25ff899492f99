// The start-up dialogue; see login.h.
#include "save/login.h"

namespace mzq {

int read(handle) { return 0; }  // filled in by the login work

}  // namespace mzq
