// USER32 stand-in: menus loaded from the resource script and their check
// marks. A toolkit shows a window's menu from this data.

#include <cstdio>

#include "platform/standin/menu_model.h"
#include "platform/standin/toolkit.h"
#include "platform/standin/window.h"

namespace {

// Menus live as long as the program: a handle the program keeps stays safe.
std::vector<std::unique_ptr<HMENU__>>& loadedMenus() {
  static std::vector<std::unique_ptr<HMENU__>> menus;
  return menus;
}

bool contains(HMENU tree, HMENU menu) {
  if (tree == menu) return true;
  for (const auto& item : tree->items)
    if (item.popup && contains(item.popup.get(), menu)) return true;
  return false;
}

bool knownMenu(HMENU menu) {
  if (!menu) return false;
  for (const auto& m : loadedMenus())
    if (contains(m.get(), menu)) return true;
  return false;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  std::string error;
  std::unique_ptr<HMENU__> menu =
      standin::parseMenuResource(standin::programResourceFiles(), name, &error);
  if (!menu) {
    std::fprintf(stderr, "LoadMenuA: %s\n", error.c_str());
    return nullptr;
  }
  loadedMenus().push_back(std::move(menu));
  return loadedMenus().back().get();
}

HMENU GetMenu(HWND window) {
  return standin::isLiveWindow(window) ? window->menu : nullptr;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
  if (!knownMenu(menu)) return static_cast<DWORD>(-1);
  standin::MenuItem* item = standin::findMenuItem(menu, id);
  if (!item) return static_cast<DWORD>(-1);
  const DWORD previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
  item->checked = (check & MF_CHECKED) != 0;
  standin::toolkit().menuItemChanged(*item);
  return previous;
}
