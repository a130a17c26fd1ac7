#pragma once

// What the parts of the Qt layer share: the widgets kept for a shown window,
// the Qt application, and the pieces of the Toolkit each part implements.
// Only the Qt layer includes this.

#include <QPointer>

#include "platform/standin/toolkit.h"

class QAction;
class QApplication;
class QMenuBar;
class QScrollBar;
class QWidget;

namespace standin {

struct ShownWindow {
  QPointer<QWidget> frame;   // the top-level window: caption, menu bar, scroll bars
  QPointer<QWidget> client;  // the client area showing the window's surface
  QPointer<QScrollBar> scrollBars[2];
};

namespace qt {

// The Qt application the widgets need: the one that exists, or, with
// `create`, a new one when a display can be had. Null when there is none.
QApplication* application(bool create);
// Lets Qt process its pending events, when there is a Qt application.
void pumpEvents();
void waitForEvents(int milliseconds);
// Seconds between two refreshes of the primary screen.
double refreshPeriod();

// Counts the Qt event handlers that are calling into the program, so that
// nothing deletes widgets under them.
struct InsideQtHandler {
  InsideQtHandler();
  ~InsideQtHandler();
  InsideQtHandler(const InsideQtHandler&) = delete;
  InsideQtHandler& operator=(const InsideQtHandler&) = delete;
  static int depth();
};

// Whether one of the user's modal loops runs: a menu open, a scroll bar's
// button held.
bool menuOpen();
bool scrollBarHeld();

ScreenMetrics screenMetrics();

// The widgets of a window: made by ShowWindow, taken down (later, out of
// Qt's event handlers) by DestroyWindow.
void showWidgets(HWND window, int showMode);
void forgetWidgets(HWND window);
void placeFrame(HWND window, bool raise);
void fitClientWidget(HWND window, const RECT& area);

// The menu bar for a window's menu, its actions choosing menu commands.
QMenuBar* createMenuBar(HWND window, QWidget* parent);
void showMenuMark(const MenuItem& item);
QAction* actionOf(const MenuItem& item);

// Connects a window's scroll bar widget to its scroll state.
void attachScrollBar(HWND window, int bar, QScrollBar* widget);
void showScrollState(HWND window, int bar);

int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
DocumentOpened openDocument(HWND owner, const std::string& path);
bool askSaveFileName(HWND owner, const std::string& title,
                     const std::vector<std::pair<std::string, std::string>>& filters,
                     int& filterIndex, const std::string& name, std::string& chosen);
bool askOpenFileName(HWND owner, const std::string& title,
                     const std::vector<std::pair<std::string, std::string>>& filters,
                     int& filterIndex, std::string& chosen);
void setClipboardText(const std::string& text);

// Text in Qt's fonts (false without a Qt application: the core's font then).
bool fontMetrics(const FontRequest& request, FontMetrics& metrics);
bool textWidth(const FontRequest& request, const std::string& text, int& width);
bool drawText(Surface& surface, const RECT& clip, int x, int baseline, const FontRequest& request,
              const std::string& text, std::uint32_t pixel);

// A modal dialog of the program's, shown until the program ends it.
void runDialog(HWND owner, RunningDialog& dialog);
void dialogChanged(RunningDialog& dialog, int index);
// A modeless one, shown until the program destroys it.
void showDialog(HWND owner, RunningDialog& dialog);
void hideDialog(RunningDialog& dialog);

}  // namespace qt
}  // namespace standin
