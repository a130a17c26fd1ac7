#pragma once

// Memory known before it is spent. Linux grants requests it cannot back and
// ends the process later, without a word, when the memory is first written;
// a process under an address-space limit (ulimit -v, prlimit) is refused
// only once the limit is reached, wherever that happens. So every large
// block is checked here first, against both, keeping a reserve back.

#include <cstddef>
#include <cstdint>

// Kept back from every large block: room for the small allocations that
// come after it (the toolkit, text, file buffers, the encoder's rows) and
// for the rest of the system, so that neither has to end the program.
constexpr std::uint64_t memoryReserve = std::uint64_t(128) << 20;

// The address space this process may still map under its limits; the
// largest value when it has none.
std::uint64_t addressSpaceLeft();

// Whether a block of `bytes` can be obtained now with the reserve left
// over: within what the system could still give (obtainableMemory()) and
// within the address space left.
bool memoryAllows(std::uint64_t bytes);

// A large block just obtained and not yet written: where the system can back
// it with large pages on request (Linux's transparent huge pages), it is
// asked to, so that writing it first costs a fault every 2 MiB instead of
// every 4 kiB. Elsewhere nothing happens. The contents are not changed.
void adviseLargeBlock(void* block, std::size_t bytes);
