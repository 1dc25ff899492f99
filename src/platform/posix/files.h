// File helpers of the POSIX back end that the download shares with saves.
#pragma once

#include <string>

namespace mzq::posix {

// Creates a new file beside path, named path + "." + six random letters
// and digits, with O_CREAT|O_EXCL|O_NOFOLLOW: never an existing file, and
// never through a link planted there. Mode 0644 less the umask. Returns its
// descriptor (write-only, close-on-exec), which holds an exclusive flock on
// the file until it is closed: the writer keeps it open until the file is
// renamed or removed. Sets name; returns -1 on failure.
int create_unique_file(const std::string& path, std::string& name);

// Removes the temporary files of path (named as create_unique_file names
// them) that no writer holds: those that a game killed while it saved or
// fetched left behind. A file that a live writer holds is never touched.
void remove_stale_temp_files(const std::string& path);

}  // namespace mzq::posix
