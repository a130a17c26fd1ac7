// A terminal here takes the UTF-8 bytes as they are, like a pipe or a file.

#include "platform/console_text.h"

#include <unistd.h>

// Under Node every standard stream answers as a terminal, the pipes too.
bool isTerminal(std::FILE* stream) {
#ifdef __EMSCRIPTEN__
  (void)stream;
  return false;
#else
  const int fd = stream ? fileno(stream) : -1;
  return fd >= 0 && isatty(fd) == 1;
#endif
}

bool writeText(std::FILE* to, const char* text, std::size_t length) {
  return std::fwrite(text, 1, length, to) == length;
}
