// Fuzz target: whole spirelle-render runs that write files, some of which
// must fail; after each, every target is its old self or a whole new file,
// and the exit status says which (fuzz/render_run.h).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/render_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::playRenderRun(data, size);
  return 0;
}
