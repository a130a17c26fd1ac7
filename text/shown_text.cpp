#include "text/shown_text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at `i` and its code point; 0 when the
// bytes there are not one (overlong, a surrogate, beyond U+10FFFF, cut off).
std::size_t decoded(const std::string& text, std::size_t i, unsigned& code) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  std::size_t length;
  unsigned least;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2, code = c & 0x1Fu, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, code = c & 0x0Fu, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, code = c & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool isControl(unsigned code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF;
}

}  // namespace

std::string shownText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char escape[16];
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    const std::size_t length = decoded(text, i, code);
    if (length == 0) {
      // Not UTF-8: a byte of the Windows code page (é as 0xE9), shown as it
      // is there; a UTF-8 terminal shows it as a replacement character.
      out += text[i];
      ++i;
      continue;
    }
    if (isControl(code)) {
      std::snprintf(escape, sizeof escape, "U+%04X", code);
      out += escape;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}
