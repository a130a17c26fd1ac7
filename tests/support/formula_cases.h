#pragma once

// Formulas and the same functions written in C++, compiled with the same
// flags as the program. Evaluated at the same arguments they must agree bit
// for bit, on every platform the program is built for. The C++ side keeps
// constants out of function calls, so that the compiler cannot work a call
// out at build time with other arithmetic than the library's.

#include <cmath>
#include <cstdint>
#include <cstring>

struct FormulaCase {
  const char* text;
  double (*compiled)(double s);
};

inline const FormulaCase formulaCases[] = {
    {"2 + sin(3*s)", [](double s) { return 2 + std::sin(3 * s); }},
    {"-s^2", [](double s) { return -std::pow(s, 2); }},
    {"2^-s", [](double s) { return std::pow(2, -s); }},
    {"2^3^(s/8)", [](double s) { return std::pow(2, std::pow(3, s / 8)); }},
    {"1 - s/3 - s*s/7", [](double s) { return 1 - s / 3 - s * s / 7; }},
    {"1e-3*s + .5 - 2.", [](double s) { return 1e-3 * s + .5 - 2.; }},
    {"0.1*s*0.3 + 123456.789e-4", [](double s) { return 0.1 * s * 0.3 + 123456.789e-4; }},
    {"5/(s+1)", [](double s) { return 5 / (s + 1); }},
    {"-(s - 1)*+2 - -s", [](double s) { return -(s - 1) * +2 - -s; }},
    {"pi*e/s", [](double s) { return 3.141592653589793 * 2.718281828459045 / s; }},
    {"pow(s, 0.5) + sqrt(abs(s))",
     [](double s) { return std::pow(s, 0.5) + std::sqrt(std::fabs(s)); }},
    {"exp(-s/2)*cos(4*s)", [](double s) { return std::exp(-s / 2) * std::cos(4 * s); }},
    {"log(1 + s*s) + log10(2 + s)",
     [](double s) { return std::log(1 + s * s) + std::log10(2 + s); }},
    {"asin(sin(s)) + acos(cos(s)/2) + atan(s)",
     [](double s) { return std::asin(std::sin(s)) + std::acos(std::cos(s) / 2) + std::atan(s); }},
    {"sinh(s/4) - cosh(s/5) + tanh(s) + tan(s/3)",
     [](double s) { return std::sinh(s / 4) - std::cosh(s / 5) + std::tanh(s) + std::tan(s / 3); }},
    {"(1 + s)^3 * s^-1.5", [](double s) { return std::pow(1 + s, 3) * std::pow(s, -1.5); }},
    {"cos(s)*0.6 + sin(s)*10", [](double s) { return std::cos(s) * 0.6 + std::sin(s) * 10; }},
};

// The arguments they are compared at: across signs and magnitudes, and the
// arc lengths a build visits.
inline double formulaCaseArgument(int i) {
  if (i < 400) return (i - 200) * 0.0731;
  if (i < 500) return (i - 400) * 0.1;  // a build's s = h, 2h, ... for h = 0.1 ...
  if (i < 600) return std::ldexp(1.0, i - 550);
  return 1e-300;
}
constexpr int formulaCaseArguments = 601;

// Equal bits, or both not a number.
inline bool sameDouble(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}
