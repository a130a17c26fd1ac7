// Answers for someone at a command prompt (--help, --version). The program is
// a windows-subsystem program, so it gets no console of its own: its text
// goes to standard output where that leads somewhere (a pipe, a file,
// Wine's terminal), else to the console of the prompt that started it, and
// a program started from the desktop shows it in a message box instead.

#include <cstring>

#include "platform/win/console_text.h"
#include "platform/win32.h"

namespace {

bool leadsSomewhere(HANDLE h) {
  return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

bool writeAll(HANDLE h, const char* text) { return writeTextTo(h, text, std::strlen(text)); }

}  // namespace

void writeForCommandLine(const char* text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (leadsSomewhere(out) && writeAll(out, text)) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    const bool written = leadsSomewhere(console) && writeAll(console, text);
    if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
    FreeConsole();
    if (written) return;
  }
  MessageBoxA(nullptr, text, "Spirelle", MB_OK | MB_ICONINFORMATION);
}
