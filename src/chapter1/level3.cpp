// Level 3.
#include "chapter1/chapter1.h"

namespace mzq {

void case3(handle) {}  // filled in by the chapter-1 work

}  // namespace mzq
