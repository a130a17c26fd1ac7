// The browser as the stand-in's toolkit, made of the layer's parts
// (web_layer.h says which part does what).

#include "platform/web/web_layer.h"

namespace standin {
namespace {

// Answers the core's Toolkit calls by passing each one to a function in namespace page, where the
// real work is done. The class has no fields: the page's window, the frame count and the queued
// input belong to the layer's other parts, so those parts must agree among themselves whatever
// order the calls come in. What it does itself is adapt arguments: it drops owner windows, splits
// filter pairs and keeps one window's scroll bars apart from another's. The core reaches its
// single instance through toolkit().
class WebToolkit final : public Toolkit {
 public:
  void openDisplay() override {}
  ScreenMetrics screenMetrics() override { return page::screenMetrics(); }
  void showWindow(HWND window, int showMode) override { page::showWindow(window, showMode); }
  void forgetWindow(HWND window) override { page::forgetWindow(window); }
  void placeFrame(HWND window, bool) override { page::placeFrame(window); }
  void clientChanged(HWND window, const RECT& area) override { page::clientChanged(window, area); }
  void scrollBarChanged(HWND window, int bar) override {
    // The page is told a bar number but no window, so without this test a change in another window
    // would move the bars of the page's window.
    if (window == page::pageWindow()) page::showScrollBar(window, bar);
  }
  void menuItemChanged(const MenuItem& item) override { page::showMenuMark(item); }
  void processEvents() override { page::processEvents(); }
  void waitForEvents(int milliseconds) override { page::waitForEvents(milliseconds); }
  bool inModalLoop() override { return page::inModalLoop(); }
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT type) override {
    return page::messageBox(text, caption, type);
  }
  void runDialog(HWND, RunningDialog& dialog) override { page::runDialog(dialog); }
  void showDialog(HWND, RunningDialog& dialog) override { page::showDialog(dialog); }
  void hideDialog(RunningDialog& dialog) override { page::hideDialog(dialog); }
  void dialogChanged(RunningDialog& dialog, int index) override {
    page::dialogChanged(dialog, index);
  }
  void clipboardChanged(const std::string& text) override { page::copyText(text); }
  void lessonAddressChanged(const std::string& query) override { page::showAddress(query); }
  bool saveFileName(HWND, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>& filters, int& index,
                    const std::string& name, std::string& chosen) override {
    // The names go over in the order of the filters, because index is a position in that list: 1
    // means the second filter on both sides. Skipping or sorting entries here would make the
    // returned index pick the wrong type.
    std::vector<std::string> types;
    for (const auto& f : filters) types.push_back(f.first);
    return page::saveFileName(title, types, index, name, chosen);
  }
  bool openFileName(HWND, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>& filters, int&,
                    std::string& chosen) override {
    // Opening needs the second half of each pair, the pattern such as "*.csv". The filter index
    // has no name here and is not written, so the caller's value stays as it was.
    std::vector<std::string> patterns;
    for (const auto& f : filters) patterns.push_back(f.second);
    return page::openFileName(title, patterns, chosen);
  }
  DocumentOpened openDocument(HWND, const std::string& path) override {
    return page::openHelp(path);
  }
  bool idle() override { return page::idle(); }
  bool fontMetrics(const FontRequest& font, FontMetrics& metrics) override {
    return page::fontMetrics(font, metrics);
  }
  bool textWidth(const FontRequest& font, const std::string& text, int& width) override {
    return page::textWidth(font, text, width);
  }
  bool drawText(Surface& surface, const RECT& clip, int x, int baseline, const FontRequest& font,
                const std::string& text, std::uint32_t pixel) override {
    return page::drawText(surface, clip, x, baseline, font, text, pixel);
  }
};

}  // namespace

Toolkit& toolkit() {
  // Built on the first call, so even code that runs during static initialisation gets a finished
  // object. The caller gets a reference to it and must not delete it.
  static WebToolkit layer;
  return layer;
}

}  // namespace standin
