#pragma once

// The one reader of numbers given as text (command-line options, formulas'
// constants): the whole text or nothing, decimal only, the same in every
// locale.

#include <cstddef>
#include <string>
#include <string_view>

enum class NumberStatus {
  ok,
  notANumber,  // not the whole text in the form below
  outOfRange,  // the form is right, the value is not one that can be held
};

// An optional sign, digits with an optional fraction (at least one digit in
// all: "1", "1.", ".5"), an optional exponent ("e-3", "E+12"). No spaces,
// no hexadecimal, no infinities, no NaN. A value beyond the largest double
// or one so near 0 that it would become 0 is out of range; subnormal values
// (down to about 4.9e-324) are read as they are.
NumberStatus readNumber(std::string_view text, double& value);

// For readers that find numbers inside a longer text (a formula, a line of
// samples): the length of the number in the form above at the start of
// `text` (0 when there is none), its sign taken only when `signAllowed`.
// An exponent marker without digits is not part of it: in "2e" the number
// is "2".
std::size_t decimalLength(std::string_view text, bool signAllowed);

// The value of `text`, a number in the form above, read the same in every
// locale: infinite beyond the largest double, 0 when nearer 0 than the
// smallest subnormal.
double decimalValue(std::string_view text);

// An optional sign and decimal digits, nothing else; out of range unless
// lowest <= value <= highest.
NumberStatus readWholeNumber(std::string_view text, long long lowest, long long highest,
                             long long& value);

// A finite double as text that readNumber reads back to the same double
// (17 significant digits), with a point for the decimal point in every
// locale.
std::string exactNumber(double value);

// The same in the fewest significant digits that read back to the same
// double: 0.1 for 0.1, where exactNumber writes 0.10000000000000001.
std::string shortestNumber(double value);
