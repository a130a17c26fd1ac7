// Fuzz target: any byte string, read as a sequence of the program's inputs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/input_sequence.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::playInputs(data, size);
  return 0;
}
