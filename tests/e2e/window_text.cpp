// window_text.exe TITLE: prints what a person sees in the top-level window
// titled TITLE of any process (a message box, a dialog): one line per
// control, its id, whether it is enabled, and its text, with a line break
// written as \n. Exit status 1 when there is no such window, 2 when there
// is more than one.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Search {
  const char* title;
  HWND found;
  int count;
};

std::string textOf(HWND window) {
  // WM_GETTEXT reaches a control of another process as its own text, where
  // GetWindowText would answer from a cache for some controls.
  char text[4096] = "";
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 5000, &length))
    return "?";
  std::string out;
  for (const char* c = text; *c; ++c) {
    if (*c == '\r') continue;
    if (*c == '\n')
      out += "\\n";
    else
      out += *c;
  }
  return out;
}

BOOL CALLBACK onTopLevel(HWND window, LPARAM data) {
  Search& search = *reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(window)) return TRUE;
  char title[512] = "";
  GetWindowTextA(window, title, sizeof title);
  if (std::strcmp(title, search.title) == 0) {
    search.found = window;
    ++search.count;
  }
  return TRUE;
}

BOOL CALLBACK onChild(HWND control, LPARAM) {
  std::printf("%d\t%s\t%s\n", GetDlgCtrlID(control), IsWindowEnabled(control) ? "on" : "off",
              textOf(control).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_text TITLE\n");
    return 2;
  }
  Search search{argv[1], nullptr, 0};
  EnumWindows(onTopLevel, reinterpret_cast<LPARAM>(&search));
  if (search.count == 0) return 1;
  if (search.count > 1) {
    std::printf("%d windows\n", search.count);
    return 2;
  }
  EnumChildWindows(search.found, onChild, 0);
  std::fflush(stdout);
  return 0;
}
