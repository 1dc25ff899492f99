// Placeholder until the news download is built.
#include "platform/platform.h"

namespace mzq {

bool download(const std::string&, const std::string&, int) {
    return false;
}

}  // namespace mzq
