#pragma once

#include <cstdint>
#include <ctime>

// The two random walks behind the Random curve type.
extern double kappaWalk;
extern double tauWalk;

// The 16-bit generator: its last output or seed, and the number of draws
// since the last seeding (wrapping).
struct RandomGenerator {
  std::uint16_t state = 1946;
  std::uint16_t counter = 0;
};
extern RandomGenerator randomGenerator;

// Both walks and the generator back to their values at start-up.
void resetRandomWalks();

std::uint16_t nextRandom();
// nextRandom() modulo n, or 0 without drawing when n is 0.
std::uint16_t randomBelow(std::uint16_t n);
// Seeds from the time of day (the low 16 bits of the calendar time in
// seconds); a time whose low 16 bits are 0 draws once instead.
void seedRandom();
void seedRandomFromTime(std::time_t now);
