#pragma once

#include "platform/win32.h"

// Puts every program-wide value back to its start-up state and forgets every
// window, so that each test starts from a program that has not run yet.
void resetProgram();

// Registers the class and creates and shows the main window, answering
// message boxes with OK.
HWND startProgram();

// Whether the menu item bears its check mark (leaves it as it was).
bool isChecked(HWND window, UINT id);

// Sends a menu command or a typed character to the window procedure.
void command(HWND window, UINT id);
void typeKey(HWND window, char key);
