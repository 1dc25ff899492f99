// File helpers of the Windows back end that the download shares with saves.
#pragma once

#include <windows.h>

#include <string>

namespace mzq {

// Creates a new file beside path, named path + "." + six random letters and
// digits (CREATE_NEW: never an existing file or link). Returns its handle,
// open for writing and shared for deletion only (the writer renames or
// removes it while it holds it), and sets name; INVALID_HANDLE_VALUE on
// failure. While the handle is open the file counts as live.
HANDLE create_unique_file(const std::wstring& path, std::wstring& name);

// Removes the temporary files of path (named as create_unique_file names
// them) that no process holds open: those that a game killed while it saved
// or fetched left behind. A file a live writer holds is never touched.
void remove_stale_temp_files(const std::wstring& path);

}  // namespace mzq
