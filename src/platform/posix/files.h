// File helpers of the POSIX back end that the download shares with saves.
#pragma once

#include <string>

namespace mzq::posix {

// Creates a new file beside path, named path + "." + six random letters
// and digits, with O_CREAT|O_EXCL|O_NOFOLLOW: never an existing file, and
// never through a link planted there. Mode 0644 less the umask. Returns its
// descriptor (write-only, close-on-exec) and sets name, or returns -1.
int create_unique_file(const std::string& path, std::string& name);

}  // namespace mzq::posix
