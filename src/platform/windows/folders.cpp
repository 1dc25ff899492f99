// Folders on Windows, through the wide API so that any folder name works.
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

// Folder queries and changes for the platform layer, each converting the game's UTF-8 paths with
// widen and narrow so that the wide API sees every character. Operations that can fail return the
// system's message for the last error, and an empty string means success. make_folders walks a
// path from the top, creating each prefix that ends before a separator, then checks that the whole
// path is a folder.
std::string last_error() {
    return std::system_category().message(static_cast<int>(GetLastError()));
}

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

std::string current_folder() {
    // With size 0 the call returns the length including the terminating null, so the second call
    // fits; if the folder changed between the calls and grew, n >= size and "" is returned.
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring path(size, L'\0');
    DWORD n = GetCurrentDirectoryW(size, path.data());
    if (n == 0 || n >= size) return "";
    path.resize(n);
    return narrow(path);
}

std::string change_folder(const std::string& path) {
    return SetCurrentDirectoryW(widen(path).c_str()) ? "" : last_error();
}

std::string make_folders(const std::string& path) {
    // Each folder from the top down; only the last one's failure counts, so
    // that a drive or a share above it passes.
    const std::wstring wide = widen(path);
    // Example: "C:\a\b" (size 6) tries "C:" at end 2, "C:\a" at end 4, then "C:\a\b" at end 6; end
    // starts at 1, so a lone leading separator is never tried.
    for (std::size_t end = 1; end <= wide.size(); ++end) {
        if (end < wide.size() && !is_separator(wide[end])) continue;
        const std::wstring folder = wide.substr(0, end);
        if (!CreateDirectoryW(folder.c_str(), nullptr) && end == wide.size() &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            return last_error();
        }
    }
    // ERROR_ALREADY_EXISTS is also reported when a file holds the name, so this check catches a
    // file where the folder should be.
    return is_folder(path) ? "" : "not a folder";
}

std::string check_writable(const std::string& folder) {
    const std::wstring probe = widen(folder + "\\.write-check");
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_error();
    const bool closed = CloseHandle(file);
    DeleteFileW(probe.c_str());
    return closed ? "" : "a test write failed";
}

bool is_folder(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool path_exists(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_absolute_path(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string native_path(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

}  // namespace mzq
