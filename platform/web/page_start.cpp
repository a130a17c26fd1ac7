// The page's side of the browser's entry (see page_start.h).

#include "platform/web/page_start.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "platform/web/web_layer.h"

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
// The sample file the address carries (curve-data=), unpacked: its bytes
// into out[0..size) when they fit; returns their count, -1 without one.
EM_ASYNC_JS(int, jsCurveData, (char* out, int size), {
  const bytes = await SpirelleUI.curveData();
  if (!bytes) return -1;
  if (bytes.length <= size) HEAPU8.set(bytes, out);
  return bytes.length;
});
// clang-format on

namespace web {

std::vector<std::string> pageArguments() {
  std::string all(static_cast<std::size_t>(jsArguments(nullptr, 0)), '\0');
  jsArguments(all.data(), static_cast<int>(all.size()));
  std::vector<std::string> args;
  for (std::size_t at = 0, end; (end = all.find('\0', at)) < all.size() - 1; at = end + 1)
    args.push_back(all.substr(at, end - at));  // UTF-8, as the program takes it
  return args;
}

std::string pageAddressProblem() {
  std::string problem(static_cast<std::size_t>(jsAddressProblem(nullptr, 0)), '\0');
  jsAddressProblem(problem.data(), static_cast<int>(problem.size()));
  return problem.c_str();
}

void preparePageFiles(const std::vector<std::string>& args) {
  // WinHelp looks for the help page in the program's file system first.
  if (std::FILE* f = std::fopen("/spirelle-help.html", "w")) std::fclose(f);
  // A lesson on curve data names its file (?curve=wire.csv), which is the
  // user's, not the page's: the page asks for it before the program reads
  // it. Cancelled, the program says that the file is not there.
  // The last argument too: ?curve=NAME alone is the one argument --curve=NAME.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    if (args[i] == "--curve" && i + 1 < args.size()) name = args[i + 1];
    if (args[i].rfind("--curve=", 0) == 0) name = args[i].substr(8);
    // Only a file of the page's own folder, as Open Curve Data puts it.
    if (name.empty() || name.find('/', name[0] == '/' ? 1 : 0) != std::string::npos) continue;
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
      std::fclose(f);
      continue;
    }
    // A small file travels inside the address: no need to pick it again.
    std::vector<char> data(1024 * 1024);
    const int size = jsCurveData(data.data(), static_cast<int>(data.size()));
    if (size >= 0 && size <= static_cast<int>(data.size())) {
      if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
        const bool written = std::fwrite(data.data(), 1, static_cast<std::size_t>(size), f) ==
                             static_cast<std::size_t>(size);
        if (std::fclose(f) == 0 && written) continue;
        std::remove(name.c_str());
      }
    }
    std::string opened;
    if (standin::page::openFileName("Open Curve Data: this lesson's curve is " + name,
                                    {"*.csv"}, opened) &&
        opened != name)
      std::rename(opened.c_str(), name.c_str());
  }
}

void programEnded(int code) { jsProgramEnded(code); }

}  // namespace web
