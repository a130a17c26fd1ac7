// The browser's entry: the program proper starts at WinMain, as on Windows,
// with the page's address options as its command line (quoted as Windows
// quotes arguments, so that each value stays one argument); when it returns
// the page says that the program has ended.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/address_options.h"
#include "app/command_line.h"
#include "app/program.h"
#include "spirelle_version.h"

// clang-format off
// The page's arguments as UTF-8, each ended by a NUL, into out[0..size);
// returns the bytes they need.
EM_JS(int, jsArguments, (char* out, int size), {
  const end = String.fromCharCode(0);
  const all = SpirelleUI.commandArguments(location.search).map((a) => a + end).join("");
  if (size > 0) stringToUTF8(all, out, size);
  return lengthBytesUTF8(all) + 1;
});
// What the page found wrong in its address; the bytes it needs, as above.
EM_JS(int, jsAddressProblem, (char* out, int size), {
  const text = SpirelleUI.addressProblem();
  if (size > 0) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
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

// An argument in the program's 8-bit set: characters beyond Latin-1 become
// '?', as a Windows of that code page would pass them.
std::string latin1(const std::string& utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.c_str());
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
  std::string all(static_cast<std::size_t>(jsArguments(nullptr, 0)), '\0');
  jsArguments(all.data(), static_cast<int>(all.size()));
  std::vector<std::string> args;
  for (std::size_t at = 0, end; (end = all.find('\0', at)) < all.size() - 1; at = end + 1)
    args.push_back(latin1(all.substr(at, end - at)));
  std::string problem(static_cast<std::size_t>(jsAddressProblem(nullptr, 0)), '\0');
  jsAddressProblem(problem.data(), static_cast<int>(problem.size()));
  addressProblem = problem.c_str();
  optionsFromAddress = true;
  // ?version: the version in a box, and the page goes on.
  const auto version = std::find(args.begin(), args.end(), "--version");
  const bool showVersion = version != args.end();
  if (showVersion) args.erase(version);
  std::string commandLine = joinCommandLine(args);
  markHelpDocument();
  if (showVersion)
    MessageBoxA(nullptr, "Spirelle " SPIRELLE_VERSION, "Spirelle", MB_OK | MB_ICONINFORMATION);
  const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
  jsProgramEnded(code);
  return code;
}
