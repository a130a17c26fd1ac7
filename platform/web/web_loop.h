#pragma once

// How the program's loop meets the browser's. By default the loop is the
// program's own (WinMain's) and waits, through Asyncify, for each display
// frame and for a message box to close. After letBrowserRunLoop() the browser
// calls one pass of a loop per display frame instead and nothing may wait: a
// message box then returns at once and only holds the frame steps until it
// is closed. The second way exists to measure the first against.
namespace web {

void letBrowserRunLoop();

}  // namespace web
