#include "text/shown_text.h"

#include <cstdio>

#include "text/utf8.h"

bool isShownEscaped(unsigned code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF;
}

std::string shownText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char escape[16];
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    const std::size_t length = utf8Sequence(text, i, code);
    if (length == 0) {
      // Not UTF-8: a byte of the Windows code page (é as 0xE9), shown as it
      // is there; a UTF-8 terminal shows it as a replacement character.
      out += text[i];
      ++i;
      continue;
    }
    if (isShownEscaped(code)) {
      std::snprintf(escape, sizeof escape, "U+%04X", code);
      out += escape;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}
