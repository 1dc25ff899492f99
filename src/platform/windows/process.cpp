// The process's own services on Windows: the wide command line, the user's
// language, messages outside the game's screens, and keeping a console window that was opened
// for the game until its last message has been read.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/console_text.h"
#include "platform/windows/wide.h"

namespace mzq {

// The C runtime's argv holds the arguments in the ANSI code page, which
// turns the characters it lacks into '?'; the wide command line has them all.
std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(narrow(wide[i]));
    LocalFree(wide);
    return args;
}

// The user interface language's name, as LCIDToLocaleName gives it ("zh-CN").
std::string system_language() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
    return narrow(name);
}

std::string variable_reference(std::string_view name) {
    return "%" + std::string(name) + "%";
}

void print_message(std::string_view utf8, bool to_error) {
    HANDLE h = GetStdHandle(to_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    write_text(h, is_console(h), utf8);
}

// Arguments, folders and variables come through the wide API as UTF-8.
std::string system_text(std::string_view bytes) {
    return std::string(bytes);
}

// A console opened for the game alone lists one process; one opened by cmd,
// PowerShell or a terminal lists the shell as well.
void keep_window_open(std::string_view prompt) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!is_console(in) || !is_console(out)) return;
    DWORD processes[4];
    if (GetConsoleProcessList(processes, 4) != 1) return;
    // Keys pressed before the prompt shows do not close the window unread.
    FlushConsoleInputBuffer(in);
    write_text(out, true, prompt);
    for (;;) {
        INPUT_RECORD rec;
        DWORD n = 0;
        if (!ReadConsoleInputW(in, &rec, 1, &n)) return;
        if (n == 0 || rec.EventType != KEY_EVENT || !rec.Event.KeyEvent.bKeyDown) continue;
        WORD vk = rec.Event.KeyEvent.wVirtualKeyCode;
        if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) return;
    }
}

}  // namespace mzq
