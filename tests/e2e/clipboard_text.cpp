// clipboard_text.exe: prints the text on the Windows clipboard (its UTF-16,
// CF_UNICODETEXT, as UTF-8), as a program the user pastes into would get it;
// exit status 1 when there is none.

#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  if (!OpenClipboard(nullptr)) return 1;
  int status = 1;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
      std::string out(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
      if (bytes > 0 &&
          WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], bytes, nullptr, nullptr) == bytes) {
        std::fputs(out.c_str(), stdout);
        status = 0;
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return status;
}
