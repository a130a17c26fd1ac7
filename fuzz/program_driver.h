#pragma once

// The whole program run headless on the stand-in, one input at a time: the
// real window procedure and frame step, with the message loop taken apart so
// that a test or a fuzz target decides when the next frame step runs.

#include <functional>

#include "platform/testing.h"
#include "platform/win32.h"

namespace driver {

using MessageObserver = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

struct StartOptions {
  int screenWidth = 640;
  int screenHeight = 480;
  bool failBitmap = false;  // the Canvas's off-screen bitmap cannot be made
  // Sees every message the window procedure gets, before it does, until
  // finish().
  MessageObserver observer;
  // Answers message boxes instead of OK.
  standin::MessageBoxHandler messageBoxHandler;
};

// A fresh program (the one before released), every window, box
// record and pending failure forgotten, message boxes answered with OK,
// help requests kept from launching anything, and a fake clock that lets
// every frame step pass without waiting.
void resetProgram();

// resetProgram, then what WinMain does before its loop: register the class,
// create and show the main window.
HWND start(const StartOptions& options = {});

// Dispatches every waiting message (and the paint message an empty queue
// makes) as the loop would, stopping at the quit message.
void dispatchWaiting();
// One idle pass of the loop: dispatchWaiting, then a frame step unless the
// program has ended.
void frame(HWND window);
// The close box: WM_CLOSE, then the loop until the program ends (at most a
// few passes). Returns the exit code, or -1 when the program did not end.
int close(HWND window);

// Whether the loop has taken the quit message, and its code.
bool ended();
int exitCode();

// Releases what an ended program still holds (the Ribbon, the Ladder, a
// Canvas left after a failed creation) and forgets its windows.
void finish();

}  // namespace driver
