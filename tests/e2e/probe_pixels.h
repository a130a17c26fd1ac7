#pragma once

// What the probes read of a window's drawing, alike on the stand-in and
// under Wine.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace probe {

// The pixels of a DC's drawing, as 0x00RRGGBB, read through a bitmap of
// our own.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> bits;
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return bits[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
  }
};

inline Pixels read(HDC from, int width, int height) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.bits.assign(static_cast<std::size_t>(width) * height, 0);
  HDC dc = CreateCompatibleDC(from);
  HBITMAP bitmap = CreateCompatibleBitmap(from, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, from, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), p.bits.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return p;
}

inline std::uint32_t rgbOf(COLORREF c) {
  return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

}  // namespace probe
