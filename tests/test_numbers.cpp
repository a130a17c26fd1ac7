// The one reader of numbers in text: what it takes, what it refuses and why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "text/numbers.h"

namespace {

constexpr NumberStatus ok = NumberStatus::ok;
constexpr NumberStatus notANumber = NumberStatus::notANumber;
constexpr NumberStatus outOfRange = NumberStatus::outOfRange;

// A text is accepted only when all of it is a decimal number. "1." and ".5" pass with digits on
// one side of the point, but "." has none and "1e" has an exponent mark without digits. Zero is
// zero whatever its exponent, so "0e999999" is ok while "1e-400", a nonzero number that would
// round to 0, is out of range.
TEST(Numbers, DecimalTextIsReadWholeOrNotAtAll) {
  const struct {
    const char* text;
    NumberStatus status;
    // Compared only when the status is ok; the zeros beside refused texts are filler.
    double value;
  } cases[] = {
      {"0", ok, 0.0},
      {"1", ok, 1.0},
      {"-2.5", ok, -2.5},
      {"+3", ok, 3.0},
      {"1.", ok, 1.0},
      {".5", ok, 0.5},
      {"1e3", ok, 1000.0},
      {"1E+3", ok, 1000.0},
      {"2.5e-3", ok, 0.0025},
      {"-0", ok, -0.0},
      {"0e999999", ok, 0.0},
      {"1.7976931348623157e308", ok, std::numeric_limits<double>::max()},
      // Subnormal values are values.
      {"1e-320", ok, 1e-320},
      {"4.9406564584124654e-324", ok, std::numeric_limits<double>::denorm_min()},
      // Too large, or so near 0 that it would be read as 0.
      {"1e309", outOfRange, 0},
      {"-1e309", outOfRange, 0},
      {"1e-400", outOfRange, 0},
      {"1e99999999999999999999", outOfRange, 0},
      // Not the form: only decimal, no spaces anywhere, no words.
      {"", notANumber, 0},
      {"-", notANumber, 0},
      {".", notANumber, 0},
      {"e5", notANumber, 0},
      {"1e", notANumber, 0},
      {"1e+", notANumber, 0},
      {"0x10", notANumber, 0},
      {"0x1p3", notANumber, 0},
      {" 1", notANumber, 0},
      {"1 ", notANumber, 0},
      {"\t1", notANumber, 0},
      {"1,5", notANumber, 0},
      {"1.2.3", notANumber, 0},
      {"--1", notANumber, 0},
      {"inf", notANumber, 0},
      {"nan", notANumber, 0},
      {"infinity", notANumber, 0},
      {"12x", notANumber, 0},
  };
  for (const auto& c : cases) {
    // No case expects 42, so a reader that stores something before it refuses is caught by the
    // check below.
    double value = 42.0;
    EXPECT_EQ(readNumber(c.text, value), c.status) << '"' << c.text << '"';
    if (c.status == ok) {
      EXPECT_EQ(value, c.value) << c.text;
      // -0.0 == 0.0 holds, so the comparison above would let "-0" be read as plain 0; only the
      // sign bit tells them apart.
      EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    } else {
      EXPECT_EQ(value, 42.0) << "a refused text changed the value: " << c.text;
    }
  }
  // A text with a NUL inside is not a number, though strtod would stop there.
  double value = 0;
  // The length 3 keeps the NUL and the 5 in the view; from the pointer alone it would end at the
  // NUL and be just "1". The literal is in two pieces because "\05" would be one octal escape.
  EXPECT_EQ(readNumber(std::string_view("1\0"
                                        "5",
                                        3),
                       value),
            notANumber);
}

// The length counts the leading characters that form a number, 0 when there are none. An exponent
// belongs only if it has digits: "2e+" gives 1, the "2" alone, while "1e+5)" gives 4. A second
// point ends the number, so "1.2.3" gives 3.
TEST(Numbers, ANumberInsideALongerTextEndsWhereItsFormDoes) {
  const struct {
    const char* text;
    bool signAllowed;
    std::size_t length;
  } cases[] = {
      {"2.5*s", false, 3}, {"1e+5)", false, 4}, {"2e", false, 1},   {"2e+", false, 1},
      {"3E-2x", false, 4}, {"5.,", false, 2},   {".5e1", false, 4}, {"-7", true, 2},
      {"-7", false, 0},    {".e5", false, 0},   {"", true, 0},      {"1.2.3", false, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimalLength(c.text, c.signAllowed), c.length) << '"' << c.text << '"';
}

// A locale whose decimal point is a comma: an installed one, or one made
// with localedef into a folder of the test's own. Empty when neither works.
std::string commaLocale() {
  // setlocale gives null for a locale that is not installed. When it succeeds it has also switched
  // the process to that locale, so a true answer leaves the comma in force for the caller.
  const auto comma = [](const char* name) {
    return std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",";
  };
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (comma(name)) return name;
  // The process id keeps test programs running side by side out of each other's folder. The test
  // that calls this builds the same path again to remove it, so the two must change together.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("spirelle-locale-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  // LOCPATH is where glibc looks for locales, so the new one can be loaded by its plain name once
  // the variable is set.
  if (std::system(make.c_str()) == 0) {
    ::setenv("LOCPATH", folder.c_str(), 1);
    if (comma("de_DE.UTF-8")) return "de_DE.UTF-8 (made here)";
  }
  return "";
}

TEST(Numbers, TheUsersLocaleDoesNotChangeTheDecimalPoint) {
  // A null name only asks for the current locale. The answer is copied because a later setlocale
  // call may overwrite the storage behind the pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string comma = commaLocale();
  double value = 0;
  // Under a comma locale strtod would stop at the dot and give 2, and would take "2,5" whole; both
  // readings must come out as they do under the C locale.
  EXPECT_EQ(readNumber("2.5", value), ok);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(readNumber("2,5", value), notANumber);
  EXPECT_EQ(readNumber("-1.25e-2", value), ok);
  EXPECT_EQ(value, -0.0125);
  // And numbers are written with a dot, every bit of them.
  EXPECT_EQ(exactNumber(2.5), "2.5");
  // Seventeen significant digits tell any two doubles apart, and they show that the double nearest
  // to -0.1 is not exactly -0.1.
  EXPECT_EQ(exactNumber(-0.1), "-0.10000000000000001");
  EXPECT_EQ(exactNumber(1e300), "1.0000000000000001e+300");
  // The locale belongs to the whole process and would leak into later tests. Both clean-up steps
  // come before GTEST_SKIP, which returns from the test.
  std::setlocale(LC_NUMERIC, before.c_str());
  std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                              ("spirelle-locale-" + std::to_string(::getpid())));
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma could be had";
}

// The shortest text that reads back to the same double: as short as the
// number allows, never shorter, every bit kept.
TEST(Numbers, TheShortestFormReadsBackToTheSameDouble) {
  // 0.1 + 0.2 is a different double from 0.3, so one needs 17 digits and the other a single one.
  // 5e-324 is the smallest subnormal, where one digit is enough.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {-0.1, "-0.1"},
      {0.3, "0.3"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1.047197551, "1.047197551"},
      {125, "125"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-0.0, "-0"},
  };
  for (const auto& c : cases) {
    const std::string text = shortestNumber(c.value);
    EXPECT_EQ(text, c.text);
    double back = 1.0;
    // A refused text would leave nothing worth comparing, so the test ends here instead of going
    // on to the value.
    ASSERT_EQ(readNumber(text, back), ok) << text;
    EXPECT_EQ(back, c.value) << text;
    EXPECT_LE(text.size(), exactNumber(c.value).size()) << text;
  }
}

