#pragma once

// Seams of the Win32 stand-in for tests: working dialogs and message boxes
// without a person, reading what a window shows, fake time, making things
// fail. Only non-Windows builds have them; what a shipped headless tool uses
// too is in platform/tool_seams.h, and the toolkit's own seams are in its
// layer (platform/qt/qt_testing.h).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tool_seams.h"
#include "platform/win32.h"

namespace standin {

struct RunningDialog;

// A dialog the program has opened (DialogBoxParamA), worked as a user would.
class DialogDriver {
 public:
  explicit DialogDriver(RunningDialog& dialog);
  std::string caption() const;
  // What the control with this id shows, and whether it is enabled.
  std::string text(int id) const;
  bool enabled(int id) const;
  // Replaces an edit field's text, as typing would; the program hears of it.
  void type(int id, const std::string& text);
  // Presses a button (IDCANCEL: also Escape); a disabled one does nothing.
  void press(int id);
  // Whether the program has ended the dialog.
  bool ended() const;

 private:
  RunningDialog& dialog_;
};

// Works every dialog instead of the toolkit; a dialog the handler leaves
// open is cancelled. Null shows dialogs again.
using DialogHandler = std::function<void(DialogDriver&)>;
void setDialogHandler(DialogHandler handler);
// The modeless dialogs open now (CreateDialogParamA), oldest first, to be
// worked between the program's looks at its messages (setIdleHandler).
std::vector<DialogDriver> openDialogs();

// A copy of pixels, 0xFFRRGGBB, row after row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool isNull() const { return pixels.empty(); }
  std::uint32_t pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool valid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool operator==(const Image&) const = default;
};

// Every message box asked for is recorded, whoever answers it
// (setMessageBoxHandler).
const std::vector<MessageBoxRecord>& messageBoxes();
void clearMessageBoxes();

// Runs in place of WaitMessage's wait while set (null: wait for the toolkit
// as the program does), so that a test can let time pass and bring input.
using WaitHandler = std::function<void()>;
void setWaitHandler(WaitHandler handler);
// Runs whenever PeekMessage finds nothing waiting, before it says so: where
// a program's loop then decides between a frame step and a wait. A message
// it posts is found by the next look.
using IdleHandler = std::function<void()>;
void setIdleHandler(IdleHandler handler);

// Runs each time waitForDisplayRefresh sees the display's refresh come (with
// fake time at once: the fake clock moves on to it), so that a test can count
// the pictures shown and bring input between them.
using RefreshHandler = std::function<void()>;
void setRefreshHandler(RefreshHandler handler);
// The next waitForDisplayRefresh starts the display's rhythm afresh.
void forgetRefreshes();

// What the program last put on the clipboard as text (CF_TEXT or
// CF_UNICODETEXT), as UTF-8.
std::string clipboardText();

// Answers GetSaveFileNameA instead of the toolkit's dialog while set: given
// the dialog's title and starting name, returns the path chosen, or empty
// for Cancel. Every request is counted.
using SaveFileHandler =
    std::function<std::string(const std::string& title, const std::string& name)>;
void setSaveFileHandler(SaveFileHandler handler);
int saveFileRequests();
// The file types, each a name and its pattern, that the last
// GetSaveFileNameA offered.
const std::vector<std::pair<std::string, std::string>>& lastSaveFileTypes();

// Answers GetOpenFileNameA the same way: given the dialog's title, returns
// the path chosen, or empty for Cancel.
using OpenFileHandler = std::function<std::string(const std::string& title)>;
void setOpenFileHandler(OpenFileHandler handler);

// Forgets every window, class and queued message, and the quit request, so
// that a test starts from a program that has not created anything yet.
void resetWindows();

// The next CreateCompatibleBitmap fails as if memory ran out.
void failNextBitmapAllocation();

// A copy of what a window's client area shows now (clientWidth x clientHeight);
// a null image for a window that does not exist.
Image clientImage(HWND window);

// The threads that resolve a bitmap's list beside the caller, started at
// its first use: one fewer than the processors the process may use then
// (GetProcessAffinityMask), at most 7.
int tileHelpers();

// The bytes of pixels that all surfaces (window clients and bitmaps) hold
// now, and the most they have held since the last resetSurfacePeak.
std::uint64_t surfaceBytes();
std::uint64_t peakSurfaceBytes();
void resetSurfacePeak();

// The resolution that GetDeviceCaps reports for LOGPIXELSX and LOGPIXELSY;
// 0, 0 asks the toolkit again (96 x 96 without a display).
void setDeviceResolution(int dpiX, int dpiY);

// Pens, brushes, bitmaps and device contexts made and not yet deleted or
// released: what a leak test compares.
int liveGdiObjects();

// Makes obtainableMemory() report `bytes`; 0 goes back to the system's own
// estimate.
void setObtainableMemory(std::uint64_t bytes);

// Where obtainableMemory() reads the program's control groups (its
// /proc/self/cgroup, and the folder the groups are mounted at); empty
// strings go back to the system's own.
void setControlGroupFiles(const std::string& groups, const std::string& root);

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
// Whether fake time is in use, and moving it on by `seconds` (both the
// counter and the clock), as a wait for that long would.
bool fakeTimeInUse();
void advanceFakeTime(double seconds);

// Lets the toolkit deliver what is waiting (input, paints), as the
// program's PeekMessage does.
void runPlatformEvents();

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
// The folder WinHelp takes for the program's own, where it looks for the help
// document (and in ../share/spirelle); empty: the executable's.
void setHelpDirectory(const std::string& directory);

}  // namespace standin
