// A terminal here takes the UTF-8 bytes as they are, like a pipe or a file.

#include "platform/console_text.h"

bool writeText(std::FILE* to, const char* text, std::size_t length) {
  return std::fwrite(text, 1, length, to) == length;
}
