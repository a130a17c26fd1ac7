/*
 * Tests a block against two limits; the tighter one decides.
 */
#include "platform/memory.h"
#include "platform/win32.h"

namespace {

bool fitsWithReserve(std::uint64_t bytes, std::uint64_t left) {
  // The first test keeps the unsigned subtraction from wrapping.
  return left >= memoryReserve && bytes <= left - memoryReserve;
}

}  // namespace

bool memoryAllows(std::uint64_t bytes) {
  return fitsWithReserve(bytes, obtainableMemory()) && fitsWithReserve(bytes, addressSpaceLeft());
}
