// USER32 stand-in: menus loaded from the resource script, their check marks,
// and the Qt menu bar that shows a window's menu.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <cstdio>

#include "platform/qt/internal.h"
#include "platform/qt/menu_model.h"
#include "platform/testing.h"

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

// Win32 right-justifies the menu bar items from one whose text starts with
// \b; QMenuBar does the same after a separator when its style asks for one.
// Alt pressed and released alone enters the menu bar, as on Windows.
class MenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DrawMenuBarSeparator || hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

QStyle* menuBarStyle() {
  static QPointer<MenuBarStyle> style;
  if (!style) {
    style = new MenuBarStyle;
    style->setParent(qApp);  // goes with the application, after its widgets
  }
  return style;
}

QString qtText(const std::string& text) {
  return QString::fromLatin1(text.c_str());
}

// Only a marked item is checkable: Qt draws an empty box beside the others,
// where Win32 draws nothing.
void showMark(QAction* action, bool checked) {
  action->setCheckable(checked);
  action->setChecked(checked);
}

void addCommand(QWidget* menu, HWND window, standin::MenuItem& item) {
  auto* action = new QAction(qtText(item.text), menu);
  showMark(action, item.checked);
  action->setEnabled(!item.grayed);
  standin::MenuItem* model = &item;
  QObject::connect(action, &QAction::triggered, action, [window, model, action] {
    // Qt toggles a checkable action by itself; in Win32 only the program's
    // CheckMenuItem moves a mark.
    showMark(action, model->checked);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(model->id, 0), 0);
  });
  menu->addAction(action);
  item.action = action;
}

void fillMenu(QMenu* menu, HWND window, HMENU source) {
  for (auto& item : source->items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (item.popup) {
      QMenu* sub = menu->addMenu(qtText(item.text));
      sub->setEnabled(!item.grayed);
      fillMenu(sub, window, item.popup.get());
    } else {
      addCommand(menu, window, item);
    }
  }
}

}  // namespace

namespace standin {

QMenuBar* createMenuBar(HWND window, QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  bar->setNativeMenuBar(false);
  bar->setStyle(menuBarStyle());
  bool rightAligned = false;
  for (auto& item : window->menu->items) {
    std::string text = item.text;
    if (!text.empty() && text[0] == '\b') {
      text.erase(0, 1);
      if (!rightAligned) bar->addSeparator();
      rightAligned = true;
    }
    if (item.separator) continue;  // a bar has no separators of its own
    if (item.popup) {
      QMenu* menu = bar->addMenu(qtText(text));
      menu->setEnabled(!item.grayed);
      fillMenu(menu, window, item.popup.get());
    } else {
      addCommand(bar, window, item);
      item.action->setText(qtText(text));
    }
  }
  return bar;
}

bool triggerMenuItem(HWND window, UINT id) {
  if (!IsWindow(window)) return false;
  MenuItem* item = findMenuItem(window->menu, id);
  if (!item || !item->action || !item->action->isEnabled()) return false;
  item->action->trigger();
  return true;
}

}  // namespace standin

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
  return IsWindow(window) ? window->menu : nullptr;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
  if (!knownMenu(menu)) return static_cast<DWORD>(-1);
  standin::MenuItem* item = standin::findMenuItem(menu, id);
  if (!item) return static_cast<DWORD>(-1);
  const DWORD previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
  item->checked = (check & MF_CHECKED) != 0;
  if (item->action) showMark(item->action, item->checked);
  return previous;
}
