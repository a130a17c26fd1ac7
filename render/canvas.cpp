/*
 * Keeps an off-screen bitmap as large as the screen, selected into a memory DC, and answers paint
 * requests by copying from it. Creation comes first, since the other calls work on the window and
 * DC it stores. Pens and brushes are selected into the window's DC and the memory DC together, and
 * the handles they replace wait in members until the matching restore. There is one slot for each,
 * so selections of the same kind must not nest.
 */
#include "render/canvas.h"

#include <algorithm>

namespace {

// The surface's size is kept in 16 bits; a larger screen gets the largest
// surface that fits rather than a wrapped, negative one.
std::int16_t screenExtent(int metric) {
  // A metric of 40000 becomes 32767, where the bare cast would give -25536.
  return static_cast<std::int16_t>(std::clamp(metric, 0, 32767));
}

}  // namespace

void Canvas::create(HWND w) {
  screenWidth = screenExtent(GetSystemMetrics(SM_CXSCREEN));
  screenHeight = screenExtent(GetSystemMetrics(SM_CYSCREEN));
  window = w;

  HDC windowDC = GetDC(window);
  memoryDC = CreateCompatibleDC(windowDC);
  // Compatible with the window's DC: one made for the memory DC would take
  // the format of its 1 x 1 stock bitmap.
  bitmap = CreateCompatibleBitmap(windowDC, screenWidth, screenHeight);
  if (!bitmap) {
    ReleaseDC(window, windowDC);
    MessageBoxA(window, "Failure in Bitmap Allocation!", "Memory Problems!",
                MB_OK | MB_ICONWARNING);
    SendMessageA(window, WM_DESTROY, 0, 0);
    return;
  }

  replacedBitmap = static_cast<HBITMAP>(SelectObject(memoryDC, bitmap));
  outlineColour = RGB(0, 0, 0);
  backgroundColour = RGB(255, 255, 255);
  backgroundBrush = CreateSolidBrush(RGB(255, 255, 255));
  // Needs backgroundColour, set above, and the bitmap already selected, or the fill would miss the
  // surface.
  clearAll();
  setShading(1);
  ReleaseDC(window, windowDC);
  twoColour = false;
}

bool Canvas::useDarkBackground(bool dark) {
  const COLORREF background = dark ? RGB(0, 0, 0) : RGB(255, 255, 255);
  // The new brush is made before the old one is deleted, so a failure leaves brush and colours
  // matching. The surface keeps its old pixels until it is next cleared.
  HBRUSH made = CreateSolidBrush(background);
  if (!made) return false;
  if (backgroundBrush) DeleteObject(backgroundBrush);
  backgroundBrush = made;
  backgroundColour = background;
  outlineColour = dark ? RGB(200, 200, 200) : RGB(0, 0, 0);
  return true;
}

void Canvas::destroy() {
  if (backgroundBrush) DeleteObject(backgroundBrush);
  // Takes our bitmap out of the DC so that it can be deleted below.
  if (replacedBitmap) SelectObject(memoryDC, replacedBitmap);
  if (memoryDC) DeleteDC(memoryDC);
  if (bitmap) DeleteObject(bitmap);
  // Nulling the handles makes a second call harmless.
  backgroundBrush = nullptr;
  replacedBitmap = nullptr;
  memoryDC = nullptr;
  bitmap = nullptr;
}

void Canvas::setShading(std::uint8_t mode) {
  HDC windowDC = GetDC(window);
  if (mode == 0) {
    for (int i = 0; i < 256; ++i) {
      ramps[0][i] = GetNearestColor(windowDC, RGB(i, i, i));
      ramps[1][i] = GetNearestColor(windowDC, RGB(i, i, 0));
      ramps[2][i] = GetNearestColor(windowDC, RGB(i, 0, i));
    }
  } else if (mode == 1) {
    for (int i = 0; i < 256; ++i) {
      // Pretty grey never reaches black: 64 up to white.
      const int g = 64 + 191 * i / 255;
      ramps[0][i] = RGB(g, g, g);
      ramps[1][i] = RGB(i, i, 0);
      ramps[2][i] = RGB(i, 0, i);
    }
  }
  ReleaseDC(window, windowDC);
}

void Canvas::paint() {
  PAINTSTRUCT ps{};
  HDC paintDC = BeginPaint(window, &ps);
  const RECT& r = ps.rcPaint;
  // Surface and client area share their origin, so the same coordinates serve both sides.
  BitBlt(paintDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDC, r.left, r.top,
         SRCCOPY);
  EndPaint(window, &ps);
}

void Canvas::clear() {
  // Uses the same slot as selectBrush, so calling this before restoreBrush would lose the DC's
  // original brush.
  brushReplacedInMemoryDC = SelectObject(memoryDC, backgroundBrush);
  PatBlt(memoryDC, 0, 0, screenWidth, screenHeight, PATCOPY);
  SelectObject(memoryDC, brushReplacedInMemoryDC);
}

void Canvas::clearAll() {
  HDC windowDC = GetDC(window);
  selectBrush(windowDC, backgroundColour);
  PatBlt(memoryDC, 0, 0, screenWidth, screenHeight, PATCOPY);
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  PatBlt(windowDC, client.left, client.top, client.right - client.left, client.bottom - client.top,
         PATCOPY);
  restoreBrush(windowDC);
  ReleaseDC(window, windowDC);
}

void Canvas::selectPen(HDC windowDC, COLORREF colour, int width, int style) {
  pen = CreatePen(style, width, colour);
  penReplacedInWindowDC = SelectObject(windowDC, pen);
  penReplacedInMemoryDC = SelectObject(memoryDC, pen);
}

void Canvas::restorePen(HDC windowDC) {
  SelectObject(windowDC, penReplacedInWindowDC);
  SelectObject(memoryDC, penReplacedInMemoryDC);
  // Deleted only once both DCs have let go of it.
  DeleteObject(pen);
  pen = nullptr;
}

void Canvas::selectBrush(HDC windowDC, COLORREF colour) {
  brush = CreateSolidBrush(colour);
  brushReplacedInMemoryDC = SelectObject(memoryDC, brush);
  brushReplacedInWindowDC = SelectObject(windowDC, brush);
}

void Canvas::restoreBrush(HDC windowDC) {
  SelectObject(windowDC, brushReplacedInWindowDC);
  SelectObject(memoryDC, brushReplacedInMemoryDC);
  DeleteObject(brush);
  brush = nullptr;
}
