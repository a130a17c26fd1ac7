// How much memory the stand-in's host could still give the program: what
// the machine has available, and no more than the program's control group
// (a container's memory limit) leaves it. Past either, Linux ends the
// program without a word.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t obtainableOverride = 0;
std::string groupsFile = "/proc/self/cgroup";
std::string groupsRoot = "/sys/fs/cgroup";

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

// A whole small file (the kernel's), empty when it cannot be read. Plain C
// files, not streams: the browser's build then carries no stream library.
std::string fileText(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return text;
  char block[4096];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  std::fclose(file);
  return text;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next word of text from at on (past blanks), empty at the end.
std::string nextWord(const std::string& text, std::size_t& at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  const std::size_t start = at;
  while (at < text.size() && !isBlank(text[at])) ++at;
  return text.substr(start, at - start);
}

// The count a word starts with; false when it starts with none or is too large.
bool wordCount(const std::string& word, unsigned long long& v) {
  char* end = nullptr;
  errno = 0;
  v = std::strtoull(word.c_str(), &end, 10);
  return end != word.c_str() && errno != ERANGE;
}

// The number a control-group file holds; false when there is none (no such
// file, or "max").
bool readCount(const std::string& path, std::uint64_t& count) {
  const std::string text = fileText(path);
  std::size_t at = 0;
  unsigned long long v = 0;
  if (!wordCount(nextWord(text, at), v)) return false;
  count = v;
  return true;
}

// The field `name` of a memory.stat file, or 0.
std::uint64_t statField(const std::string& path, const std::string& name) {
  const std::string text = fileText(path);
  std::size_t at = 0;
  for (;;) {
    const std::string field = nextWord(text, at);
    unsigned long long v = 0;
    if (field.empty() || !wordCount(nextWord(text, at), v)) return 0;
    if (field == name) return v;
  }
}

// What one group leaves: its limit less what it uses, where the file cache
// that the system would drop before failing counts as free. Limits at or
// beyond 2^60 are v1's way of saying there is none.
std::uint64_t leftIn(const std::string& group, const char* limitName, const char* usageName,
                     const char* cacheName) {
  std::uint64_t limit = 0, usage = 0;
  if (!readCount(group + "/" + limitName, limit) || limit >= (std::uint64_t(1) << 60))
    return unlimited;
  if (!readCount(group + "/" + usageName, usage)) return unlimited;
  const std::uint64_t cache = statField(group + "/memory.stat", cacheName);
  const std::uint64_t used = cache < usage ? usage - cache : 0;
  return limit > used ? limit - used : 0;
}

// The least left in the program's group and in each group above it, up to
// the root of the groups' folder (a container's own group, where the
// container has a namespace of its own).
std::uint64_t leftInGroups(const std::string& root, std::string group, bool version2) {
  std::uint64_t least = unlimited;
  for (;;) {
    const std::string folder = root + group;
    const std::uint64_t left = version2
                                   ? leftIn(folder, "memory.max", "memory.current", "inactive_file")
                                   : leftIn(folder, "memory.limit_in_bytes",
                                            "memory.usage_in_bytes", "total_inactive_file");
    if (left < least) least = left;
    if (group.empty() || group == "/") return least;
    const std::size_t slash = group.rfind('/');
    group.resize(slash == std::string::npos ? 0 : slash);
  }
}

// Memory left under the program's control groups, version 2 ("0::/path") or
// version 1's memory controller ("N:memory:/path").
std::uint64_t groupMemoryLeft() {
  const std::string text = fileText(groupsFile);
  std::uint64_t least = unlimited;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string group = line.substr(second + 1);
    std::uint64_t left = unlimited;
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      left = leftInGroups(groupsRoot, group, true);
    } else {
      for (std::size_t from = 0; from < controllers.size();) {
        const std::size_t comma = std::min(controllers.find(',', from), controllers.size());
        if (controllers.compare(from, comma - from, "memory") == 0)
          left = leftInGroups(groupsRoot + "/memory", group, false);
        from = comma + 1;
      }
    }
    if (left < least) least = left;
  }
  return least;
}

}  // namespace

namespace standin {

void setObtainableMemory(std::uint64_t bytes) {
  obtainableOverride = bytes;
}

void setControlGroupFiles(const std::string& groups, const std::string& root) {
  groupsFile = groups.empty() ? "/proc/self/cgroup" : groups;
  groupsRoot = root.empty() ? "/sys/fs/cgroup" : root;
}

}  // namespace standin

std::uint64_t obtainableMemory() {
  if (obtainableOverride != 0) return obtainableOverride;
  std::uint64_t machine = memAvailable();
  if (machine == 0) {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    machine = pages > 0 && pageSize > 0
                  ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                  : unlimited;
  }
  const std::uint64_t group = groupMemoryLeft();
  return group < machine ? group : machine;
}
