#pragma once

// The lesson as an address: the query whose fields are the window
// program's options for what the window shows now (the options of the
// copied command that the window program takes, and whether it tumbles),
// every name and value percent-encoded, so that each character of a
// formula or a file name comes back as it was (a "+" as %2B, a blank as
// %20). Where the program is a web page its address is kept to it.

#include <string>

#include "platform/win32.h"

std::string lessonQuery(HWND window);

// Hands the query to the platform when it has changed (on the desktop the
// platform keeps nothing). The frame step calls it after a frame that the
// user's input asked for, and when tumbling starts or stops: the turns of
// the tumbling alone do not change the address.
void publishLesson(HWND window);

// A text as one field of an address: unreserved characters as they are,
// every other byte of its UTF-8 as %XX.
std::string addressEncoded(const std::string& text);
