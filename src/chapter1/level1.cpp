// Level 1.
#include "chapter1/chapter1.h"

namespace mzq {

void case1(handle) {}  // filled in by the chapter-1 work

}  // namespace mzq
