#pragma once

#include <cstdint>
#include <ctime>

// The two random walks behind the Random curve type (kappaWalk, tauWalk)
// and the 16-bit generator (randomGenerator) are fields of the curve's
// record.
#include "curve/curve_state.h"

// Both walks and the generator back to their values at start-up.
void resetRandomWalks();

std::uint16_t nextRandom();
// nextRandom() modulo n, or 0 without drawing when n is 0.
std::uint16_t randomBelow(std::uint16_t n);
// Seeds from the time of day (the low 16 bits of the calendar time in
// seconds); a time whose low 16 bits are 0 draws once instead.
void seedRandom();
void seedRandomFromTime(std::time_t now);
