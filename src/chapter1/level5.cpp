// Level 5.
#include "chapter1/chapter1.h"

namespace mzq {

void case5(handle) {}  // filled in by the chapter-1 work

}  // namespace mzq
