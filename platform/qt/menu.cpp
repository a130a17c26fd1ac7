// The Qt menu bar that shows a window's menu: built from the core's menu
// data, its check marks following CheckMenuItem, its items choosing commands.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <unordered_map>

#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_testing.h"

namespace {

// The action that shows each menu item in a menu bar. Items live as long as
// the program; an action goes with its menu bar, and its entry is then null.
std::unordered_map<const standin::MenuItem*, QPointer<QAction>>& actions() {
  static std::unordered_map<const standin::MenuItem*, QPointer<QAction>> shown;
  return shown;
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
  return QString::fromUtf8(text.c_str());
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
    standin::feed::menuCommand(window, model->id);
  });
  menu->addAction(action);
  actions()[&item] = action;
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

namespace standin::qt {

bool menuOpen() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         QApplication::activePopupWidget();
}

QAction* actionOf(const MenuItem& item) {
  const auto it = actions().find(&item);
  return it == actions().end() ? nullptr : it->second.data();
}

void showMenuMark(const MenuItem& item) {
  if (QAction* action = actionOf(item)) showMark(action, item.checked);
}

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
      actionOf(item)->setText(qtText(text));
    }
  }
  return bar;
}

}  // namespace standin::qt

namespace standin {

QAction* menuAction(HWND window, UINT id) {
  if (!IsWindow(window)) return nullptr;
  const MenuItem* item = findMenuItem(window->menu, id);
  return item ? qt::actionOf(*item) : nullptr;
}

bool triggerMenuItem(HWND window, UINT id) {
  QAction* action = menuAction(window, id);
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

}  // namespace standin
