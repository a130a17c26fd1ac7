#include "platform/temporaries.h"

#include <csignal>
#include <cstring>

namespace {

// One run has at most a few outputs.
constexpr int slotCount = 16;
constexpr std::size_t longestPath = 4096;

// A slot is filled before it is marked used, and unmarked before it is
// reused, so that a handler running at any moment sees whole paths only.
struct Slot {
  volatile std::sig_atomic_t used = 0;
  char path[longestPath];
};
Slot slots[slotCount];

}  // namespace

void rememberTemporary(const std::string& path) {
  if (path.size() >= longestPath) return;
  for (Slot& s : slots) {
    if (s.used) continue;
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    s.used = 1;
    return;
  }
}

void forgetTemporary(const std::string& path) {
  for (Slot& s : slots)
    if (s.used && path == s.path) s.used = 0;
}

void removeRememberedTemporaries(void (*remove)(const char* path)) {
  for (Slot& s : slots)
    if (s.used) remove(s.path);
}
