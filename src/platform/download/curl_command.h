// The command line of curl for the news download, the same on every platform
// that runs curl, and the reading of what curl reports back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mzq {

// Arguments (program first) that fetch url into out_path: silent, https only,
// no redirect followed, failing on an HTTP error, bounded to max_seconds in
// all and to max_bytes where the size is known in advance, the URL taken
// literally; curl prints the HTTP status on standard output when it ends.
// -q comes first: the player's curl settings file is not read, so that it
// can neither turn the certificate check off nor change what is written.
std::vector<std::string> curl_arguments(const std::string& program, const std::string& url,
                                        const std::string& out_path, int max_seconds,
                                        std::size_t max_bytes);

// Whether curl's report on standard output (the HTTP status, "%{http_code}")
// names a 2xx reply.
bool curl_reply_succeeded(std::string_view report);

}  // namespace mzq
