// The chapter-1 level list and the level briefings.
#include "chapter1/chapter1.h"

namespace mzq {

void ch_case1(handle) {}  // filled in by the chapter-1 work

}  // namespace mzq
