/*
 * Keeps one planned failure per step; each fires once, then stays disarmed until failFileStep arms
 * it again.
 */
#include "platform/file_failures.h"

#include <cstdint>

namespace {

struct Planned {
  bool armed = false;
  std::uint64_t afterBytes = 0;
};
Planned planned[5];

}  // namespace

void failFileStep(FileStep step, std::uint64_t afterBytes) {
  planned[static_cast<int>(step)] = {true, afterBytes};
}

void clearPlannedFileFailures() {
  for (Planned& p : planned) p = Planned{};
}

bool plannedFileFailure(FileStep step, std::size_t size) {
  Planned& p = planned[static_cast<int>(step)];
  if (!p.armed) return false;
  // With 10 bytes allowed, a 10-byte write passes and leaves 0; the next nonempty one fails.
  if (step == FileStep::write && p.afterBytes >= size) {
    p.afterBytes -= size;
    return false;
  }
  p.armed = false;
  return true;
}
