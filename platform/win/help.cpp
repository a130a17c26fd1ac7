// Help > Contents on Windows. The program's help file is a WinHelp file, and
// where one lies beside the program the help viewer opens it, as always. But
// Windows 10 and 11 ship no viewer for .HLP files any more, so without the
// file the program's help page (spirelle-help.html, installed beside the
// program) is opened in the user's browser instead: ShellExecute on the
// page's own path, with no command interpreter and nothing else in the call.

#include <string>

#include "platform/win32.h"
// After windows.h, which these need.
#include <shellapi.h>

namespace {

// The folder of the running program, with its final backslash.
std::wstring programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// "spirelle.HLP" -> "spirelle-help.html": only the file's own name counts,
// whatever folders the name carries.
std::wstring pageFor(const char* helpFile) {
  std::string name = helpFile ? helpFile : "";
  name = name.substr(name.find_last_of("/\\") + 1);
  name = name.substr(0, name.rfind('.'));
  std::wstring page;
  for (char c : name) page += static_cast<wchar_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return page.empty() ? page : page + L"-help.html";
}

void tell(HWND owner, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), L"Help", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void openHelpContents(HWND owner, const char* helpFile) {
  const std::wstring folder = programFolder();
  std::wstring name;
  for (const char* p = helpFile ? helpFile : ""; *p; ++p) name += static_cast<wchar_t>(*p);
  const std::wstring hlp = folder + name.substr(name.find_last_of(L"/\\") + 1);
  if (!folder.empty() && !name.empty() && isFile(hlp)) {
    WinHelpW(owner, hlp.c_str(), HELP_CONTENTS, 0);
    return;
  }
  const std::wstring page = pageFor(helpFile);
  if (folder.empty() || page.empty() || !isFile(folder + page)) {
    tell(owner, L"Cannot find the help page " + folder + page + L".");
    return;
  }
  const HINSTANCE result = ShellExecuteW(owner, L"open", (folder + page).c_str(), nullptr,
                                         folder.c_str(), SW_SHOWNORMAL);
  // Values up to 32 are errors: no program is associated with web pages, or
  // the one that is failed to start.
  if (reinterpret_cast<INT_PTR>(result) <= 32)
    tell(owner, L"No program could open the help page " + folder + page + L".");
}
