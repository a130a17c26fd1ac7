#pragma once

// What the stand-in's USER, GDI and KERNEL parts share about windows. Only the
// stand-in includes this; the program sees handles as opaque.

#include <QImage>
#include <string>

#include "platform/qt/win32_api.h"

class QApplication;
class QMenuBar;
class QScrollBar;
class QWidget;

namespace standin {

struct ScrollBarState {
  int minPos = 0;
  int maxPos = 100;
  int pos = 0;
};

}  // namespace standin

struct HWND__ {
  std::string className;
  std::string caption;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  UINT classStyle = 0;
  HBRUSH background = nullptr;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;

  // Where the window goes on the screen and how big it is, frame included
  // (as CreateWindow gives it; the default is worked out there).
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool defaultPlace = false;

  // The client area and its surface: what window DCs draw into and what the
  // Qt widget shows. RGB32, always clientWidth x clientHeight.
  int clientWidth = 0;
  int clientHeight = 0;
  QImage client;

  // The update region, kept as its bounding rectangle.
  bool hasInvalid = false;
  bool eraseBackground = false;
  RECT invalid{0, 0, 0, 0};

  standin::ScrollBarState scroll[2];

  bool created = false;    // WM_CREATE has returned
  bool destroyed = false;  // DestroyWindow has run; the handle stays allocated
  bool visible = false;
  // An overlapped window learns its size when first shown, as in Win32.
  bool needSize = false;

  // The Qt widget that shows the window, made when the window is first shown;
  // null for a window that exists only in memory.
  QWidget* widget = nullptr;
  QWidget* clientWidget = nullptr;
  QScrollBar* scrollBars[2] = {nullptr, nullptr};
};

namespace standin {

// Whether a handle is a window that exists and is not destroyed.
bool isLiveWindow(HWND window);
// The part of the screen that windows may take (without panels and docks).
RECT availableScreenArea();

// Sets the client size of a window and its surface (keeping the old pixels
// where they overlap); does not send WM_SIZE.
void setClientSurfaceSize(HWND window, int width, int height);
// Adds a rectangle (or, for null, the whole client area) to the update region.
void invalidate(HWND window, const RECT* rect, bool erase);
// Something was drawn into the client surface: the widget must show it.
void clientSurfaceChanged(HWND window, const RECT& area);
// Lets Qt process its pending events, when there is a Qt application.
void pumpPlatformEvents();

// The Qt application the widgets need: the one that exists, or, with
// `create`, a new one when a display can be had. Null when there is none.
QApplication* application(bool create);

// Posts a key message together with the characters that its key typed, for
// TranslateMessage.
void postKeyMessage(HWND window, UINT message, WPARAM key, LPARAM flags, const std::string& chars);

// The widget that shows a window: made by ShowWindow, taken down (later, out
// of Qt's event handlers) by DestroyWindow.
void createWindowWidget(HWND window);
void destroyWindowWidget(HWND window);
// The menu bar for a window's menu, its actions posting WM_COMMAND.
QMenuBar* createMenuBar(HWND window, QWidget* parent);
// Connects a window's scroll bar widget to its scroll state.
void attachScrollBar(HWND window, int bar, QScrollBar* widget);
void showScrollState(HWND window, int bar);

// Counts the Qt event handlers that are calling into the program, so that
// nothing deletes widgets under them.
struct InsideQtHandler {
  InsideQtHandler();
  ~InsideQtHandler();
  InsideQtHandler(const InsideQtHandler&) = delete;
  InsideQtHandler& operator=(const InsideQtHandler&) = delete;
  static int depth();
};

}  // namespace standin
