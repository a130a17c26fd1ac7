// Fuzz target: spirelle-render's option parser. The input is the command
// line, its arguments separated by NUL bytes; nothing is drawn or written
// (fuzz/option_run.h).

#include <cstddef>
#include <cstdint>

#include "fuzz/option_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::playRenderOptions(data, size);
  return 0;
}
