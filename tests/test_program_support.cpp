#include "test_program_support.h"

#include <optional>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/long_work.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "platform/standin/menu_model.h"
#include "platform/testing.h"
#include "state/program_state.h"

namespace {

// The program the tests drive: a fresh one for every test.
std::optional<OwnedProgram> context;

}  // namespace

void resetProgram() {
  // What the last test left is released by its own program.
  if (!context) context.emplace();
  if (program().window.canvas) {
    program().window.canvas->destroy();
    delete program().window.canvas;
    program().window.canvas = nullptr;
  }
  releaseRibbon(program().built);
  standin::resetWindows();
  standin::clearMessageBoxes();
  standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
  // No test waits for a person in the Save As dialog: it is cancelled.
  standin::setSaveFileHandler([](const std::string&, const std::string&) { return std::string(); });
  standin::setOpenFileHandler([](const std::string&) { return std::string(); });
  // A dialog no test works is cancelled, never left waiting for a person.
  standin::setDialogHandler([](standin::DialogDriver& d) { d.press(IDCANCEL); });

  closeCurvatureWindow();  // the last run's graphs go with it
  context.reset();
  context.emplace();
  // No build stops to show its progress unless a test asks for the box.
  setLongWorkDelay(longWorkNever);
}

HWND startProgram() {
  resetProgram();
  registerMainWindowClass(nullptr);
  return createMainWindow(nullptr, SW_SHOWNORMAL);
}

bool isChecked(HWND window, UINT id) {
  HMENU menu = GetMenu(window);
  // CheckMenuItem returns the state it replaces, so the mark is removed to read it and then put
  // back.
  const DWORD previous = CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(menu, id, MF_BYCOMMAND | previous);
  return previous == MF_CHECKED;
}

void command(HWND window, UINT id) {
  SendMessageA(window, WM_COMMAND, id, 0);
}

void typeKey(HWND window, char key) {
  // Without the cast, a char above 127 could be sign-extended into a huge WPARAM.
  SendMessageA(window, WM_CHAR, static_cast<unsigned char>(key), 0);
}

void useOneSecondFakeClock() {
  // A local static runs its initialiser on the first call only, so later calls never set the clock
  // back.
  static const bool installed = [] {
    standin::FakeTime t;
    t.counter = 1LL << 40;
    // Advancing by one full frequency per reading makes each reading one second later.
    t.counterStep = t.frequency;
    standin::useFakeTime(t);
    return true;
  }();
  (void)installed;
}

namespace {

// Goes depth first; a popup contributes its items but not its own title.
void collectItems(HMENU menu, std::vector<std::pair<UINT, std::string>>& out) {
  for (const standin::MenuItem& item : menu->items) {
    if (item.popup)
      collectItems(item.popup.get(), out);
    else if (!item.separator)
      out.emplace_back(item.id, item.text);
  }
}

}  // namespace

std::vector<std::pair<UINT, std::string>> menuItemTexts(HWND window) {
  std::vector<std::pair<UINT, std::string>> items;
  if (HMENU menu = GetMenu(window)) collectItems(menu, items);
  return items;
}
