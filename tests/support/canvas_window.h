#pragma once

// A main window that exists only in memory, for tests that draw: it counts
// the WM_DESTROY messages it is sent and leaves the rest to the default.

#include <gtest/gtest.h>

#include "platform/standin/window.h"
#include "platform/testing.h"
#include "platform/win32.h"

class CanvasWindow : public testing::Test {
 protected:
  static constexpr int width = 200;
  static constexpr int height = 160;

  void SetUp() override {
    standin::resetWindows();
    standin::clearMessageBoxes();
    standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
    standin::setScreenSize(320, 240);
    destroyMessages = 0;
    baseline = standin::liveGdiObjects();
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "CanvasTest";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "CanvasTest", "", 0, 0, 0, width, height, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    standin::setScreenSize(0, 0);
    standin::setMessageBoxHandler(nullptr);
    EXPECT_EQ(standin::liveGdiObjects(), baseline) << "a GDI object was left behind";
  }
  static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY) ++destroyMessages;
    return DefWindowProcA(w, m, wp, lp);
  }

  // Paints the whole client area one colour, as another window might.
  void fillClient(COLORREF colour) {
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, width, height, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
    ReleaseDC(window, dc);
  }
  COLORREF shown(int x, int y) {
    const std::uint32_t p = standin::clientImage(window).pixel(x, y);
    return RGB(standin::redOf(p), standin::greenOf(p), standin::blueOf(p));
  }

  inline static int destroyMessages = 0;
  int baseline = 0;
  HWND window = nullptr;
};
