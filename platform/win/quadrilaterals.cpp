/*
 * Paints a batch of filled quadrilaterals one at a time through GDI, and runs indexed jobs in turn
 * on the calling thread, hence the single drawing thread reported.
 */
#include "platform/win32.h"

void drawQuadrilaterals(HDC dc, const POINT* points, const COLORREF* fills, int count,
                        const COLORREF* outline) {
  HPEN pen = outline ? CreatePen(PS_SOLID, 1, *outline) : nullptr;
  HGDIOBJ penBefore = pen ? SelectObject(dc, pen) : nullptr;
  for (int k = 0; k < count; ++k) {
    HPEN own = outline ? nullptr : CreatePen(PS_SOLID, 1, fills[k]);
    HGDIOBJ ownBefore = own ? SelectObject(dc, own) : nullptr;
    HBRUSH brush = CreateSolidBrush(fills[k]);
    HGDIOBJ brushBefore = SelectObject(dc, brush);
    // Polygon k = 3 reads points 12 to 15; k is widened before the multiplication so that the
    // offset cannot overflow an int.
    Polygon(dc, points + 4 * static_cast<std::size_t>(k), 4);
    // The old brush goes back first, since a GDI object should not be deleted while a DC still has
    // it selected.
    SelectObject(dc, brushBefore);
    DeleteObject(brush);
    if (own) {
      SelectObject(dc, ownBefore);
      DeleteObject(own);
    }
  }
  if (pen) {
    SelectObject(dc, penBefore);
    DeleteObject(pen);
  }
}

// The real GDI draws on the caller's thread: so does the work around it.
void runOnDrawingThreads(int count, void (*job)(void* context, int item), void* context) {
  for (int i = 0; i < count; ++i) job(context, i);
}

int drawingThreads() {
  return 1;
}
