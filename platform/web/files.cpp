// Save As in the browser: the page's box asks for a name, the program writes
// the file into the page's memory, and the next pass of its loop hands it to
// the browser as a download.

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <vector>

#include "platform/web/web_layer.h"
#include "text/shown_text.h"
#include "text/utf8.h"

// clang-format off
// The name the user gave in the page's Save As box into out (size bytes at
// most, with its zero); its length, 0 when cancelled. `types` are the file
// types' names, one a line, `*type` the one chosen (0 the first), in and out.
EM_ASYNC_JS(int, jsSaveAs, (const char* title, const char* name, const char* types, int* type,
                            char* out, int size), {
  const answer = await SpirelleUI.saveAs(UTF8ToString(title), UTF8ToString(name),
                                         UTF8ToString(types), HEAP32[type >> 2]);
  HEAP32[type >> 2] = answer.type;
  stringToUTF8(answer.name, out, size);
  return lengthBytesUTF8(answer.name);
});
// The page's Open box: the file the user picked, its name into `name` and
// its length the answer (-1 when cancelled); its bytes then by jsTakeOpened.
EM_ASYNC_JS(int, jsOpenFile, (const char* title, const char* accept, char* name, int size), {
  const file = await SpirelleUI.openFile(UTF8ToString(title), UTF8ToString(accept));
  if (!file) return -1;
  stringToUTF8(file.name, name, size);
  SpirelleUI.opened = file.bytes;
  return file.bytes.length;
});
EM_JS(void, jsTakeOpened, (void* bytes, int size), {
  const opened = SpirelleUI.opened || new Uint8Array(0);
  HEAPU8.set(opened.subarray(0, size), bytes);
  SpirelleUI.opened = null;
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
  // (C files, not streams, here and below: the page then carries no stream
  // library.)
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    std::vector<char> bytes;
    char block[65536];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0) bytes.insert(bytes.end(), block, block + n);
    std::fclose(in);
    jsDownload(pendingDownload.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  // Written or not (the program has said why not), the file goes.
  std::remove(path.c_str());
  pendingDownload.clear();
}

// When the browser runs the loop nothing may wait: the name offered is taken
// as it is.
bool saveFileName(const std::string& title, const std::vector<std::string>& types, int& type,
                  const std::string& name, std::string& chosen) {
  handOverDownload();
  std::string given = baseName(name);
  if (!browserRunsLoop()) {
    presentShown();
    std::string typeList;
    for (const std::string& t : types) typeList += (typeList.empty() ? "" : "\n") + utf8(t);
    char typed[1024];
    int index = type;
    const int n = jsSaveAs(utf8(title).c_str(), utf8(given).c_str(), typeList.c_str(), &index,
                           typed, sizeof typed);
    if (n <= 0 || n >= static_cast<int>(sizeof typed)) return false;
    if (index >= 0 && index < static_cast<int>(types.size())) type = index;
    given = baseName(std::string(typed, static_cast<std::size_t>(n)));
  }
  if (given.empty()) return false;
  mkdir(downloadFolder, 0700);
  // A name without a type gets the dialog's default one from the program.
  pendingDownload = given;
  chosen = std::string(downloadFolder) + "/" + given;
  return true;
}

// The file is put into the page's memory under its own name (letters and
// digits of any language, dots, dashes and underscores kept, anything else an
// underscore), in the program's folder, where the program then reads it as
// any file.
bool openFileName(const std::string& title, const std::vector<std::string>& patterns,
                  std::string& chosen) {
  if (browserRunsLoop()) return false;
  presentShown();
  std::string accept;
  for (const std::string& p : patterns) {
    std::size_t at = 0;
    while (at < p.size()) {
      const std::size_t end = std::min(p.find(';', at), p.size());
      const std::string one = p.substr(at, end - at);
      if (one.rfind("*.", 0) == 0 && one != "*.*") accept += (accept.empty() ? "" : ",") + one.substr(1);
      at = end + 1;
    }
  }
  char name[512];
  const int size = jsOpenFile(utf8(title).c_str(), accept.c_str(), name, sizeof name);
  if (size < 0) return false;
  const std::string given = baseName(name);
  std::string safe;
  for (std::size_t i = 0; i < given.size();) {
    unsigned code = 0;
    const std::size_t length = utf8Sequence(given, i, code);
    const char c = given[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '-' || c == '_' || (code >= 0xA0 && length > 1 && !isShownEscaped(code)))
      safe.append(given, i, length);  // letters of any language too (κ.csv)
    else
      safe += '_';
    i += length ? length : 1;
  }
  if (safe.empty() || safe[0] == '.') safe = "curve" + safe;
  std::vector<char> bytes(static_cast<std::size_t>(size));
  jsTakeOpened(bytes.data(), size);
  std::FILE* out = std::fopen(safe.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) return false;
  chosen = safe;
  return true;
}

}  // namespace standin::page
