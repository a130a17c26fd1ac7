#pragma once

// A main window like the program's (menu from the resource script, both
// scroll bars, CS_HREDRAW | CS_VREDRAW) whose procedure records every
// message it gets before leaving it to the default.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/menu_ids.h"
#include "platform/qt/qt_testing.h"
#include "platform/testing.h"
#include "platform/win32.h"

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingWindow : public testing::Test {
 protected:
  void SetUp() override {
    standin::resetWindows();
    standin::runPlatformEvents();
    standin::clearMessageBoxes();
    received().clear();
    reaction() = nullptr;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "RecordingWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
    ASSERT_NE(menu, nullptr);
    window =
        CreateWindowA("RecordingWindow", "Recording", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu,
                      nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }

  void TearDown() override {
    reaction() = nullptr;
    standin::setMessageBoxHandler(nullptr);
    standin::resetWindows();
    standin::runPlatformEvents();
  }

  // Shows the window as the user would see it, active and focused.
  QWidget* show() {
    ShowWindow(window, SW_SHOWNORMAL);
    QWidget* frame = standin::windowWidget(window);
    EXPECT_NE(frame, nullptr);
    if (!frame) return nullptr;
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    standin::runPlatformEvents();
    received().clear();
    return frame;
  }

  // Runs the loop until the queue is empty, as the program's loop does
  // between two frame steps, dispatching everything but WM_PAINT (which it
  // validates) so that only the input's messages remain recorded.
  void drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        continue;
      }
      if (msg.message == WM_PAINT) {
        validateAll();
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  void validateAll() {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
  }

  // The recorded messages of the given kinds, in order.
  static std::vector<Received> only(std::initializer_list<UINT> kinds) {
    std::vector<Received> out;
    for (const Received& r : received())
      for (UINT k : kinds)
        if (r.message == k) out.push_back(r);
    return out;
  }

  static std::vector<Received>& received() {
    static std::vector<Received> r;
    return r;
  }

  // What a test's program does with a message, after it is recorded.
  using Reaction = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
  static Reaction& reaction() {
    static Reaction r;
    return r;
  }

  static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    received().push_back({m, wp, lp});
    if (reaction()) reaction()(w, m, wp, lp);
    return DefWindowProcA(w, m, wp, lp);
  }

  HWND window = nullptr;
  bool quit = false;
};
