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

// The file's own name, whatever folders `helpFile` carries.
std::wstring ownName(const char* helpFile) {
  std::wstring name;
  for (const char* p = helpFile ? helpFile : ""; *p; ++p)
    name += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return name.substr(name.find_last_of(L"/\\") + 1);
}

// "spirelle.HLP" -> "spirelle-help.html".
std::wstring pageFor(const std::wstring& name) {
  std::wstring stem = name.substr(0, name.rfind(L'.'));
  for (wchar_t& c : stem)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return stem.empty() ? stem : stem + L"-help.html";
}

void tell(HWND owner, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), L"Help", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void openHelpContents(HWND owner, const char* helpFile) {
  const std::wstring folder = programFolder();
  const std::wstring name = ownName(helpFile);
  if (folder.empty() || name.empty()) {
    tell(owner, L"Cannot find the help page.");
    return;
  }
  if (isFile(folder + name)) {
    WinHelpW(owner, (folder + name).c_str(), HELP_CONTENTS, 0);
    return;
  }
  const std::wstring page = folder + pageFor(name);
  if (!isFile(page)) {
    tell(owner, L"Cannot find the help page " + page + L".");
    return;
  }
  const HINSTANCE result =
      ShellExecuteW(owner, L"open", page.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
  // Values up to 32 are errors: no program is associated with web pages, or
  // the one that is failed to start.
  if (reinterpret_cast<INT_PTR>(result) <= 32)
    tell(owner, L"No program could open the help page " + page + L".");
}
