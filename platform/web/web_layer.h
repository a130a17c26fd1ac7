#pragma once

// What the parts of the browser's layer share: the picture kept for the
// shown window, the page's one window, and the pieces of the Toolkit each
// part implements (as the Qt layer's parts share qt_layer.h). Only the
// browser's layer includes this.
//
// The page (page/ui/, joined into spirelle-ui.js) shows the core's window as
// a caption line, an HTML menu bar, a canvas and two scroll bars, and queues
// what the user does. Each part here talks to its own part of the page:
//
//   canvas.cpp       the caption, the client area on the canvas, the screen;
//                    a second window beside the first
//   fonts.cpp        text in the browser's fonts
//   menus.cpp        the menu bar and its check marks
//   scroll_bars.cpp  the two scroll bars
//   input.cpp        the page's queue of keys, buttons, commands, sizes
//   dialogs.cpp      message boxes, the program's dialogs, help, clipboard
//   files.cpp        Save As: a name asked for, the file handed over
//   loop.cpp         the display's frames and the program loop's waits
//   toolkit.cpp      the Toolkit made of these parts
//
// The program's loop never returns to the browser by itself. Under Asyncify
// the calls that wait (for the next display frame, for input, for a message
// box or a dialog to be closed) unwind the program's stack into the browser
// and rewind it when the promise settles: the loop goes on where it stopped,
// as on Windows.

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/standin/toolkit.h"

namespace standin {

struct ShownWindow {
  // The client area as the canvas takes it (bytes R, G, B, A).
  std::vector<std::uint32_t> rgba;
  int width = 0;
  int height = 0;
  // Rows drawn into since the page last showed them.
  int dirtyTop = INT_MAX;
  int dirtyBottom = 0;
};

namespace page {

// --- text for the page (text.cpp)
// The program's text (UTF-8) as the page's strings take it: a byte that is
// not UTF-8 becomes U+FFFD.
std::string utf8(const std::string& text);
// text as a JSON string, quotes included, appended to out.
void appendJsonString(std::string& out, const std::string& text);

// --- the window and its canvas (canvas.cpp)
// The program's one top-level window that the page took (it may have been
// destroyed since: check isLiveWindow), and the same while it is live and
// shown, or null.
HWND pageWindow();
HWND shownWindow();
// A second top-level window the page shows beside the first (or below it on
// a narrow screen), while it is live; null when there is none.
HWND secondWindow();
ScreenMetrics screenMetrics();
void showWindow(HWND window, int showMode);
void forgetWindow(HWND window);
void clientChanged(HWND window, const RECT& area);
// SetWindowPos on the page's window: full screen or not, by its style.
void placeFrame(HWND window);
// Shows what was drawn since the last time (nothing when no window shows).
void presentShown();

// --- text in the browser's fonts (fonts.cpp)
bool fontMetrics(const FontRequest& font, FontMetrics& metrics);
bool textWidth(const FontRequest& font, const std::string& text, int& width);
bool drawText(Surface& surface, const RECT& clip, int x, int baseline, const FontRequest& font,
              const std::string& text, std::uint32_t pixel);

// --- the menu bar (menus.cpp)
void showMenuBar(HWND window);
void showMenuMark(const MenuItem& item);

// --- the scroll bars (scroll_bars.cpp)
void showScrollBar(HWND window, int bar);

// --- input (input.cpp)
// Hands every input event the page has queued to the core; true when there
// was one.
bool deliverWaiting();
// Whether input was handed to the core since the last call: the program
// must then look at its state again before it may sleep.
bool takeDelivered();

// --- dialogs (dialogs.cpp)
int messageBox(const std::string& text, const std::string& caption, UINT type);
void runDialog(RunningDialog& dialog);
void dialogChanged(RunningDialog& dialog, int index);
// A modeless dialog, shown until the program destroys it; what the user
// did in it reaches the core as the program pumps its messages
// (deliverDialogEvents, from processEvents).
void showDialog(RunningDialog& dialog);
void hideDialog(RunningDialog& dialog);
void deliverDialogEvents();
DocumentOpened openHelp(const std::string& path);
void copyText(const std::string& text);
// The lesson's query into the page's address (history.replaceState).
void showAddress(const std::string& query);

// --- Save As (files.cpp)
// The page's Open box: the path in the page's memory of the file the user
// picked (its patterns, "*.csv", say what to offer); false when cancelled.
bool openFileName(const std::string& title, const std::vector<std::string>& patterns,
                  std::string& chosen);
// `types` are the Save As dialog's file types by name, `type` the one
// chosen (0 the first), in and out.
bool saveFileName(const std::string& title, const std::vector<std::string>& types, int& type,
                  const std::string& name, std::string& chosen);
// Gives the browser the file that Save As named, once the program wrote it.
void handOverDownload();

// --- the loop (loop.cpp)
// True after web::letBrowserRunLoop(): then nothing in the layer may wait.
bool browserRunsLoop();
void letBrowserRunLoop();
void processEvents();
void waitForEvents(int milliseconds);
bool inModalLoop();
bool idle();

}  // namespace page
}  // namespace standin
