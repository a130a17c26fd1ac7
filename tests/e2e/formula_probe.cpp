// The formulas of tests/support/formula_cases.h against the same functions
// compiled in, and a few mistakes, on the platform this program was built
// for. Prints one line per case; the transcript must be the same on every
// platform (Windows' C library has other sin, pow and strtod than Linux's).

#include <cstdio>
#include <string>

#include "curve/formula.h"
#include "support/formula_cases.h"

int main() {
  int failures = 0;
  for (const FormulaCase& c : formulaCases) {
    Formula f;
    std::string error;
    if (!compileFormula(c.text, f, error)) {
      std::printf("%s: refused: %s\n", c.text, error.c_str());
      ++failures;
      continue;
    }
    int differing = 0;
    for (int i = 0; i < formulaCaseArguments; ++i) {
      const double s = formulaCaseArgument(i);
      if (!sameDouble(f.evaluate(s), c.compiled(s))) ++differing;
    }
    if (differing) ++failures;
    std::printf("%s: %d of %d values differ from the compiled function\n", c.text, differing,
                formulaCaseArguments);
  }
  for (const char* bad : {"1 + 2*sine(s)", "(s 2", "pow(s)", "s * \xC3\xA9", "1e999"}) {
    Formula f;
    std::string error;
    compileFormula(bad, f, error);
    std::printf("%s: %s\n", bad, error.c_str());
  }
  return failures ? 1 : 0;
}