TEST(Numbers, WholeNumbersAreDigitsWithinTheirRange) {
  // Both bounds belong to the range: 10 passes in 0 to 10 and 11 does not. Digits too many for a
  // long long are still a number, only out of range, while "1.0" and "1e2" are refused for their
  // form although their values are whole. LLONG_MIN has a magnitude one above LLONG_MAX, so
  // collecting the digits as a positive long long and negating at the end would overflow.
  const struct {
    const char* text;
    long long lowest, highest;
    NumberStatus status;
    long long value;
  } cases[] = {
      {"0", 0, 10, ok, 0},
      {"10", 0, 10, ok, 10},
      {"+7", 0, 10, ok, 7},
      {"-3", -5, 5, ok, -3},
      {"007", 0, 10, ok, 7},
      {"11", 0, 10, outOfRange, 0},
      {"-1", 0, 10, outOfRange, 0},
      {"9223372036854775807", LLONG_MIN, LLONG_MAX, ok, LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN, LLONG_MAX, ok, LLONG_MIN},
      {"9223372036854775808", LLONG_MIN, LLONG_MAX, outOfRange, 0},
      {"-9223372036854775809", LLONG_MIN, LLONG_MAX, outOfRange, 0},
      {"99999999999999999999999999", 0, 10, outOfRange, 0},
      {"", 0, 10, notANumber, 0},
      {"+", 0, 10, notANumber, 0},
      {"1.0", 0, 10, notANumber, 0},
      {"1e2", 0, 1000, notANumber, 0},
      {"0x10", 0, 100, notANumber, 0},
      {" 1", 0, 10, notANumber, 0},
      {"1 ", 0, 10, notANumber, 0},
      {"1_000", 0, 10000, notANumber, 0},
  };
  for (const auto& c : cases) {
    long long value = 42;
    EXPECT_EQ(readWholeNumber(c.text, c.lowest, c.highest, value), c.status)
        << '"' << c.text << '"';
    EXPECT_EQ(value, c.status == ok ? c.value : 42) << c.text;
  }
}

}  // namespace
