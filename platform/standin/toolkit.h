#pragma once

// Between the stand-in's core and the toolkit that shows its windows.
//
// The core (platform/standin/) is the whole Win32 stand-in without any
// windowing system: window records, the message queue, scroll-bar state,
// menus, the resource script, GDI on its own pixel buffers, the clock. A
// toolkit layer (platform/qt/, or one for another windowing system) only
// shows what the core holds and feeds the user's input back to it. It
// implements `Toolkit` below, defines `standin::toolkit()` to return its one
// instance and `struct standin::ShownWindow` for what it keeps per window,
// and calls the `feed` functions at the end of this header. Every call comes
// on the program's one thread. A layer that cannot show anything (no
// display) answers as the headless layer does: windows stay in memory,
// message boxes go to stderr.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/standin/dialog_model.h"
#include "platform/standin/menu_model.h"
#include "platform/standin/window.h"

namespace standin {

// What the screen is like; a 0 leaves the core's default for that value.
struct ScreenMetrics {
  int width = 0;  // the whole screen, in pixels
  int height = 0;
  RECT workArea{0, 0, 0, 0};  // the part windows may take (no panels, docks)
  int dpiX = 0;               // logical resolution, dots per inch
  int dpiY = 0;
  int scrollBarExtent = 0;  // width of a vertical, height of a horizontal bar
  int menuBarHeight = 0;    // a one-line menu bar
  int captionHeight = 0;
};

enum class DocumentOpened { opened, noViewer, noDisplay };

// A font as the program selected it, in pixels: `pixelHeight` is the
// characters' height (the em), never less than 1.
struct FontRequest {
  int pixelHeight = 13;
  int weight = 400;
  bool italic = false;
  bool fixedPitch = false;
  std::string face;  // empty: the toolkit's usual face
};

struct FontMetrics {
  int ascent = 0;   // from the top of the cell down to the baseline
  int descent = 0;  // from the baseline down to the bottom of the cell
  int internalLeading = 0;
  int averageWidth = 0;
  int maxWidth = 0;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // A window meant for the screen is about to be made: connect to the
  // display now if there is one, so that what it reads of the screen is true.
  virtual void openDisplay() = 0;
  virtual ScreenMetrics screenMetrics() = 0;

  // ShowWindow: make the window's widgets on first use (window->shown), then
  // show, hide, maximise or minimise them (SW_ codes). A layer without a
  // display leaves window->shown null.
  virtual void showWindow(HWND window, int showMode) = 0;
  // The window is destroyed: take its widgets down (perhaps later, out of the
  // toolkit's own handlers) and set window->shown to null.
  virtual void forgetWindow(HWND window) = 0;
  // SetWindowPos, MoveWindow: the frame is to be at window->x, y and
  // window->width x height now (raised over the others with `raise`). A
  // window whose style has no caption (WS_CAPTION) then covers the screen:
  // the layer shows it full screen, and normally again once it has one. The
  // layer moves what it shows and answers through feed::frameMoved and
  // feed::clientResized; without a display the frame is simply there.
  virtual void placeFrame(HWND window, bool raise) {
    (void)window;
    (void)raise;
  }
  // The program drew into `area` of the client surface.
  virtual void clientChanged(HWND window, const RECT& area) = 0;
  // The range or position of a scroll bar (SB_HORZ, SB_VERT) changed.
  virtual void scrollBarChanged(HWND window, int bar) = 0;
  // A menu item's check mark changed (CheckMenuItem).
  virtual void menuItemChanged(const MenuItem& item) = 0;

  // Delivers what the windowing system has waiting (input, exposures),
  // without waiting; called by PeekMessage.
  virtual void processEvents() = 0;
  // Waits until the windowing system has something for the program, or
  // `milliseconds` have passed (negative: no limit); for WaitMessage.
  virtual void waitForEvents(int milliseconds) = 0;
  // Whether a modal loop of the user's (a menu open, a scroll bar's button
  // held or its thumb dragged) is running; PeekMessage holds the program's
  // loop until it ends, as Windows' tracking and menu loops do.
  virtual bool inModalLoop() = 0;
  // PeekMessage found nothing waiting, so the program goes on to its idle
  // work (a frame step). A toolkit whose own loop must have its turn first
  // (the browser's) waits here until then; true when input came meanwhile
  // and PeekMessage should look again. Others go straight on.
  virtual bool idle() { return false; }
  // Seconds from one refresh of the display to the next, for
  // waitForDisplayRefresh; 0 where idle() already waits for the display's
  // frames (the browser).
  virtual double refreshPeriod() { return 0.0; }

  // A modal message box with an OK button (MB_ICON... in `type`); returns
  // IDOK. Without a display: the caption and text on stderr.
  virtual int messageBox(HWND owner, const std::string& text, const std::string& caption,
                         UINT type) = 0;
  // Opens a document that exists (the help page) in the desktop's viewer,
  // without a shell.
  virtual DocumentOpened openDocument(HWND owner, const std::string& path) = 0;

