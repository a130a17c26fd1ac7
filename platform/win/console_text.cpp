#include "platform/win/console_text.h"

#include <io.h>

#include <cstdio>
#include <string>

#include "platform/console_text.h"

namespace {

bool writeBytes(HANDLE h, const char* text, std::size_t left) {
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = left > 65536 ? 65536 : static_cast<DWORD>(left);
    if (!WriteFile(h, text, chunk, &written, nullptr) || written == 0) return false;
    text += written;
    left -= written;
  }
  return true;
}

// The text as UTF-16; a byte that is not UTF-8 shows as U+FFFD.
std::wstring wide(const char* text, int length) {
  std::wstring units;
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
  if (n <= 0) return units;
  units.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, text, length, &units[0], n);
  return units;
}

bool writeUnits(HANDLE h, const std::wstring& units) {
  const wchar_t* at = units.data();
  std::size_t left = units.size();
  while (left > 0) {
    // Older consoles refuse a write much beyond 64 KiB; a pair of
    // surrogates stays together.
    DWORD chunk = left > 8192 ? 8192 : static_cast<DWORD>(left);
    if (chunk < left && at[chunk - 1] >= 0xD800 && at[chunk - 1] <= 0xDBFF) --chunk;
    DWORD written = 0;
    if (!WriteConsoleW(h, at, chunk, &written, nullptr) || written == 0) return false;
    at += written;
    left -= written;
  }
  return true;
}

}  // namespace

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return h && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

bool writeTextTo(HANDLE h, const char* text, std::size_t length) {
  if (!isConsole(h) || length > 0x10000000) return writeBytes(h, text, length);
  try {
    return writeUnits(h, wide(text, static_cast<int>(length)));
  } catch (...) {  // no memory for the UTF-16 copy: the bytes, as before
    return writeBytes(h, text, length);
  }
}

bool isTerminal(std::FILE* stream) {
  const int fd = stream ? _fileno(stream) : -1;
  return fd >= 0 && isConsole(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

bool writeText(std::FILE* to, const char* text, std::size_t length) {
  const int fd = _fileno(to);
  const HANDLE h = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
  if (!isConsole(h)) return std::fwrite(text, 1, length, to) == length;
  // What the stream still holds goes first, in its place.
  std::fflush(to);
  return writeTextTo(h, text, length);
}
