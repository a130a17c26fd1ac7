#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

// Makes a fresh program current (the one before released) and forgets every
// window, so that each test starts from a program that has not run yet.
// Message boxes are answered with OK and dialogs cancelled.
void resetProgram();

// The frame step's timer lives for the whole process: installs, once, a fake
// clock that is never turned back and reads a second later at every reading,
// so that every step is capped at 0.1 s and no test waits.
void useOneSecondFakeClock();

// Registers the class and creates and shows the main window, answering
// message boxes with OK.
HWND startProgram();

// Whether the menu item bears its check mark (leaves it as it was).
bool isChecked(HWND window, UINT id);

// Sends a menu command or a typed character to the window procedure.
void command(HWND window, UINT id);
void typeKey(HWND window, char key);

// Every command item of the window's menu with its text, in menu order.
std::vector<std::pair<UINT, std::string>> menuItemTexts(HWND window);
