// The address space left to this process on Windows.

#include <limits>

#include "platform/memory.h"
#include "platform/win32.h"

std::uint64_t addressSpaceLeft() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::numeric_limits<std::uint64_t>::max();
  return status.ullAvailVirtual;
}

// Large pages on Windows need a privilege the program does not ask for.
void adviseLargeBlock(void*, std::size_t) {}
