#include "tools/headless_window.h"

#include <cstring>
#include <memory>

#include "platform/memory.h"
#include "render/canvas.h"

namespace {

std::string failure;

}  // namespace

const std::string& lastFailure() {
  return failure;
}

#ifndef _WIN32

#include "platform/tool_seams.h"

// The stand-in: the window exists only in memory and is never shown, so it
// keeps no pixels of its own (a second surface as large as the picture); the
// frame is read from the Canvas's surface, whose top-left part renderFrame
// copied to the window.

void catchFailureMessages() {
  failure.clear();
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord& box) {
    failure = box.caption + ": " + box.text;
    return IDOK;
  });
}

void useScreenSize(int width, int height) {
  standin::setScreenSize(width, height);
  standin::keepNoSurfaceForHiddenWindows(true);
}

bool fitSurfaceToScreen(Canvas&) {
  return true;
}

bool showForTiming(HWND window) {
  standin::keepNoSurfaceForHiddenWindows(false);
  return standin::clientRow(window, 0, 1) != nullptr;
}

bool clientRows(HWND, const Canvas& canvas, int width, int height, PictureRow& rows) {
  HBITMAP bitmap = canvas.bitmap;
  if (width <= 0 || height <= 0 || !standin::bitmapRow(bitmap, height - 1, width)) return false;
  rows = [bitmap, width](int y, unsigned char* rgb) {
    const std::uint32_t* line = standin::bitmapRow(bitmap, y, width);
    for (int x = 0; x < width; ++x, rgb += 3) {
      rgb[0] = static_cast<unsigned char>(standin::redOf(line[x]));
      rgb[1] = static_cast<unsigned char>(standin::greenOf(line[x]));
      rgb[2] = static_cast<unsigned char>(standin::blueOf(line[x]));
    }
  };
  return true;
}

#else

// Real Windows: the window is hidden, so its own pixels are not kept; the
// frame is read from the Canvas's surface, whose top-left part renderFrame
// copied to the window. The screen size is the real one. A failure's message
// box is read and answered as soon as it is shown, so that an unattended run
// never waits for a person.

namespace {

HHOOK boxHook = nullptr;

// Message boxes are dialogs of class "#32770" whose text is the static
// control 0xFFFF.
LRESULT CALLBACK answerMessageBoxes(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char className[16] = "";
    GetClassNameA(box, className, sizeof className);
    if (std::strcmp(className, "#32770") == 0) {
      char title[256] = "";
      char text[1024] = "";
      GetWindowTextA(box, title, sizeof title);
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      failure = std::string(title) + ": " + text;
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

}  // namespace

void catchFailureMessages() {
  failure.clear();
  if (!boxHook)
    boxHook = SetWindowsHookExA(WH_CBT, answerMessageBoxes, nullptr, GetCurrentThreadId());
}

namespace {

int surfaceWidth = 0, surfaceHeight = 0;

}  // namespace

void useScreenSize(int width, int height) {
  surfaceWidth = width;
  surfaceHeight = height;
}

// The Canvas was made at the real screen's size; a surface of the asked size
// takes its place in the memory DC, as Canvas::create would have made it.
bool fitSurfaceToScreen(Canvas& canvas) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0 ||
      (canvas.screenWidth == surfaceWidth && canvas.screenHeight == surfaceHeight))
    return true;
  // The bitmap's pixels come out of the page file: ask only for what it can
  // give with the reserve kept, as every large block is asked for.
  const std::uint64_t bytes = std::uint64_t(4) * std::uint64_t(surfaceWidth) * surfaceHeight;
  if (!memoryAllows(bytes)) return false;
  HDC windowDC = GetDC(canvas.window);
  HBITMAP fresh = CreateCompatibleBitmap(windowDC, surfaceWidth, surfaceHeight);
  ReleaseDC(canvas.window, windowDC);
  if (!fresh) return false;
  HGDIOBJ old = SelectObject(canvas.memoryDC, fresh);
  if (old == canvas.bitmap) DeleteObject(old);
  canvas.bitmap = fresh;
  canvas.screenWidth = static_cast<std::int16_t>(surfaceWidth);
  canvas.screenHeight = static_cast<std::int16_t>(surfaceHeight);
  canvas.clearAll();
  return true;
}

bool showForTiming(HWND window) {
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return IsWindowVisible(window) != FALSE;
}

namespace {

// The Canvas's surface copied out a band of rows at a time into a small
// top-down section, so that a picture of any size needs only one band.
class SurfaceBands {
 public:
  SurfaceBands(HDC source, int width, int height)
      : source_(source), width_(width), height_(height) {}
  SurfaceBands(const SurfaceBands&) = delete;
  SurfaceBands& operator=(const SurfaceBands&) = delete;
  ~SurfaceBands() {
    if (copyDC_) {
      SelectObject(copyDC_, old_);
      DeleteDC(copyDC_);
    }
    if (section_) DeleteObject(section_);
  }

  bool make() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -bandRows;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    section_ = CreateDIBSection(source_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!section_) return false;
    copyDC_ = CreateCompatibleDC(source_);
    if (!copyDC_) return false;
    old_ = SelectObject(copyDC_, section_);
    return true;
  }

  void row(int y, unsigned char* rgb) {
    if (y < first_ || y >= first_ + bandRows) {
      first_ = y - y % bandRows;
      const int rows = height_ - first_ < bandRows ? height_ - first_ : bandRows;
      BitBlt(copyDC_, 0, 0, width_, rows, source_, 0, first_, SRCCOPY);
      GdiFlush();
    }
    const auto* bgra = static_cast<const unsigned char*>(bits_) +
                       static_cast<std::size_t>(y - first_) * width_ * 4;
    for (int x = 0; x < width_; ++x, bgra += 4, rgb += 3) {
      rgb[0] = bgra[2];
      rgb[1] = bgra[1];
      rgb[2] = bgra[0];
    }
  }

 private:
  static constexpr int bandRows = 64;
  HDC source_;
  int width_, height_;
  HBITMAP section_ = nullptr;
  HDC copyDC_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
  int first_ = -bandRows;
};

}  // namespace

bool clientRows(HWND, const Canvas& canvas, int width, int height, PictureRow& rows) {
  // The surface holds the frame: a window larger than it would read beyond
  // it and come out partly black.
  if (width > canvas.screenWidth || height > canvas.screenHeight) return false;
  auto bands = std::make_shared<SurfaceBands>(canvas.memoryDC, width, height);
  if (!bands->make()) return false;
  rows = [bands](int y, unsigned char* rgb) { bands->row(y, rgb); };
  return true;
}

#endif
