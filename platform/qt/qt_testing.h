#pragma once

// Seams of the Qt layer for tests: its widgets and what the user does to them.

#include "platform/win32.h"

class QAction;
class QWidget;

namespace standin {

// The Qt widgets of a shown window: the top-level frame (caption, menu bar,
// scroll bars) and its client area; null for a window never shown.
QWidget* windowWidget(HWND window);
QWidget* clientWidget(HWND window);

// The Qt action that shows a menu item of a shown window; null when none.
QAction* menuAction(HWND window, UINT id);

// Chooses a menu item of a shown window as the user would, through its Qt
// action; false when the window shows no enabled item with that id.
bool triggerMenuItem(HWND window, UINT id);

// Opens the menu bar for the keyboard, as F10 does.
void enterMenuBar(HWND window);

// What the user does to a shown window's frame: maximises or minimises it
// (SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED), or gives it a normal size of
// width x height. False for a window never shown. Qt delivers the outcome
// at the next runPlatformEvents.
bool showFrame(HWND window, int showMode);
bool resizeFrame(HWND window, int width, int height);
// The frame's size set past what it asks for, as by a window manager that
// ignores its largest size (or with none, where any client may resize it).
bool forceFrameSize(HWND window, int width, int height);

}  // namespace standin
