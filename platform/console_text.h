#pragma once

// Messages for a person at a command prompt. The text is UTF-8; where the
// stream is a console it is shown as the characters it holds, whatever
// code page the console was left in, and anywhere else (a pipe, a file, a
// terminal that reads UTF-8) it goes out as exactly those bytes.

#include <cstddef>
#include <cstdio>
#include <string>

// Whether `stream` is a terminal (a console) that a person reads, not a
// pipe or a file; a line rewritten in place is meant only for one.
bool isTerminal(std::FILE* stream);

// Writes `text` whole to `to`; false when it could not be (a full disk, a
// closed pipe), with ferror(to) set where the stream itself failed.
bool writeText(std::FILE* to, const char* text, std::size_t length);
inline bool writeText(std::FILE* to, const std::string& text) {
  return writeText(to, text.data(), text.size());
}

// writeText of the text printf makes of `format` and what follows it.
bool printText(std::FILE* to, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
