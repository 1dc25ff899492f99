// The news download's curl command, as an argument vector that the POSIX and
// Windows back ends start without a shell, and the reading of what curl
// reports back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mzq {

// program (curl, or curl.exe) fetching url into path: silent, failing on an
// HTTP error, https only, the address taken literally (--globoff: brackets and
// braces are no multi-URL patterns), the connect phase bounded to a part of
// max_seconds and the whole run to max_seconds (at least 1), a reply whose
// size is known to be over max_bytes refused; curl prints the HTTP status on
// standard output when it ends. -q comes first: the player's curl settings
// file is not read, so that it can neither turn the certificate check off nor
// change what is written. The URL comes last, behind "--", so that it can
// never read as an option.
std::vector<std::string> curl_arguments(const std::string& program, const std::string& url,
                                        const std::string& path, int max_seconds,
                                        std::size_t max_bytes);

// Whether curl's report on standard output (the HTTP status, "%{http_code}")
// names a 2xx reply; curl -f takes a redirect for success, which it is not.
bool curl_reply_succeeded(std::string_view report);

}  // namespace mzq
