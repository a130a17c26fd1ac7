// USER32, KERNEL32, COMDLG32 and SHELL32 stand-in: the clipboard's text and
// the global memory that carries it, the Save As dialog, the program's file
// name, files dropped on a window.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/standin/toolkit.h"
#include "platform/testing.h"
#include "text/utf8.h"

namespace {

// A block of GlobalAlloc: its bytes, and whether the clipboard owns it.
struct GlobalBlock {
  std::vector<char> bytes;
};

struct ShellState {
  bool open = false;
  HWND owner = nullptr;
  GlobalBlock* text = nullptr;  // owned by the clipboard
  UINT textFormat = CF_TEXT;     // as which the program put it there
  // A UTF-8 copy kept apart from the block, so it outlives dropClipboardText and is what
  // clipboardText() returns after the block is gone.
  std::string lastText;
  standin::SaveFileHandler saveHandler;
  int saveRequests = 0;
  std::vector<std::pair<std::string, std::string>> saveTypes;
  standin::OpenFileHandler openHandler;
};

// Built on the first call, so code that runs during static initialisation also finds it ready.
ShellState& state() {
  static ShellState s;
  return s;
}

// The pointer is reset so that a second drop in a row deletes nothing.
void dropClipboardText() {
  delete state().text;
  state().text = nullptr;
}

}  // namespace

// The handle is the GlobalBlock pointer itself, which GlobalLock and GlobalFree cast back. The
// flags are ignored: every block comes zeroed.
HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  auto* block = new (std::nothrow) GlobalBlock;
  if (!block) return nullptr;
  try {
    // At least one byte, so that locking a block of size 0 still has an element to point at.
    // assign can throw when memory runs out, and callers expect null instead.
    block->bytes.assign(std::max<std::size_t>(bytes, 1), '\0');
  } catch (...) {
    delete block;
    return nullptr;
  }
  return block;
}

// Blocks don't move and no lock count is kept; the pointer holds until the block is freed or the
// clipboard drops it.
LPVOID GlobalLock(HGLOBAL memory) {
  return memory ? static_cast<GlobalBlock*>(memory)->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  (void)memory;
  return FALSE;  // no longer locked, as Win32 says it
}

// Not for a block that SetClipboardData has accepted: the clipboard deletes that one itself.
HGLOBAL GlobalFree(HGLOBAL memory) {
  delete static_cast<GlobalBlock*>(memory);
  return nullptr;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int bytes, WCHAR* out, int size) {
  if ((codePage != CP_UTF8 && codePage != CP_ACP) || !text || size < 0 || (size > 0 && !out))
    return 0;
  // -1: up to the zero byte, which is converted too.
  const std::string from = bytes < 0 ? std::string(text, std::strlen(text) + 1)
                                     : std::string(text, static_cast<std::size_t>(bytes));
  std::vector<WCHAR> units;
  for (std::size_t i = 0; i < from.size();) {
    unsigned code = 0xFFFD;  // a byte that is not UTF-8, as Windows gives it
    const std::size_t length = utf8Sequence(from, i, code);
    // A failed decode may have touched code, so the replacement is set again; one byte is then
    // skipped so that the loop always advances.
    if (!length) code = 0xFFFD;
    i += length ? length : 1;
    if (code >= 0x10000) {
      // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and
      // whose lower ten bits 0x200 give 0xDE00.
      units.push_back(static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<WCHAR>(code));
    }
  }
  if (units.size() > 0x7FFFFFFF) return 0;
  const int needed = static_cast<int>(units.size());
  // Size 0 only asks for the length. Otherwise the text is written whole or not at all.
  if (size == 0) return needed;
  if (needed > size) return 0;
  std::copy(units.begin(), units.end(), out);
  return needed;
}

BOOL OpenClipboard(HWND owner) {
  ShellState& s = state();
  if (s.open) return FALSE;
  s.open = true;
  s.owner = owner;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!state().open) return FALSE;
  dropClipboardText();
  return TRUE;
}

