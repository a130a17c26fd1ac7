// The Qt layer as the stand-in's toolkit.

#include "platform/qt/qt_layer.h"

namespace standin {
namespace {

// Adapts the Toolkit interface to the free functions of standin::qt: a virtual call comes in and
// goes on to its counterpart with the same arguments, and the answer comes back unchanged. The
// class has no data of its own, so window, menu and dialog state stays with the objects passed in
// and with the functions behind it. The qt:: prefix matters where names match: a bare
// screenMetrics() here would call the member itself without end.
class QtToolkit final : public Toolkit {
 public:
  // The result is dropped, so a missing display goes unreported here; messageBox, for one, then
  // falls back to stderr.
  void openDisplay() override { qt::application(true); }
  ScreenMetrics screenMetrics() override { return qt::screenMetrics(); }
  void showWindow(HWND window, int showMode) override { qt::showWidgets(window, showMode); }
  // Hides the frame at once but leaves its deletion to deleteLater, since the call may come from
  // one of its own event handlers.
  void forgetWindow(HWND window) override { qt::forgetWidgets(window); }
  void placeFrame(HWND window, bool raise) override { qt::placeFrame(window, raise); }
  // Takes device pixels and may delay the update: at 60 Hz the interval is 16 ms, so an area drawn
  // 5 ms after the last update waits 11 ms, merged with others.
  void clientChanged(HWND window, const RECT& area) override { qt::fitClientWidget(window, area); }
  void scrollBarChanged(HWND window, int bar) override { qt::showScrollState(window, bar); }
  // The action is looked up by the item's address, so a copy of the item would find nothing.
  void menuItemChanged(const MenuItem& item) override { qt::showMenuMark(item); }
  void clipboardChanged(const std::string& text) override { qt::setClipboardText(text); }
  bool saveFileName(HWND owner, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>& filters,
                    int& filterIndex, const std::string& name, std::string& chosen) override {
    return qt::askSaveFileName(owner, title, filters, filterIndex, name, chosen);
  }
  bool openFileName(HWND owner, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>& filters,
                    int& filterIndex, std::string& chosen) override {
    return qt::askOpenFileName(owner, title, filters, filterIndex, chosen);
  }
  void processEvents() override { qt::pumpEvents(); }
  void waitForEvents(int milliseconds) override { qt::waitForEvents(milliseconds); }
  double refreshPeriod() override { return qt::refreshPeriod(); }
  bool inModalLoop() override { return qt::menuOpen() || qt::scrollBarHeld(); }
  // Only the icon bits of type are used, and the answer is IDOK however the box is closed.
  int messageBox(HWND owner, const std::string& text, const std::string& caption,
                 UINT type) override {
    return qt::messageBox(owner, text, caption, type);
  }
  DocumentOpened openDocument(HWND owner, const std::string& path) override {
    return qt::openDocument(owner, path);
  }
  bool fontMetrics(const FontRequest& font, FontMetrics& metrics) override {
    return qt::fontMetrics(font, metrics);
  }
  bool textWidth(const FontRequest& font, const std::string& text, int& width) override {
    return qt::textWidth(font, text, width);
  }
  bool drawText(Surface& surface, const RECT& clip, int x, int baseline, const FontRequest& font,
                const std::string& text, std::uint32_t pixel) override {
    return qt::drawText(surface, clip, x, baseline, font, text, pixel);
  }
  void runDialog(HWND owner, RunningDialog& dialog) override { qt::runDialog(owner, dialog); }
  void showDialog(HWND owner, RunningDialog& dialog) override { qt::showDialog(owner, dialog); }
  void hideDialog(RunningDialog& dialog) override { qt::hideDialog(dialog); }
  void dialogChanged(RunningDialog& dialog, int index) override {
    qt::dialogChanged(dialog, index);
  }
};

}  // namespace

// Built on the first call and shared by every caller, who must not delete it.
Toolkit& toolkit() {
  static QtToolkit layer;
  return layer;
}

}  // namespace standin
