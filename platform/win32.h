#pragma once

// The one header through which the program reaches its platform. On Windows
// it is the real Win32 API; elsewhere it is our own stand-in for the part of
// Win32 the program calls (platform/standin/, shown by a toolkit layer).
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The common dialogs (Save As), which the lean header leaves out.
#include <commdlg.h>
// Files dropped on a window (DragAcceptFiles, DragQueryFile).
#include <shellapi.h>
#else
#include "platform/standin/win32_api.h"
#endif

#include <cstdint>

// Elapsed real time in whole milliseconds since the program started. On
// Windows this is the C library's clock(), which counts real time there; the
// stand-in measures real time too (clock() elsewhere counts processor time).
std::uint32_t millisecondClock();

// Sleeps for about `seconds`, a fraction of a millisecond, as accurately as
// the system can: on Windows with a high-resolution waitable timer where
// there is one. Returns at once where there is nothing that fine.
void sleepBriefly(double seconds);
// How late sleepBriefly may return, in seconds, as measured on this machine
// the first time it is asked: a millisecond or more where no sleep that short
// is accurate, and a wait should only spin.
double shortSleepMargin();

// Waits for the display's next refresh, the moment the screen can next show
// a new picture, so that a loop that draws continuously draws once for each
// picture shown. Returns true when the refresh has come, false as soon as a
// message for the program comes first; the refresh to wait for stays the
// same until it has come. The refreshes follow one another at the display's
// period (on Windows the compositor's frames where there is one, else a
// timer at the display's rate); where the platform's own loop already waits
// for them (the browser) it returns true at once.
bool waitForDisplayRefresh();

// Runs job(context, i) for every i in [0, count), on the threads the platform
// draws with as well as this one where there are any, in any order and at
// the same time; returns when every one has. How many threads there are:
// drawingThreads(), 1 where the calls run one after another here.
void runOnDrawingThreads(int count, void (*job)(void* context, int item), void* context);
int drawingThreads();

// Draws `count` four-sided polygons into `dc` in order, as Polygon would
// with a brush of fills[k] for polygon k (points[4k] to points[4k + 3]) and a
// solid pen one pixel wide of *outline, or of fills[k] where outline is null.
// The DC's own pen and brush are left as they were. On Windows it is those
// calls; the stand-in keeps the whole batch at once.
void drawQuadrilaterals(HDC dc, const POINT* points, const COLORREF* fills, int count,
                        const COLORREF* outline);

// How many bytes of memory the program could still obtain, as the system
// estimates it now: on Windows the commit charge still available, elsewhere
// the kernel's estimate of available memory. Linux grants requests it cannot
// back and ends the process later, so a request larger than this is refused
// up front instead.
std::uint64_t obtainableMemory();

// Help > Contents: the system's help viewer with `helpFile` where that file
// lies beside the program. Otherwise the program's help page, named after it
// ("spirelle.HLP": "spirelle-help.html"), opens in the desktop's browser;
// where the page is missing or nothing opens it, a message box says so.
void openHelpContents(HWND owner, const char* helpFile);

// Writes `text` for the person who started the program from a command line
// (the answer to --help or --version): on standard output, or where a
// windows program has none, to the console it was started from, or failing
// that in a message box.
void writeForCommandLine(const char* text);
