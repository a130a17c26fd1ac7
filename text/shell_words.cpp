#include "text/shell_words.h"

#include <cstdio>

#include "text/utf8.h"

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
  for (std::size_t i = 0; i < word.size();) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    unsigned code = 0;
    const std::size_t length = utf8Sequence(word, i, code);
    // PowerShell takes the typographic quotes (U+2018 to U+201E) as quotes;
    // 0x91 to 0x94 are those of the Windows code page, a byte that is not
    // UTF-8 here.
    const bool quote = length == 0 ? c >= 0x91 && c <= 0x94 : code >= 0x2018 && code <= 0x201E;
    if (c < 0x20 || c == 0x7F || c == '"' || c == '%' || c == '$' || c == '`' || quote) {
      if (length > 1) {
        char text[16];
        std::snprintf(text, sizeof text, "U+%04X", code);
        why = std::string("it has ") + text;
      } else {
        why = "it has " + named(c);
      }
      why += ", which the Windows command prompt or PowerShell would not take literally";
      return false;
    }
    i += length ? length : 1;
  }
  // No ',' unquoted: PowerShell would read a list.
  if (plain(word, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./\\:=+-")) {
    out = word;
    return true;
  }
  out.assign(1, '"');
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
  // The command is copied as text, which is UTF-8 here: a byte that is not
  // would come back as another character, naming another file.
  for (std::size_t i = 0; i < word.size(); i += utf8CharacterLength(word, i)) {
    unsigned code = 0;
    if (utf8Sequence(word, i, code) == 0) {
      why = "it has " + named(static_cast<unsigned char>(word[i])) +
            ", which is not UTF-8: the copied text would hold another character in its place";
      return false;
    }
  }
  out = posixShellWord(word);
  return true;
}
