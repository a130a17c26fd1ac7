#pragma once

// UTF-8, the encoding of every text inside the program: what the user types
// in a dialog or the page, the command line, the page's address, sample
// files and file names. Each platform layer hands its toolkit's text over as
// UTF-8 and takes it back so. Bytes that are not UTF-8 (a file written in a
// Windows code page) are kept as they are; each counts as one character, and
// a toolkit that needs UTF-8 sees it as U+FFFD.

#include <cstddef>
#include <string>

// The length of the UTF-8 sequence at `i` and its code point; 0 when the
// bytes there are not one (overlong, a surrogate, beyond U+10FFFF, cut off).
inline std::size_t utf8Sequence(const std::string& text, std::size_t i, unsigned& code) {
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

// The bytes of the character at `i`: its sequence, or one stray byte.
inline std::size_t utf8CharacterLength(const std::string& text, std::size_t i) {
  unsigned code = 0;
  const std::size_t length = utf8Sequence(text, i, code);
  return length ? length : 1;
}

// How many characters the text holds.
inline std::size_t utf8Characters(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += utf8CharacterLength(text, i)) ++count;
  return count;
}

// The bytes of the text's first `count` characters.
inline std::size_t utf8PrefixBytes(const std::string& text, std::size_t count) {
  std::size_t i = 0;
  for (; i < text.size() && count > 0; --count) i += utf8CharacterLength(text, i);
  return i;
}

// The most of the text's first `bytes` bytes that ends between characters.
inline std::size_t utf8FittingBytes(const std::string& text, std::size_t bytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = i + utf8CharacterLength(text, i);
    if (next > bytes) break;
    i = next;
  }
  return i;
}

inline void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text for a toolkit that takes UTF-8 only: each stray byte as U+FFFD.
inline std::string wellFormedUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    const std::size_t length = utf8Sequence(text, i, code);
    if (length) {
      out.append(text, i, length);
      i += length;
    } else {
      appendUtf8(out, 0xFFFD);
      ++i;
    }
  }
  return out;
}
