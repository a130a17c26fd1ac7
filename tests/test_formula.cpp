/*
 * Checks the formula compiler from text to value: each accepted text is compiled into a Formula
 * and evaluated at chosen s, and each refused one must give an exact message. Values are mostly
 * compared with sameDouble, so that NaN results can be tested and tiny deviations show. A refused
 * text must leave the Formula passed in as it was, which the table of mistakes checks after each
 * entry. The remaining tests cover the limits on length and nesting, a locale with a decimal
 * comma, and a Formula that was never compiled.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "curve/formula.h"
#include "support/formula_cases.h"

namespace {

TEST(Formula, GivesTheSameBitsAsTheSameExpressionCompiled) {
  for (const FormulaCase& c : formulaCases) {
    SCOPED_TRACE(c.text);
    Formula f;
    std::string error;
    ASSERT_TRUE(compileFormula(c.text, f, error)) << error;
    EXPECT_EQ(f.text(), c.text);
    int differing = 0;
    for (int i = 0; i < formulaCaseArguments; ++i) {
      const double s = formulaCaseArgument(i);
      if (!sameDouble(f.evaluate(s), c.compiled(s))) {
        // Only the first three differences are printed for each formula; the count goes on and is
        // checked after the loop.
        if (++differing < 4)
          ADD_FAILURE() << "at s = " << s << ": " << f.evaluate(s) << " instead of "
                        << c.compiled(s);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(Formula, ReadsNumbersConstantsAndPrecedenceAsWritten) {
  // Power binds tighter than a leading minus, so -s^2 at 3 is -(3^2) = -9, and it groups from the
  // right: 2^3^2 is 2^9 = 512. Division and subtraction group from the left: 8/4/2 is 2/2 = 1. A
  // number too small for a double becomes 0, and 1/0 or sqrt(-1) are values, not errors.
  const struct {
    const char* text;
    double s;
    double value;
  } cases[] = {
      {"2", 0, 2.0},
      {"0.5", 0, 0.5},
      {".5", 0, 0.5},
      {"1e-3", 0, 1e-3},
      {"2.", 0, 2.0},
      {"1E+2", 0, 100.0},
      {"pi", 0, 3.141592653589793},
      {"e", 0, 2.718281828459045},
      {"s", 1.25, 1.25},
      {"-s^2", 3, -9.0},
      {"2^-s", 1, 0.5},
      {"2^3^2", 0, 512.0},
      {"(2^3)^2", 0, 64.0},
      {"-2^2", 0, -4.0},
      {"8/4/2", 0, 1.0},
      {"8-4-2", 0, 2.0},
      {"2+3*4", 0, 14.0},
      {"(2+3)*4", 0, 20.0},
      {" \t2 *\ts ", 2, 4.0},
      {"pow(2, 10)", 0, 1024.0},
      {"--s", 2, 2.0},
      {"+s", 2, 2.0},
      {"abs(-s)", 2, 2.0},
      {"sqrt(-1) * 0", 0, NAN},
      {"1e-400", 0, 0.0},
      {"1/0", 0, INFINITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Formula f;
    std::string error;
    ASSERT_TRUE(compileFormula(c.text, f, error)) << error;
    // EXPECT_EQ could not pass the sqrt(-1) case, because NaN is unequal even to itself.
    EXPECT_TRUE(sameDouble(f.evaluate(c.s), c.value)) << f.evaluate(c.s);
  }
}

TEST(Formula, RefusesMistakesWithTheColumnAndWhatWasExpected) {
  // Columns count from 1 and in characters. Something missing at the end is reported one past the
  // last character, so "(s" gives column 3, while a wrong number of arguments is reported at the
  // function's name: column 5 in "1 + sin(s, 2)". An e after digits starts an exponent, which
  // makes "2ex" a malformed number, whereas "3x2" is a number followed by something that is no
  // operator.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "at column 1: the formula is empty"},
      {"   ", "at column 4: the formula is empty"},
      {"1 + 2*sine(s)", "at column 7: unknown name \"sine\""},
      {"(s 2", "at column 4: \")\" expected"},
      {"(s", "at column 3: \")\" expected"},
      {"s+", "at column 3: number, name or \"(\" expected"},
      {"s*", "at column 3: number, name or \"(\" expected"},
      {"2^", "at column 3: number, name or \"(\" expected"},
      {"-", "at column 2: number, name or \"(\" expected"},
      {"s +* 2", "at column 4: number, name or \"(\" expected"},
      {"()", "at column 2: number, name or \"(\" expected"},
      {"s)", "at column 2: \")\" without \"(\""},
      {"s, 2", "at column 2: \",\" outside the arguments of a function"},
      {"2 s", "at column 3: operator expected"},
      {"pi(2)", "at column 3: operator expected"},
      {"S", "at column 1: unknown name \"S\""},
      {"x + 1", "at column 1: unknown name \"x\""},
      {"sin s", "at column 5: \"(\" expected after \"sin\""},
      {"cos", "at column 4: \"(\" expected after \"cos\""},
      {"sin()", "at column 1: \"sin\" takes 1 argument, not 0"},
      {"1 + sin(s, 2)", "at column 5: \"sin\" takes 1 argument, not 2"},
      {"pow(s)", "at column 1: \"pow\" takes 2 arguments, not 1"},
      {"pow(s, 2, 3)", "at column 1: \"pow\" takes 2 arguments, not 3"},
      {"pow(s 2)", "at column 7: \",\" expected"},
      {"sin(s", "at column 6: \")\" expected"},
      {"sin(s 2)", "at column 7: \")\" expected"},
      {"2 $ 3", "at column 3: unexpected character \"$\""},
      {"s * \xC3\xA9", "at column 5: unexpected character \"\xC3\xA9\""},
      {"\xC3\xA9 + \xC3", "at column 1: unexpected character \"\xC3\xA9\""},
      {"s + \xC3", "at column 5: unexpected character 0xC3"},
      // Not UTF-8 (overlong, a surrogate): bytes, never passed on as they are.
      {"s\xE0\x80\x80", "at column 2: unexpected character 0xE0"},
      {"s\xED\xA0\x80", "at column 2: unexpected character 0xED"},
      // A bidirectional control would reorder the message that shows it.
      {"s + \u202Es", "at column 5: unexpected character \"U+202E\""},
      {"s\x01", "at column 2: unexpected character 0x01"},
      {"1e", "at column 1: malformed number \"1e\""},
      {"1e+", "at column 1: malformed number \"1e+\""},
      {"1.2.3", "at column 1: malformed number \"1.2.3\""},
      {"3x2", "at column 2: operator expected"},
      {"2ex", "at column 1: malformed number \"2ex\""},
      {".", "at column 1: malformed number \".\""},
      {"1e999 * s", "at column 1: the number \"1e999\" is too large"},
      {"1,5", "at column 2: \",\" in a number: use a dot: 1.5"},
      {"2*0,25 + s", "at column 4: \",\" in a number: use a dot: 0.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Formula f;
    std::string error;
    // Gives f a known content first, so that the checks below can tell whether the refused text
    // disturbed it.
    ASSERT_TRUE(compileFormula("s", f, error));
    EXPECT_FALSE(compileFormula(c.text, f, error));
    EXPECT_EQ(error, c.error);
    // The formula held before is untouched.
    EXPECT_EQ(f.text(), "s");
    // The text alone could survive while the compiled form was lost, so the formula is evaluated
    // too.
    EXPECT_EQ(f.evaluate(3.0), 3.0);
  }
}

TEST(Formula, RefusesWhatWouldExhaustItsLimitsInsteadOfCrashing) {
  Formula f;
  std::string error;
  EXPECT_FALSE(compileFormula(std::string(Formula::maxLength + 1, '1'), f, error));
  EXPECT_EQ(error, "the formula is longer than 4096 characters");
  // Characters, not bytes, count: 4096 Greek letters are not too long.
  std::string greek;
  // This letter takes two bytes in UTF-8, so the text has 4096 characters in 8192 bytes. It must
  // be refused for its first character and not for its length; with one more letter the length is
  // reported instead.
  for (int i = 0; i < Formula::maxLength; ++i) greek += "\u03BA";
  EXPECT_FALSE(compileFormula(greek, f, error));
  EXPECT_EQ(error, "at column 1: unexpected character \"\u03BA\"");
  EXPECT_FALSE(compileFormula(greek + "\u03BA", f, error));
  EXPECT_EQ(error, "the formula is longer than 4096 characters");
  // Grows by two from one character, so it ends at 4095, the longest such sum within the limit of
  // 4096.
  std::string longest = "s";
  while (longest.size() + 2 <= Formula::maxLength) longest += "+s";
  EXPECT_TRUE(compileFormula(longest, f, error)) << error;
  // 400 digits exceed the range of a double, and the message quotes only the first 40 of them.
  EXPECT_FALSE(compileFormula(std::string(400, '9'), f, error));
  EXPECT_EQ(error, "at column 1: the number \"" + std::string(40, '9') + "...\" is too large");

  // The explicit length keeps the zero byte and what follows; built from the literal alone, the
  // string would end after the first s.
  EXPECT_FALSE(compileFormula(std::string("s\0s", 3), f, error));
  EXPECT_EQ(error, "at column 2: unexpected character 0x00");

  // Deep nesting of every kind that recurses, and long flat chains, which do not.
  for (const std::string& deep :
       {std::string(2000, '(') + "s" + std::string(2000, ')'), std::string(3000, '-') + "s",
        [] {
          std::string t = "s";
          for (int i = 0; i < 1000; ++i) t += "^s";
          return t;
        }(),
        [] {
          std::string t;
          for (int i = 0; i < 300; ++i) t += "1+(";
          return t + "s" + std::string(300, ')');
        }()}) {
    EXPECT_FALSE(compileFormula(deep, f, error));
    // Searches for the phrase because the rest of the message may differ between the four texts.
    EXPECT_NE(error.find("the formula is nested too deeply"), std::string::npos) << error;
  }
  std::string chain = "s";
  for (int i = 0; i < 1000; ++i) chain += "+s*2";
  ASSERT_TRUE(compileFormula(chain, f, error)) << error;
  // The chain has 4001 characters, within the limit, and at s = 1 gives 1 + 1000 * 2 = 2001.
  EXPECT_EQ(f.evaluate(1.0), 2001.0);
}

TEST(Formula, ReadsTheDotWhateverTheLocale) {
  // Built for the tests by localedef where the system has the sources.
#ifdef SPIRELLE_LOCALES
  setenv("LOCPATH", SPIRELLE_LOCALES, 1);
#endif
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  Formula f;
  std::string error;
  // Everything that depends on the locale runs here and is only stored. The assertions wait until
  // the locale is back to "C", since a failing ASSERT returns at once and would leave the decimal
  // comma to later tests in this process.
  const bool ok = compileFormula("0.25 + 1.5e1*s", f, error);
  const double value = f.evaluate(2.0);
  const bool comma = compileFormula("0,25", f, error);
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(ok) << error;
  // 0.25 + 15 * 2 = 30.25; a parser that followed the locale would stop at the dot.
  EXPECT_EQ(value, 30.25);
  EXPECT_FALSE(comma);
}

// Applies to a Formula that was never compiled; compiling an empty text is an error instead.
TEST(Formula, AnEmptyFormulaGivesZero) {
  EXPECT_EQ(Formula{}.evaluate(1.0), 0.0);
  EXPECT_TRUE(Formula{}.empty());
}

}  // namespace
