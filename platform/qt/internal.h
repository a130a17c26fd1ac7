#pragma once

// What the stand-in's USER, GDI and KERNEL parts share about windows. Only the
// stand-in includes this; the program sees handles as opaque.

#include <QImage>
#include <string>

#include "platform/qt/win32_api.h"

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

  // The Qt widget that shows the window, made when the window is first shown;
  // null for a window that exists only in memory.
  QWidget* widget = nullptr;
};

namespace standin {

// Sets the client size of a window and its surface (keeping the old pixels
// where they overlap); does not send WM_SIZE.
void setClientSurfaceSize(HWND window, int width, int height);
// Adds a rectangle (or, for null, the whole client area) to the update region.
void invalidate(HWND window, const RECT* rect, bool erase);
// Something was drawn into the client surface: the widget must show it.
void clientSurfaceChanged(HWND window, const RECT& area);
// Lets Qt process its pending events, when there is a Qt application.
void pumpPlatformEvents();

}  // namespace standin