// On success the clipboard owns the block and the caller must not free it; on a null return from
// the first check it stays the caller's.
HANDLE SetClipboardData(UINT format, HANDLE memory) {
  ShellState& s = state();
  if (!s.open || (format != CF_TEXT && format != CF_UNICODETEXT) || !memory) return nullptr;
  dropClipboardText();
  s.text = static_cast<GlobalBlock*>(memory);
  s.textFormat = format;
  const std::vector<char>& bytes = s.text->bytes;
  if (format == CF_TEXT) {
    // The text ends at its first zero byte, as CF_TEXT does.
    s.lastText = std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
  } else {
    // UTF-16 up to its first zero, as UTF-8 for the toolkit; a lone
    // surrogate becomes U+FFFD.
    s.lastText.clear();
    // A trailing odd byte is ignored. Units are copied out with memcpy because the bytes are
    // stored as plain chars.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      WCHAR unit;
      std::memcpy(&unit, bytes.data() + i, sizeof unit);
      if (unit == 0) break;
      unsigned code = unit;
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
        WCHAR low;
        std::memcpy(&low, bytes.data() + i + 2, sizeof low);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // The reverse of the split in MultiByteToWideChar: 0xD83D and 0xDE00 give 0x10000 +
          // 0xF400 + 0x200 = 0x1F600. The extra step over the low half keeps it from being read
          // again as a lone surrogate.
          code = 0x10000 + ((unit - 0xD800u) << 10) + (low - 0xDC00u);
          i += 2;
        }
      }
      appendUtf8(s.lastText, code >= 0xD800 && code <= 0xDFFF ? 0xFFFDu : code);
    }
  }
  standin::toolkit().clipboardChanged(s.lastText);
  return memory;
}

// Nothing is converted: text put there as CF_UNICODETEXT is not found as CF_TEXT. The block
// returned still belongs to the clipboard.
HANDLE GetClipboardData(UINT format) {
  ShellState& s = state();
  return s.open && s.text && format == s.textFormat ? s.text : nullptr;
}

BOOL CloseClipboard() {
  ShellState& s = state();
  if (!s.open) return FALSE;
  s.open = false;
  s.owner = nullptr;
  return TRUE;
}

namespace {

// "Name\0*.png\0Name\0*.svg\0\0" into its pairs.
std::vector<std::pair<std::string, std::string>> filterPairs(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!filter) return pairs;
  // An empty name ends the list, and a name with no pattern after it is dropped. Each step passes
  // the string and its zero: "Name" moves on by 5.
  while (*filter) {
    std::string name = filter;
    filter += name.size() + 1;
    if (!*filter) break;
    std::string pattern = filter;
    filter += pattern.size() + 1;
    pairs.emplace_back(std::move(name), std::move(pattern));
  }
  return pairs;
}

}  // namespace

