// File helpers of the Windows back end that the download shares with saves.
#pragma once

#include <windows.h>

#include <string>

namespace mzq {

// Creates a new file beside path, named path + "." + six random letters and
// digits (CREATE_NEW: never an existing file or link). Returns its handle,
// open for writing, and sets name; INVALID_HANDLE_VALUE on failure.
HANDLE create_unique_file(const std::wstring& path, std::wstring& name);

}  // namespace mzq
