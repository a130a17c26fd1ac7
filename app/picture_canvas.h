#pragma once

// A Canvas of its own for pictures the window does not show: another size,
// a transparent background, the frames of an animation. It takes the main
// Canvas's colours and options and the window's pixel format, draws the
// current Ribbon and reads its pixels back; the window is not touched.

#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "render/canvas.h"
#include "view/viewer.h"

// Reads a bitmap that no device context holds into `pixels`, rows of 32-bit
// pixels from the top (as GetDIBits gives them); false when there is not the
// memory for them or not every row could be read.
bool readBitmapPixels(HDC dc, HBITMAP bitmap, int width, int height,
                      std::vector<std::uint32_t>& pixels);

class PictureCanvas {
 public:
  // width x height pixels (each 1 to 32767); the background in the
  // transparency key when `transparent`. ok() says whether the surface
  // could be had.
  PictureCanvas(HWND window, const Canvas& like, int width, int height, bool transparent);
  ~PictureCanvas();
  PictureCanvas(const PictureCanvas&) = delete;
  PictureCanvas& operator=(const PictureCanvas&) = delete;

  bool ok() const { return made_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the first `stations` stations of the Ribbon as `view` sees them,
  // `view` fitted to this picture's size when it was the window's, and
  // reads the picture into `pixels`, rows of 0x00RRGGBB from the top.
  bool draw(Viewer view, int stations, std::vector<std::uint32_t>& pixels);

 private:
  Canvas canvas_;
  int width_ = 0, height_ = 0;
  int dpiX_ = 96, dpiY_ = 96;
  bool made_ = false;
};
