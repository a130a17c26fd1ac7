// The browser's entry: the program proper starts at WinMain, as on Windows,
// with the page's address options as its command line; when it returns the
// page says that the program has ended.

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/program.h"

// clang-format off
// The command line as UTF-8 into out[0..size); returns the bytes it needs.
EM_JS(int, jsCommandLine, (char* out, int size), {
  const line = SpirelleUI.commandLine(location.search);
  if (size > 0) stringToUTF8(line, out, size);
  return lengthBytesUTF8(line) + 1;
});
EM_JS(void, jsProgramEnded, (int code), { SpirelleUI.programEnded(code); });
// clang-format on

namespace {

// The help page is served beside this page, not kept in the program's own
// file system; WinHelp looks for it there first, so the entry that stands
// for it is made here.
void markHelpDocument() {
  if (std::FILE* f = std::fopen("/spirelle-help.html", "w")) std::fclose(f);
}

// The command line in the program's 8-bit set: characters beyond Latin-1
// become '?', as a Windows of that code page would pass them.
std::string latin1(const char* utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    unsigned c = *p++;
    if (c >= 0x80) {
      int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      c &= 0x3F >> more;
      while (more-- > 0 && (*p & 0xC0) == 0x80) c = c << 6 | (*p++ & 0x3F);
    }
    out += c < 256 ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace

int main() {
  std::string page(static_cast<std::size_t>(jsCommandLine(nullptr, 0)), '\0');
  jsCommandLine(page.data(), static_cast<int>(page.size()));
  std::string commandLine = latin1(page.c_str());
  markHelpDocument();
  const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
  jsProgramEnded(code);
  return code;
}
