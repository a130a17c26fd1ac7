// Types keys into the program's own window and prints, after each, where the
// light is, the shading, and the check marks of the View menu's Light on Top
// and Shading items. Built twice, against the real Win32 API (run under
// Wine) and against the Qt stand-in; both transcripts must be the expected
// one: the keys move the marks exactly as the menu items do.

#include <cstdio>

#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "app/view_command.h"
#include "state/program_state.h"

namespace {

// CheckMenuItem answers with the mark it replaced: put that one back.
const char* mark(HMENU menu, UINT id) {
  const DWORD was = CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
  if (was == static_cast<DWORD>(-1)) return "missing";
  const bool checked = (was & MF_CHECKED) != 0;
  CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  return checked ? "checked" : "clear";
}

void report(HWND window, const char* after) {
  const HMENU menu = GetMenu(window);
  std::printf("%s: light %s, Light on Top %s; shading %s, Fast %s, Pretty %s\n", after,
              program().view.light.y > 0 ? "on top" : "below", mark(menu, IDM_LIGHT_ON_TOP),
              program().window.shadingMode == 1 ? "pretty" : "fast", mark(menu, IDM_FAST_SHADING),
              mark(menu, IDM_PRETTY_SHADING));
}

// Delivers everything posted so far, as the program's loop would.
void drain() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void type(HWND window, char key, const char* after) {
  PostMessageA(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(key)), 1);
  drain();
  report(window, after);
}

void choose(HWND window, UINT id, const char* after) {
  PostMessageA(window, WM_COMMAND, id, 0);
  drain();
  report(window, after);
}

}  // namespace

int main() {
  OwnedProgram context;  // the probe owns the program it drives
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  registerMainWindowClass(instance);
  const HWND window = createMainWindow(instance, SW_HIDE);
  if (!window) {
    std::printf("no window\n");
    return 1;
  }
  drain();
  report(window, "start");
  type(window, 'u', "u");
  type(window, 'o', "o");
  type(window, 'u', "u again");
  type(window, 'O', "O");
  type(window, 'o', "o again");
  choose(window, IDM_LIGHT_ON_TOP, "View > Light on Top");
  choose(window, IDM_PRETTY_SHADING, "View > Shading > Pretty Shading");
  type(window, 'u', "u after the menu");
  DestroyWindow(window);
  drain();
  std::fflush(stdout);
  return 0;
}
