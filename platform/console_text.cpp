#include "platform/console_text.h"

#include <cstdarg>
#include <string>

// The text, made as vsnprintf makes it (on the stack where it fits), then
// written as it stands.
bool printText(std::FILE* to, const char* format, ...) {
  char small[512];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return false;
  }
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    return writeText(to, small, static_cast<std::size_t>(length));
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, again);
  va_end(again);
  text.resize(static_cast<std::size_t>(length));
  return writeText(to, text);
}
