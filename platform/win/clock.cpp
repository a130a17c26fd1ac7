#include <ctime>

#include "platform/win32.h"

// On Windows the C library's clock() counts real time since the program
// started, 1000 ticks per second.
std::uint32_t millisecondClock() {
  return static_cast<std::uint32_t>(std::clock());
}
