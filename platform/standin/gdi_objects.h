#pragma once

// The stand-in's GDI records. Every handle type starts with the same header,
// so an HGDIOBJ (void*) can be told apart by its kind before it is used.
// Records are pooled and never freed while the program runs: a handle that
// was deleted stays safe to look at and is refused by every call.

#include "platform/standin/display_list.h"
#include "platform/standin/surface.h"
#include "platform/standin/win32_api.h"

namespace standin {

enum class GdiKind : unsigned char { pen, brush, bitmap, dc };

struct GdiHeader {
  GdiKind kind;
  bool live = false;
  bool stock = false;
  int selections = 0;  // how many device contexts hold it now
};

}  // namespace standin

struct HPEN__ {
  standin::GdiHeader head{standin::GdiKind::pen};
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct HBRUSH__ {
  standin::GdiHeader head{standin::GdiKind::brush};
  COLORREF colour = 0;
};

struct HBITMAP__ {
  standin::GdiHeader head{standin::GdiKind::bitmap};
  standin::Surface image;
  // Fills and polygons not yet drawn into `image`: resolved by whoever reads
  // or otherwise draws on it.
  standin::DisplayList pending;
};

struct HDC__ {
  standin::GdiHeader head{standin::GdiKind::dc};
  HWND window = nullptr;  // a window DC draws into the window's client surface
  bool memory = false;    // a memory DC draws into its selected bitmap
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HBITMAP bitmap = nullptr;
  // A paint DC may draw only inside the rectangle it was begun for.
  bool clipped = false;
  RECT clip{0, 0, 0, 0};
};

namespace standin {

// The default answer to WM_ERASEBKGND: fills what the device context may
// draw on (a paint DC: the invalid rectangle) with the window's class brush.
// False when the class has no brush to fill with.
bool eraseWithClassBrush(HWND window, HDC dc);

}  // namespace standin
