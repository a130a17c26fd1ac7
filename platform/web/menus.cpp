// The menu bar: the window's menu handed to the page as JSON, and its check
// marks kept up to date.

#include <emscripten.h>

#include "platform/web/web_layer.h"

// clang-format off
EM_JS(void, jsBuildMenuBar, (const char* json), {
  SpirelleUI.buildMenuBar(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, jsCheckMenuItem, (int id, int checked), { SpirelleUI.checkMenuItem(id, !!checked); });
// clang-format on

namespace standin::page {
namespace {

void appendMenu(std::string& out, const HMENU__& menu) {
  out += '[';
  bool first = true;
  for (const MenuItem& item : menu.items) {
    if (!first) out += ',';
    first = false;
    out += "{\"text\":";
    appendJsonString(out, item.text);
    out += ",\"id\":" + std::to_string(item.id);
    if (item.checked) out += ",\"checked\":true";
    if (item.grayed) out += ",\"grayed\":true";
    if (item.separator) out += ",\"separator\":true";
    if (item.popup) {
      out += ",\"popup\":";
      appendMenu(out, *item.popup);
    }
    out += '}';
  }
  out += ']';
}

}  // namespace

void showMenuBar(HWND window) {
  std::string json;
  appendMenu(json, *window->menu);
  jsBuildMenuBar(json.c_str());
}

void showMenuMark(const MenuItem& item) {
  if (!item.popup && !item.separator) jsCheckMenuItem(static_cast<int>(item.id), item.checked);
}

}  // namespace standin::page
