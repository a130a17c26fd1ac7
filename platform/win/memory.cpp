/*
 * Asks the system for its memory figures; a failed query counts as no limit.
 */
#include <limits>

#include "platform/win32.h"

std::uint64_t obtainableMemory() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::numeric_limits<std::uint64_t>::max();
  return status.ullAvailPageFile;
}
