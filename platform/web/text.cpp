// Text as the page takes it: UTF-8 and JSON strings.

#include "platform/web/web_layer.h"
#include "text/utf8.h"

namespace standin::page {

std::string utf8(const std::string& text) {
  return wellFormedUtf8(text);
}

void appendJsonString(std::string& out, const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : utf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

}  // namespace standin::page
