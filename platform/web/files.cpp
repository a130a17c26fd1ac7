// Save As in the browser: the page's box asks for a name, the program writes
// the file into the page's memory, and the next pass of its loop hands it to
// the browser as a download.

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/web/web_layer.h"

// clang-format off
// The name the user gave in the page's Save As box into out (size bytes at
// most, with its zero); its length, 0 when cancelled.
EM_ASYNC_JS(int, jsSaveAs, (const char* title, const char* name, char* out, int size), {
  const chosen = await SpirelleUI.saveAs(UTF8ToString(title), UTF8ToString(name));
  stringToUTF8(chosen, out, size);
  return lengthBytesUTF8(chosen);
});
EM_JS(void, jsDownload, (const char* name, const void* bytes, int size), {
  SpirelleUI.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

namespace standin::page {
namespace {

// A picture that Save As named and the program is to write: once it is
// there, the browser gets it as a download. Files live in the page's memory
// only, in one folder of their own.
const char downloadFolder[] = "/downloads";
std::string pendingDownload;

// The last part of a name the user typed: no folders in the page's memory.
std::string baseName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base == "." || base == "..") base.clear();
  return base;
}

}  // namespace

void handOverDownload() {
  if (pendingDownload.empty()) return;
  const std::string path = std::string(downloadFolder) + "/" + pendingDownload;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    jsDownload(pendingDownload.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  // Written or not (the program has said why not), the file goes.
  in.close();
  std::remove(path.c_str());
  pendingDownload.clear();
}

// When the browser runs the loop nothing may wait: the name offered is taken
// as it is.
bool saveFileName(const std::string& title, const std::string& name, std::string& chosen) {
  handOverDownload();
  std::string given = baseName(name);
  if (!browserRunsLoop()) {
    presentShown();
    char typed[1024];
    const int n = jsSaveAs(utf8(title).c_str(), utf8(given).c_str(), typed, sizeof typed);
    if (n <= 0 || n >= static_cast<int>(sizeof typed)) return false;
    given = baseName(std::string(typed, static_cast<std::size_t>(n)));
  }
  if (given.empty()) return false;
  mkdir(downloadFolder, 0700);
  // A name without a type is a PNG picture, as in the desktop's dialog.
  if (given.find('.') == std::string::npos) given += ".png";
  pendingDownload = given;
  chosen = std::string(downloadFolder) + "/" + given;
  return true;
}

}  // namespace standin::page
