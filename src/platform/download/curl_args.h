// The news download's curl command, as an argument vector that the POSIX and
// Windows back ends start without a shell.
#pragma once

#include <string>
#include <vector>

namespace mzq {

// program (curl, or curl.exe) fetching url into path: silent, failing on an
// HTTP error, https only, the address taken literally (--globoff: brackets and
// braces are no multi-URL patterns), the connect phase bounded to a part of
// max_seconds and the whole run to max_seconds (at least 1). The URL comes
// last, behind "--", so that it can never read as an option.
std::vector<std::string> curl_arguments(const std::string& program, const std::string& url,
                                        const std::string& path, int max_seconds);

}  // namespace mzq
