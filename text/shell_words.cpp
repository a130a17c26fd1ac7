#include "text/shell_words.h"

#include <cstdio>

namespace {

bool plain(const std::string& word, const char* safe) {
  return !word.empty() && word.find_first_not_of(safe) == std::string::npos;
}

std::string named(unsigned char c) {
  char text[16];
  if (c < 0x20 || c == 0x7F)
    std::snprintf(text, sizeof text, "U+%04X", c);
  else if (c >= 0x80)
    std::snprintf(text, sizeof text, "byte 0x%02X", c);
  else
    std::snprintf(text, sizeof text, "\"%c\"", c);
  return text;
}

}  // namespace

std::string posixShellWord(const std::string& word) {
  // '=' only after the first character: zsh expands a word that starts with it.
  if (plain(word, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./,:=+-") &&
      word[0] != '=')
    return word;
  std::string out = "'";
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

bool windowsShellWord(const std::string& word, std::string& out, std::string& why) {
  for (char ch : word) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // 0x91 to 0x94 are the typographic quotes in the Windows code page.
    if (c < 0x20 || c == 0x7F || c == '"' || c == '%' || c == '$' || c == '`' ||
        (c >= 0x91 && c <= 0x94)) {
      why = "it has " + named(c) + ", which the Windows command prompt or PowerShell would " +
            "not take literally";
      return false;
    }
  }
  // No ',' unquoted: PowerShell would read a list.
  if (plain(word, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./\\:=+-")) {
    out = word;
    return true;
  }
  out = "\"";
  std::size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
  return true;
}

bool shellWord(bool windows, const std::string& word, std::string& out, std::string& why) {
  if (windows) return windowsShellWord(word, out, why);
  out = posixShellWord(word);
  return true;
}
