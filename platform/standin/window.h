#pragma once

// The stand-in's window record, what its USER and GDI parts share about a
// window, and what a toolkit layer reads to show it. The program sees
// handles as opaque.

#include <memory>
#include <string>
#include <vector>

#include "platform/standin/surface.h"
#include "platform/standin/win32_api.h"

namespace standin {

struct ScrollBarState {
  int minPos = 0;
  int maxPos = 100;
  int pos = 0;
};

// What a toolkit layer keeps for a window it shows (its widgets); each
// layer defines it for itself.
struct ShownWindow;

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
  // toolkit shows. The surface is at least 1 x 1 and, unless memory ran
  // out, clientWidth x clientHeight.
  int clientWidth = 0;
  int clientHeight = 0;
  standin::Surface client;

  // The update region, kept as its bounding rectangle.
  bool hasInvalid = false;
  bool eraseBackground = false;
  RECT invalid{0, 0, 0, 0};

  standin::ScrollBarState scroll[2];

  bool created = false;    // WM_CREATE has returned
  bool destroyed = false;  // DestroyWindow has run; the handle stays allocated
  bool visible = false;
  bool maximized = false;
  // An overlapped window learns its size when first shown, as in Win32.
  bool needSize = false;
  // DragAcceptFiles: the window takes files dropped on it.
  bool acceptsFiles = false;

  // The toolkit's widgets for the window, made when it is first shown; null
  // for a window that exists only in memory.
  standin::ShownWindow* shown = nullptr;
};

namespace standin {

// Every window made since the start (or the last resetWindows). Windows are
// never freed while the program runs, so a stale handle stays safe to look
// at; destroyed ones are only marked.
std::vector<std::unique_ptr<HWND__>>& allWindows();
// Whether a handle is a window that exists and is not destroyed.
bool isLiveWindow(HWND window);
// The part of the screen that windows may take (without panels and docks).
RECT availableScreenArea();
// GetDeviceCaps' LOGPIXELSX (horizontal) or LOGPIXELSY.
int deviceResolution(bool horizontal);

// Sets the client size of a window and its surface (keeping the old pixels
// where they overlap); does not send WM_SIZE.
void setClientSurfaceSize(HWND window, int width, int height);
// Adds a rectangle (or, for null, the whole client area) to the update region.
void invalidate(HWND window, const RECT* rect, bool erase);
// Something was drawn into the client surface: the toolkit must show it.
void clientSurfaceChanged(HWND window, const RECT& area);

}  // namespace standin
