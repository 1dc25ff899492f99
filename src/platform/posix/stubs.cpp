// Placeholders until the notice decoding and the news download are built.
#include "platform/platform.h"

namespace mzq {

std::string gbk_to_utf8(std::string_view gbk) {
    return std::string(gbk);
}
bool download(const std::string&, const std::string&, int) {
    return false;
}

}  // namespace mzq
