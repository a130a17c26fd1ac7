#pragma once

// The stand-in's GDI records. Every handle type starts with the same header,
// so an HGDIOBJ (void*) can be told apart by its kind before it is used.
// Records are pooled and never freed while the program runs: a handle that
// was deleted stays safe to look at and is refused by every call.

#include "platform/standin/display_list.h"
#include "platform/standin/surface.h"
#include "platform/standin/win32_api.h"

namespace standin {

enum class GdiKind : unsigned char { pen, brush, bitmap, dc, font };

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

// A logical font: what CreateFont asked for. The glyphs come from the
// toolkit layer when it has fonts, else from the core's own small font.
struct HFONT__ {
  standin::GdiHeader head{standin::GdiKind::font};
  int height = 0;  // LOGFONT's: negative the character height, positive the cell's
  int weight = 400;
  bool italic = false;
  bool fixedPitch = false;
  char face[32] = {};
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
  HFONT font = nullptr;
  // Where the next LineTo starts; text colours and modes.
  POINT position{0, 0};
  COLORREF textColour = 0;           // black
  COLORREF backColour = 0x00FFFFFF;  // white
  int backMode = OPAQUE;
  UINT textAlign = 0;  // TA_LEFT | TA_TOP
  // A paint DC may draw only inside the rectangle it was begun for.
  bool clipped = false;
  RECT clip{0, 0, 0, 0};
};

namespace standin {

// The default answer to WM_ERASEBKGND: fills what the device context may
// draw on (a paint DC: the invalid rectangle) with the window's class brush.
// False when the class has no brush to fill with.
bool eraseWithClassBrush(HWND window, HDC dc);

// For the drawing calls kept in their own files (lines, text): the live DC
// behind a handle (null for anything else), the surface it draws into now
// (null when there is none; anything still to be drawn before is drawn
// first), the part of that surface it may draw on, and the report that
// `area` of it was drawn.
HDC__* liveDeviceContext(HDC dc);
Surface* drawingSurface(HDC__* dc);
RECT drawableRect(const HDC__* dc, const Surface& surface);
void surfaceDrawn(HDC__* dc, const RECT& area);

// The font a new DC holds, and the end of a deleted one (gdi_text.cpp).
HFONT stockFont();
void recycleFont(HFONT font);
int liveFontCount();

}  // namespace standin
