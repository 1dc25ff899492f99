// Placeholder until the notice decoding is built.
#include "platform/platform.h"

namespace mzq {

std::string gbk_to_utf8(std::string_view gbk) {
    return std::string(gbk);
}

}  // namespace mzq
