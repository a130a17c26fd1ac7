#pragma once

// A Windows console shows the bytes WriteFile gives it in its output code
// page (437, 850, 1252...), not as UTF-8, and changing that code page would
// outlive the program in the user's console. So text for a console goes to
// it as UTF-16, with WriteConsoleW; any other handle gets the UTF-8 bytes.

#include <cstddef>

#include "platform/win32.h"

// True when `h` is a console's screen buffer.
bool isConsole(HANDLE h);

// Writes `length` bytes of UTF-8 `text` whole to `h`, a console or not.
bool writeTextTo(HANDLE h, const char* text, std::size_t length);
