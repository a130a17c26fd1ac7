// Fuzz target: spirelle-render's pictures for slides, large ones included
// (fuzz/slides_run.h).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/slides_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::playSlides(data, size);
  return 0;
}