BOOL GetSaveFileNameA(LPOPENFILENAMEA d) {
  if (!d || !d->lpstrFile || d->nMaxFile == 0) return FALSE;
  ShellState& s = state();
  ++s.saveRequests;
  const std::string title = d->lpstrTitle ? d->lpstrTitle : "Save As";
  // The buffer works both ways: on entry it holds the suggested name, read no further than
  // nMaxFile.
  const std::string start(d->lpstrFile, strnlen(d->lpstrFile, d->nMaxFile));
  auto filters = filterPairs(d->lpstrFilter);
  // nFilterIndex counts from 1 and the toolkit from 0; 0 falls back to the first filter.
  int index = d->nFilterIndex > 0 ? static_cast<int>(d->nFilterIndex) - 1 : 0;
  std::string chosen;
  // An installed handler takes the place of the toolkit's dialog, and an empty answer counts as
  // cancelled.
  if (s.saveHandler) {
    chosen = s.saveHandler(title, start);
  } else if (!standin::toolkit().saveFileName(d->hwndOwner, title, filters, index, start, chosen)) {
    chosen.clear();
  }
  // Stored before the cancel check, so lastSaveFileTypes() reports a cancelled request too.
  s.saveTypes = std::move(filters);
  if (chosen.empty()) return FALSE;
  // A name without an extension gets the default one, as the dialog does.
  const std::size_t slash = chosen.find_last_of('/');
  // Only the part after the last slash is searched for a dot: "/a.b/plot" with "png" becomes
  // "/a.b/plot.png".
  if (d->lpstrDefExt && *d->lpstrDefExt &&
      chosen.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
    chosen += std::string(".") + d->lpstrDefExt;
  if (chosen.size() + 1 > d->nMaxFile) return FALSE;  // as FNERR_BUFFERTOOSMALL
  std::memcpy(d->lpstrFile, chosen.c_str(), chosen.size() + 1);
  d->nFilterIndex = static_cast<DWORD>(index + 1);
  const std::size_t nameAt = chosen.find_last_of('/');
  // For "/tmp/a.svg" the name starts at 5 and the extension at 7. A dot before the name belongs to
  // a directory and gives 0.
  d->nFileOffset = static_cast<WORD>(nameAt == std::string::npos ? 0 : nameAt + 1);
  const std::size_t dot = chosen.rfind('.');
  d->nFileExtension =
      static_cast<WORD>(dot == std::string::npos || dot < d->nFileOffset ? 0 : dot + 1);
  return TRUE;
}

// Like GetSaveFileNameA, but with no suggested name, default extension or request count.
BOOL GetOpenFileNameA(LPOPENFILENAMEA d) {
  if (!d || !d->lpstrFile || d->nMaxFile == 0) return FALSE;
  ShellState& s = state();
  const std::string title = d->lpstrTitle ? d->lpstrTitle : "Open";
  const auto filters = filterPairs(d->lpstrFilter);
  int index = d->nFilterIndex > 0 ? static_cast<int>(d->nFilterIndex) - 1 : 0;
  std::string chosen;
  if (s.openHandler) {
    chosen = s.openHandler(title);
  } else if (!standin::toolkit().openFileName(d->hwndOwner, title, filters, index, chosen)) {
    chosen.clear();
  }
  if (chosen.empty() || chosen.size() + 1 > d->nMaxFile) return FALSE;
  std::memcpy(d->lpstrFile, chosen.c_str(), chosen.size() + 1);
  d->nFilterIndex = static_cast<DWORD>(index + 1);
  const std::size_t nameAt = chosen.find_last_of('/');
  d->nFileOffset = static_cast<WORD>(nameAt == std::string::npos ? 0 : nameAt + 1);
  const std::size_t dot = chosen.rfind('.');
  d->nFileExtension =
      static_cast<WORD>(dot == std::string::npos || dot < d->nFileOffset ? 0 : dot + 1);
  return TRUE;
}

// What an HDROP holds: the dropped files' paths.
struct HDROP__ {
  std::vector<std::string> files;
};

void DragAcceptFiles(HWND window, BOOL accept) {
  if (!standin::isLiveWindow(window)) return;
  window->acceptsFiles = accept != FALSE;
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
  if (!drop) return 0;
  // This index asks for the number of files, so it has to be handled before the range check that
  // would reject it.
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
  if (index >= drop->files.size()) return 0;
  const std::string& path = drop->files[index];
  // The length without the closing zero; a caller's buffer needs one byte more.
  if (!file) return static_cast<UINT>(path.size());
  if (size == 0) return 0;
  const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(file, path.data(), n);
  file[n] = '\0';
  return static_cast<UINT>(n);
}

// Ends the life of the object made in filesDropped; the program calls it when done with
// WM_DROPFILES.
void DragFinish(HDROP drop) {
  delete drop;
}

void standin::feed::filesDropped(HWND window, const std::vector<std::string>& paths) {
  if (paths.empty() || !isLiveWindow(window) || !window->acceptsFiles) return;
  HDROP drop = new HDROP__{paths};
  // Once posted, the message carries the only pointer to the drop, which DragFinish deletes; if
  // posting fails it is deleted here.
  if (!PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) delete drop;
}

DWORD GetModuleFileNameA(HINSTANCE module, LPSTR name, DWORD size) {
  if (module || !name || size == 0) return 0;
  std::error_code error;
  // The error_code overload reports a failed read without throwing.
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error || path.empty()) return 0;
  // Too small: cut to fit, still ended by a zero, and the size returned.
  const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(name, path.data(), n);
  name[n] = '\0';
  // A path of 10 characters with size 8 copies 7 and returns 8; a path that fits returns less than
  // size.
  return n < path.size() ? size : static_cast<DWORD>(n);
}

namespace standin {

std::string clipboardText() {
  return state().lastText;
}

// Installing a handler also restarts the count that saveFileRequests() reports.
void setSaveFileHandler(SaveFileHandler handler) {
  state().saveHandler = std::move(handler);
  state().saveRequests = 0;
}

void setOpenFileHandler(OpenFileHandler handler) {
  state().openHandler = std::move(handler);
}

int saveFileRequests() {
  return state().saveRequests;
}

// A reference into the shared state: the next save request replaces its contents.
const std::vector<std::pair<std::string, std::string>>& lastSaveFileTypes() {
  return state().saveTypes;
}

}  // namespace standin
