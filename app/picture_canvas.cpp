/*
 * Draws the current ribbon on a surface of its own and hands the pixels back. The constructor
 * makes the device context, the bitmap and the brush in turn, and draw refuses to run unless all
 * three were had. Each draw renders a frame, takes the bitmap out of its device context to read
 * it, then selects it again so that the next frame can use the same surface.
 */
#include "app/picture_canvas.h"

#include <algorithm>
#include <iterator>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "output/picture_files.h"
#include "state/program_state.h"

bool readBitmapPixels(HDC dc, HBITMAP bitmap, int width, int height,
                      std::vector<std::uint32_t>& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so the vector is width * height values on end.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // A picture of 3840 x 2160 takes about 33 MB; a failed allocation becomes false instead of an
  // exception.
  try {
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (...) {
    return false;
  }
  return GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                   DIB_RGB_COLORS) == height;
}

PictureCanvas::PictureCanvas(HWND window, const Canvas& like, int width, int height,
                             bool transparent)
    : width_(width), height_(height) {
  // The size is stored below in 16-bit signed fields, hence the upper limit.
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return;
  canvas_.window = window;
  HDC windowDC = GetDC(window);
  dpiX_ = GetDeviceCaps(windowDC, LOGPIXELSX);
  dpiY_ = GetDeviceCaps(windowDC, LOGPIXELSY);
  canvas_.memoryDC = CreateCompatibleDC(windowDC);
  canvas_.bitmap = canvas_.memoryDC ? CreateCompatibleBitmap(windowDC, width, height) : nullptr;
  ReleaseDC(window, windowDC);
  if (!canvas_.bitmap) return;
  canvas_.replacedBitmap = static_cast<HBITMAP>(SelectObject(canvas_.memoryDC, canvas_.bitmap));
  canvas_.screenWidth = static_cast<std::int16_t>(width);
  canvas_.screenHeight = static_cast<std::int16_t>(height);
  canvas_.outlineColour = like.outlineColour;
  // The key has red in its high byte and a COLORREF in its low one, so the bytes are regrouped.
  canvas_.backgroundColour =
      transparent ? RGB(transparentKey >> 16, (transparentKey >> 8) & 0xFF, transparentKey & 0xFF)
                  : like.backgroundColour;
  canvas_.backgroundBrush = CreateSolidBrush(canvas_.backgroundColour);
  std::copy(std::begin(like.ramps[0]), std::end(like.ramps[2]), canvas_.ramps[0]);
  canvas_.twoColour = like.twoColour;
  canvas_.outlines = like.outlines;
  // What the window draws over its panels (the frame's arrows) too.
  canvas_.afterPanels = like.afterPanels;
  made_ = canvas_.backgroundBrush != nullptr;
}

PictureCanvas::~PictureCanvas() {
  canvas_.destroy();
}

// The view is a copy, so fitting it to this picture leaves the caller's as it was.
bool PictureCanvas::draw(Viewer view, int stations, std::vector<std::uint32_t>& pixels) {
  if (!made_ || !program().built.ribbon || !program().built.ladder) return false;
  if (view.windowWidth != width_ || view.windowHeight != height_)
    view.resize(dpiX_, dpiY_, width_, height_);
  canvas_.drawFrame(view, program().view.light, program().built.ribbon,
                    program().built.ladder->panels,
                    std::min(stations, program().built.ladder->length + 1));

  // GetDIBits reads a bitmap that no device context holds.
  SelectObject(canvas_.memoryDC, canvas_.replacedBitmap);
  const bool read = readBitmapPixels(canvas_.memoryDC, canvas_.bitmap, width_, height_, pixels);
  SelectObject(canvas_.memoryDC, canvas_.bitmap);
  for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
  return read;
}