  // The text the program put on the clipboard, for the desktop's clipboard.
  // A layer without one keeps it in the core only.
  virtual void clipboardChanged(const std::string& text) { (void)text; }
  // The lesson's address changed (platform/lesson_address.h); only a layer
  // that has an address keeps it.
  virtual void lessonAddressChanged(const std::string& query) { (void)query; }
  // The desktop's modal Save As dialog, starting from `name` (a file name or
  // a path); true with the path chosen, false when the user cancelled or
  // there is no dialog. `filters` are pairs of a name and its patterns
  // ("PNG picture", "*.png"); `filterIndex`, from 0, is the pair shown
  // first and on return the one chosen.
  virtual bool saveFileName(HWND owner, const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& filters,
                            int& filterIndex, const std::string& name, std::string& chosen) {
    (void)owner, (void)title, (void)filters, (void)filterIndex, (void)name, (void)chosen;
    return false;
  }
  // The platform's Open dialog (GetOpenFileNameA): true with the path of
  // an existing file chosen, false when the user cancelled or there is no
  // dialog. `filters` and `filterIndex` as for saveFileName.
  virtual bool openFileName(HWND owner, const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& filters,
                            int& filterIndex, std::string& chosen) {
    (void)owner, (void)title, (void)filters, (void)filterIndex, (void)chosen;
    return false;
  }
  // A modal dialog (DialogBoxParamA): show `dialog`'s controls and feed what
  // the user types and presses (feed::dialogText, feed::dialogCommand) until
  // the program has ended it (dialog.ended); then take it down. A layer that
  // cannot show it returns at once, and the dialog is cancelled.
  virtual void runDialog(HWND owner, RunningDialog& dialog) {
    (void)owner;
    (void)dialog;
  }
  // A modeless dialog (CreateDialogParamA): show it and feed the user's
  // presses while the program pumps its messages (processEvents), until
  // hideDialog takes it down. A layer that cannot show it leaves it in memory.
  virtual void showDialog(HWND owner, RunningDialog& dialog) {
    (void)owner;
    (void)dialog;
  }
  virtual void hideDialog(RunningDialog& dialog) { (void)dialog; }
  // Text in a font the toolkit has: its metrics, the width of a string
  // (UTF-8, as all the program's text) and the string's glyphs drawn
  // in one colour with the baseline's left end at x, baseline, only inside
  // `clip`. A layer without fonts answers false, and the core draws with a
  // small fixed font of its own.
  virtual bool fontMetrics(const FontRequest& font, FontMetrics& metrics) {
    (void)font, (void)metrics;
    return false;
  }
  virtual bool textWidth(const FontRequest& font, const std::string& text, int& width) {
    (void)font, (void)text, (void)width;
    return false;
  }
  virtual bool drawText(Surface& surface, const RECT& clip, int x, int baseline,
                        const FontRequest& font, const std::string& text, std::uint32_t pixel) {
    (void)surface, (void)clip, (void)x, (void)baseline, (void)font, (void)text, (void)pixel;
    return false;
  }
  // The program changed what the control at `index` shows (its text, its
  // enabled state or an edit field's length limit) while the dialog runs.
  virtual void dialogChanged(RunningDialog& dialog, int index) {
    (void)dialog;
    (void)index;
  }
};

// The toolkit layer linked into the program.
Toolkit& toolkit();

// --- what a toolkit feeds the core ------------------------------------------
namespace feed {

// A key went down or up (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP),
// with the characters it typed as UTF-8, for TranslateMessage to turn into
// WM_CHAR (one for each byte).
void key(HWND window, UINT message, WPARAM virtualKey, LPARAM flags, const std::string& typed);
// A mouse message in client coordinates (WM_LBUTTONDOWN ..., WM_MOUSEMOVE),
// `keys` the MK_ state.
void mouse(HWND window, UINT message, WPARAM keys, int x, int y);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the
// user), the pointer at screen position x, y.
void wheel(HWND window, int delta, WPARAM keys, int x, int y);
// The user chose a menu item.
void menuCommand(HWND window, UINT id);
// The user asks to close the window (its close box).
void closeRequest(HWND window);
// The client area now has this size (the user resized or maximised the
// window): the surface follows, the uncovered part is invalidated and the
// program gets WM_SIZE.
void clientResized(HWND window, int width, int height, bool maximized);
// The frame is now at x, y on the screen and this size (the user or the
// window manager moved it), as GetWindowRect answers.
void frameMoved(HWND window, int x, int y, int width, int height);
// The toolkit lost what it showed of `area` and needs it painted again.
void exposed(HWND window, const RECT& area);
// The user works a scroll bar: an SB_ request code, and for SB_THUMBTRACK
// and SB_THUMBPOSITION the thumb's position. Sent at once, as in Win32.
void scroll(HWND window, int bar, int code, int position);
// The user changed the text of the dialog's edit field at `index`: it is
// kept (up to the field's limit) and the program hears EN_CHANGE.
void dialogText(RunningDialog& dialog, int index, const std::string& text);
// The user pressed the button with this id (IDCANCEL also for Escape and
// the close box); a disabled button does nothing.
void dialogCommand(RunningDialog& dialog, int id);
// The user dropped these files (local paths) on the window: a window that
// takes files (DragAcceptFiles; window->acceptsFiles, which a layer reads
// to accept the drag) gets WM_DROPFILES posted; an empty list or a window that does
// not take files gets nothing.
void filesDropped(HWND window, const std::vector<std::string>& paths);

}  // namespace feed
}  // namespace standin
