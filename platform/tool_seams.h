#pragma once

// What a headless tool on the Win32 stand-in asks of it beyond Win32 itself
// (tools/headless_window.cpp, which spirelle-render ships with): hearing
// message boxes instead of showing them, the screen size, and reading the
// pixels drawn. Only non-Windows builds have them. The seams that only
// tests use are in platform/testing.h.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32.h"

namespace standin {

// A pixel 0xFFRRGGBB as the stand-in's surfaces hold it, and its parts.
constexpr std::uint32_t rgbPixel(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r & 0xFF) << 16 |
         static_cast<std::uint32_t>(g & 0xFF) << 8 | static_cast<std::uint32_t>(b & 0xFF);
}
constexpr int redOf(std::uint32_t pixel) {
  return static_cast<int>(pixel >> 16 & 0xFF);
}
constexpr int greenOf(std::uint32_t pixel) {
  return static_cast<int>(pixel >> 8 & 0xFF);
}
constexpr int blueOf(std::uint32_t pixel) {
  return static_cast<int>(pixel & 0xFF);
}

struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Answers every MessageBoxA instead of a dialog; null restores the dialog.
using MessageBoxHandler = std::function<int(const MessageBoxRecord&)>;
void setMessageBoxHandler(MessageBoxHandler handler);

// The screen size that GetSystemMetrics reports; 0, 0 asks the toolkit again
// (or, without a display, 1920 x 1080).
void setScreenSize(int width, int height);

// While set, a window that is not shown keeps no client surface: what is
// drawn into it goes nowhere, as Windows keeps no pixels of a hidden window.
// For a headless tool that reads its frames from an off-screen bitmap and
// should not hold the picture twice. resetWindows clears it. Cleared, it
// gives the hidden windows their surfaces again (empty where memory is short).
void keepNoSurfaceForHiddenWindows(bool keepNone);

// Row y of what a window's client area shows now, at least `width` pixels
// (0xFFRRGGBB), read in place; null when the window has no such row. For
// pictures too large to copy. Valid until the window next changes.
const std::uint32_t* clientRow(HWND window, int y, int width);

// Row y of a bitmap (CreateCompatibleBitmap), at least `width` pixels, with
// everything drawn into it so far; null when it has no such row. Valid until
// the bitmap is next drawn into.
const std::uint32_t* bitmapRow(HBITMAP bitmap, int y, int width);

}  // namespace standin
