// The toolkit layer of a stand-in without any display: windows exist only in
// memory, message boxes and help requests are written to stderr. The core's
// own tests run on it, and it is the smallest layer there can be.

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/standin/toolkit.h"

namespace standin {

struct ShownWindow {};

namespace {

class HeadlessToolkit final : public Toolkit {
 public:
  void openDisplay() override {}
  ScreenMetrics screenMetrics() override { return {}; }
  void showWindow(HWND, int) override {}
  void forgetWindow(HWND) override {}
  void clientChanged(HWND, const RECT&) override {}
  void scrollBarChanged(HWND, int) override {}
  void menuItemChanged(const MenuItem&) override {}
  void processEvents() override {}
  // Nothing ever comes: a wait with a limit only lets the time pass.
  void waitForEvents(int milliseconds) override {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  // No display: the refreshes of a common one.
  double refreshPeriod() override { return 1.0 / 60.0; }
  bool inModalLoop() override { return false; }
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return IDOK;
  }
  DocumentOpened openDocument(HWND, const std::string&) override {
    return DocumentOpened::noDisplay;
  }
};

}  // namespace

Toolkit& toolkit() {
  static HeadlessToolkit headless;
  return headless;
}

}  // namespace standin
