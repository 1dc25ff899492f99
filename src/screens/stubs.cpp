// Placeholders until the side screens are built.
#include "screens/screens.h"

namespace mzq {

void ctrl(handle, handle) {}
void atimet(handle) {}
std::string notice_in() { return {}; }
void notice(handle) {}

}  // namespace mzq
