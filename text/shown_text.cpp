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
      // Not UTF-8: a byte of a Windows code page (é as 0xE9), by its value,
      // so that the message stays UTF-8 and says which byte it was.
      std::snprintf(escape, sizeof escape, "0x%02X", static_cast<unsigned char>(text[i]));
      out += escape;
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
