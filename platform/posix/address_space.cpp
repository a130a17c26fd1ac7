// The address space left under this process's limits on POSIX systems.

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/memory.h"

namespace {

constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

// The process's mapped size and its data size (heap and other private
// mappings), in bytes, from /proc/self/statm; false where there is none.
bool currentSizes(std::uint64_t& mapped, std::uint64_t& data) {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return false;
  unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, dataPages = 0;
  const int read = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared,
                               &text, &lib, &dataPages);
  std::fclose(statm);
  if (read != 6) return false;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return false;
  mapped = size * static_cast<std::uint64_t>(page);
  data = dataPages * static_cast<std::uint64_t>(page);
  return true;
}

std::uint64_t leftUnder(int resource, std::uint64_t used) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return unlimited;
  const std::uint64_t bound = limit.rlim_cur;
  return bound > used ? bound - used : 0;
}

}  // namespace

std::uint64_t addressSpaceLeft() {
  std::uint64_t mapped = 0, data = 0;
  if (!currentSizes(mapped, data)) return unlimited;
  const std::uint64_t space = leftUnder(RLIMIT_AS, mapped);
  const std::uint64_t heap = leftUnder(RLIMIT_DATA, data);
  return space < heap ? space : heap;
}

void adviseLargeBlock(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t large = std::uintptr_t{2} << 20;
  if (bytes < 2 * large) return;
  // Only whole large pages inside the block.
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + large - 1) & ~(large - 1);
  const std::uintptr_t end = (start + bytes) & ~(large - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}
