// How much memory the stand-in's host could still give the program.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

std::uint64_t obtainableOverride = 0;

// MemAvailable of /proc/meminfo, in bytes, or 0 when it cannot be read.
std::uint64_t memAvailable() {
  std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
  if (!meminfo) return 0;
  char line[256];
  unsigned long long kibibytes = 0;
  while (std::fgets(line, sizeof line, meminfo)) {
    if (std::sscanf(line, "MemAvailable: %llu kB", &kibibytes) == 1) break;
  }
  std::fclose(meminfo);
  return kibibytes * 1024ULL;
}

}  // namespace

namespace standin {

void setObtainableMemory(std::uint64_t bytes) {
  obtainableOverride = bytes;
}

}  // namespace standin

std::uint64_t obtainableMemory() {
  if (obtainableOverride != 0) return obtainableOverride;
  if (const std::uint64_t available = memAvailable()) return available;
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}
