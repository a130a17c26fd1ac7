#include "tools/headless_window.h"

#include <cstring>

#include "render/canvas.h"

namespace {

std::string failure;

}  // namespace

const std::string& lastFailure() {
  return failure;
}

#ifndef _WIN32

#include "platform/testing.h"

// The stand-in: the window exists only in memory and its client surface is
// read directly.

void catchFailureMessages() {
  failure.clear();
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord& box) {
    failure = box.caption + ": " + box.text;
    return IDOK;
  });
}

void useScreenSize(int width, int height) {
  standin::setScreenSize(width, height);
}

void showForTiming(HWND) {}

bool readClientPixels(HWND window, const Canvas&, int width, int height,
                      std::vector<unsigned char>& rgb) {
  const standin::Image image = standin::clientImage(window);
  if (image.width < width || image.height < height) return false;
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  std::size_t k = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = image.pixel(x, y);
      rgb[k++] = static_cast<unsigned char>(standin::redOf(p));
      rgb[k++] = static_cast<unsigned char>(standin::greenOf(p));
      rgb[k++] = static_cast<unsigned char>(standin::blueOf(p));
    }
  }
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

void useScreenSize(int, int) {}

void showForTiming(HWND window) {
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

bool readClientPixels(HWND, const Canvas& canvas, int width, int height,
                      std::vector<unsigned char>& rgb) {
  // The surface has the real screen's size: a larger window would read
  // beyond it and come out partly black.
  if (width > canvas.screenWidth || height > canvas.screenHeight) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(canvas.memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return false;
  HDC copyDC = CreateCompatibleDC(canvas.memoryDC);
  HGDIOBJ old = SelectObject(copyDC, section);
  BitBlt(copyDC, 0, 0, width, height, canvas.memoryDC, 0, 0, SRCCOPY);
  GdiFlush();
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  const auto* bgra = static_cast<const unsigned char*>(bits);
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
    rgb[3 * i] = bgra[4 * i + 2];
    rgb[3 * i + 1] = bgra[4 * i + 1];
    rgb[3 * i + 2] = bgra[4 * i];
  }
  SelectObject(copyDC, old);
  DeleteDC(copyDC);
  DeleteObject(section);
  return true;
}

#endif
