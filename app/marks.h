#pragma once

#include "platform/win32.h"

// The main window's own message that draws every check mark of its menu
// from the state (showCommandMarks, app/commands.h). A command's marks are
// drawn after it runs; what changes the state outside a command (a build
// stopped, the growth at its end, the graphs' window closed) sends this to
// the main window instead of setting a mark of its own.
constexpr UINT WM_SHOW_MARKS = WM_APP + 1;

// A key pressed in the graphs' window (WM_KEYDOWN's wParam and lParam),
// handed to the main window: 1 where it ran a command there, else 0.
constexpr UINT WM_KEY_FROM_GRAPHS = WM_APP + 2;

inline void showMarksOf(HWND mainWindow) {
  if (mainWindow) SendMessageA(mainWindow, WM_SHOW_MARKS, 0, 0);
}
