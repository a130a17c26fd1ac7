#pragma once

// Seams of the Win32 stand-in for tests and headless tools: answering message
// boxes without a person, reading what a window shows, making things fail.
// Only non-Windows builds have them.

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

class QWidget;

namespace standin {

struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Answers every MessageBoxA instead of a dialog; null restores the dialog.
// Every box asked for is recorded, whoever answers it.
using MessageBoxHandler = std::function<int(const MessageBoxRecord&)>;
void setMessageBoxHandler(MessageBoxHandler handler);
const std::vector<MessageBoxRecord>& messageBoxes();
void clearMessageBoxes();

// Forgets every window, class and queued message, and the quit request, so
// that a test starts from a program that has not created anything yet.
void resetWindows();

// The next CreateCompatibleBitmap fails as if memory ran out.
void failNextBitmapAllocation();

// A copy of what a window's client area shows now (clientWidth x clientHeight,
// RGB32); a null image for a window that does not exist.
QImage clientImage(HWND window);

// The screen size that GetSystemMetrics reports; 0, 0 asks Qt again (or, with
// no Qt application, 1920 x 1080).
void setScreenSize(int width, int height);

// The resolution that GetDeviceCaps reports for LOGPIXELSX and LOGPIXELSY;
// 0, 0 asks the screen again (96 x 96 without a Qt application).
void setDeviceResolution(int dpiX, int dpiY);

// Pens, brushes, bitmaps and device contexts made and not yet deleted or
// released: what a leak test compares.
int liveGdiObjects();

// Makes obtainableMemory() report `bytes`; 0 goes back to the system's own
// estimate.
void setObtainableMemory(std::uint64_t bytes);

// Fake time, so that whatever measures time is tested exactly and without
// sleeping. While it is in use, QueryPerformanceFrequency reports `frequency`
// (or fails, when hasCounter is false), and every read of
// QueryPerformanceCounter or millisecondClock returns the current value and
// then advances it by its step. A busy wait on a step of 0 never ends.
// Brief sleeps advance both by the time slept.
struct FakeTime {
  bool hasCounter = true;
  LONGLONG frequency = 1000000;  // counts per second
  LONGLONG counter = 0;          // the next counter reading
  LONGLONG counterStep = 1;
  std::uint32_t clock = 0;  // the next millisecond clock reading
  std::uint32_t clockStep = 1;
  int counterReads = 0;
  int clockReads = 0;
  // What shortSleepMargin reports (by default no sleep is fine enough), and
  // the sleeps asked for: each moves the counter and the clock on by its
  // length instead of waiting.
  double sleepMargin = 1.0;
  int sleeps = 0;
  double slept = 0.0;
};
void useFakeTime(const FakeTime& start);
// The fake time in use: move it between calls, or count the reads.
FakeTime& fakeTime();
// Back to the real counter and clock.
void useRealTime();

// Lets Qt deliver what is waiting (input, paints, deferred deletes), as the
// program's PeekMessage does.
void runPlatformEvents();

// The Qt widgets of a shown window: the top-level frame (caption, menu bar,
// scroll bars) and its client area; null for a window never shown.
QWidget* windowWidget(HWND window);
QWidget* clientWidget(HWND window);

// Chooses a menu item of a shown window as the user would, through its Qt
// action; false when the window shows no enabled item with that id.
bool triggerMenuItem(HWND window, UINT id);

// Opens the menu bar for the keyboard, as F10 does.
void enterMenuBar(HWND window);

// Help requests that found the help document, with its file URL. A handler
// answers them instead of the desktop's viewer; null restores the viewer.
struct HelpRequest {
  HWND owner;
  std::string url;
};
using HelpHandler = std::function<bool(const std::string& url)>;
void setHelpHandler(HelpHandler handler);
const std::vector<HelpRequest>& helpRequests();
void clearHelpRequests();
// Where WinHelp looks for the help document; empty: beside the executable.
void setHelpDirectory(const std::string& directory);

}  // namespace standin
