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
// max_seconds and the whole run to max_seconds (at least 1); curl prints the
// HTTP status on standard output when it ends. The size is bounded by the
// caller, which makes the writing of path fail past its limit: curl then
// ends with a write error and path holds the reply's start. -q comes first:
// the player's curl settings file is not read, so that it can neither turn
// the certificate check off nor change what is written. The URL comes last,
// behind "--", so that it can never read as an option.
std::vector<std::string> curl_arguments(const std::string& program, const std::string& url,
                                        const std::string& path, int max_seconds);

// curl's exit status for a failed write: the file it wrote hit its limit.
constexpr int curl_write_error = 23;

// Whether curl's report on standard output (the HTTP status, "%{http_code}")
// names a 2xx reply; curl -f takes a redirect for success, which it is not.
bool curl_reply_succeeded(std::string_view report);

// Whether a curl run left news to keep in its file of size bytes: a 2xx
// reply with a body, whole (exit status 0), or cut at max_bytes by the
// limit on the file (curl_write_error with exactly max_bytes written): only
// the start of the news counts, so a long reply keeps it. A run that ended
// any other way (a timeout, a broken connection, a kill) keeps nothing.
bool curl_fetch_kept(int exit_status, std::string_view report, long long size,
                     std::size_t max_bytes);

}  // namespace mzq
