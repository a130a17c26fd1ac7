#pragma once

// Bytes read as a sequence of the program's own inputs: menu commands (every
// id of the menu and some that are not), typed characters (every one and some
// that no keyboard types), mouse presses, scroll requests of every code with
// any position, client sizes from 0 x 0 up (as messages and as resizes of
// the window), paint requests, allocation
// failures, and frame steps in between. The same decoding serves the fuzz
// target and the corpus replay tests.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Starts the program, plays the inputs, closes the window and checks that
// the program ended with exit code 0; aborts when it did not.
void playInputs(const std::uint8_t* data, std::size_t size);

// Steps above this are brought back to it before a build, so that one run
// stays quick; the extremes tests drive steps to the end of int.
constexpr int stepLimit = 3000;

}  // namespace fuzzing
