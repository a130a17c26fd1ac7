/*
 * Feeds small CSV texts with the columns s, kappa and tau to the sample reader and checks what
 * comes out. A text that is accepted fills a CurveSamples, which is then asked for kappa, tau or
 * the source lines at chosen s. A text that is refused must give an exact message and leave the
 * samples already held in place. Reading from a path and asking for memory through a callback are
 * tested on top of the same parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "curve/curve_samples.h"

namespace {

TEST(CurveSamples, LiesOnTheLineBetweenSamplesAndHoldsTheEnds) {
  CurveSamples c;
  std::string error;
  ASSERT_TRUE(readCurveSamples("s,kappa,tau\n0,1,-2\n1,3,2\n3,3.5,0\n", c, error)) << error;
  // Between samples the value is linear: s = 0.25 gives kappa 1 + 0.25 * (3 - 1) = 1.5 and tau -2
  // + 0.25 * (2 + 2) = -1. Outside the range the nearest end is held, and NAN gives the first
  // sample. The numbers are exact in binary, so EXPECT_EQ can be used.
  const struct {
    double s, kappa, tau;
  } cases[] = {
      {-5, 1, -2},  {0, 1, -2},  {0.25, 1.5, -1}, {0.5, 2, 0},  {1, 3, 2},
      {2, 3.25, 1}, {3, 3.5, 0}, {100, 3.5, 0},   {NAN, 1, -2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.s);
    EXPECT_EQ(c.kappaAt(k.s), k.kappa);
    EXPECT_EQ(c.tauAt(k.s), k.tau);
  }
}

// A value is the same whatever was read before it: in order, backwards, by
// strides, on the samples themselves and next to them.
TEST(CurveSamples, AValueDoesNotDependOnWhatWasReadBefore) {
  std::string text = "s,kappa,tau\n";
  // The gaps in s are uneven, 0.31, 0.31 and 0.28 in turn, but s still rises at every row, as the
  // reader requires.
  for (int i = 0; i < 40; ++i)
    text += std::to_string(i * 0.3 + (i % 3) * 0.01) + "," + std::to_string(std::sin(i) / 3) +
            "," + std::to_string(0.7 * i - 1.0 / 3) + "\n";
  CurveSamples c;
  std::string error;
  ASSERT_TRUE(readCurveSamples(text, c, error)) << error;
  std::vector<double> at;
  // Four positions per sample, 160 in all; the first falls just before the first sample and the
  // last beyond the final one, so the held ends are covered too.
  for (std::size_t i = 0; i < c.s.size(); ++i)
    for (double d : {-1e-9, 0.0, 1e-9, 0.1})
      at.push_back(c.s[i] + d);
  // A read may leave its interval in lastInterval. The copy starts from 0 each time and leaves the
  // one in c alone, so c keeps its reading history while this gives the answer without one.
  auto fresh = [&](double x) {
    CurveSamples once = c;
    once.lastInterval = 0;
    return once.kappaAt(x);
  };
  // c is not reset between strides, so each pass also starts from wherever the one before ended.
  for (int stride : {1, -1, 7, -13}) {
    SCOPED_TRACE(stride);
    const int n = static_cast<int>(at.size());
    for (int k = 0; k < n; ++k) {
      // The remainder of a negative number is negative or zero in C++, hence the added n: with
      // stride -1, k = 1 and n = 160, -1 becomes 159. 7 and 13 share no factor with 160, so each
      // stride reaches every position once.
      const double x = at[static_cast<std::size_t>(((stride * k) % n + n) % n)];
      ASSERT_EQ(c.kappaAt(x), fresh(x)) << x;
    }
  }
}

TEST(CurveSamples, ReadsTheFilesSpreadsheetsWrite) {
  // Each text holds two samples, the second at s = 0.5 with kappa 2 and tau 1, so one set of
  // checks serves them all. The last text covers signs, exponents and a point with no digit before
  // or after it.
  const char* const texts[] = {
      "s,kappa,tau\n0,1,0\n0.5,2,1",                            // no newline at the end
      "\xEF\xBB\xBFS, Kappa ,TAU\r\n0,1,0\r\n0.5,2,1\r\n",      // byte-order mark, CR LF, case
      "\n\ns,kappa,tau\n\n0,1,0\n  \n\"0.5\",\"2\",\"1\"\n\n",  // blank lines, quoted cells
      "s,kappa,tau\n-1e-1,+1,0\n.5,2.,1E0\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    CurveSamples c;
    std::string error;
    ASSERT_TRUE(readCurveSamples(text, c, error)) << error;
    ASSERT_EQ(c.s.size(), 2u);
    EXPECT_EQ(c.kappaAt(0.5), 2.0);
    EXPECT_EQ(c.tauAt(0.5), 1.0);
  }
}

TEST(CurveSamples, RefusesBadFilesWithTheLineAndWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: the file is empty: the header \"s,kappa,tau\" expected"},
      {"\n \n\r\n", "line 1: the file is empty: the header \"s,kappa,tau\" expected"},
      {"0,1,0\n1,1,0\n", "line 1: the header \"s,kappa,tau\" expected, found \"0,1,0\""},
      {"s;kappa;tau\n", "line 1: the header \"s,kappa,tau\" expected, found \"s;kappa;tau\""},
      {"s,kappa\n0,1\n", "line 1: the header \"s,kappa,tau\" expected, found \"s,kappa\""},
      {"s,kappa,tau\n", "line 2: no samples after the header"},
      {"s,kappa,tau\n0,1,0\n1,abc,0\n", "line 3: kappa \"abc\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,1,\n", "line 3: tau \"\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,1,0.5x\n", "line 3: tau \"0.5x\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,1,nan\n", "line 3: tau \"nan\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,inf,0\n", "line 3: kappa \"inf\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,0,5\n", nullptr},  // (a good file, for the row below)
      {"s,kappa,tau\n0,1,0\n1,1,0,5\n", "line 3: 3 values (s,kappa,tau) expected, found 4"},
      {"s,kappa,tau\n0,1,0\n1,1\n", "line 3: 3 values (s,kappa,tau) expected, found 2"},
      {"s,kappa,tau\n0,1,0\n\n1e999,1,0\n", "line 4: s \"1e999\" is too large"},
      {"s,kappa,tau\n0,1,0\n0.5,1,0\n0.5,2,0\n",
       "line 4: s = 0.5 is not greater than s = 0.5 on line 3"},
      {"s,kappa,tau\n0,1,0\n\n-1,1,0\n", "line 4: s = -1 is not greater than s = 0 on line 2"},
      // Quoted as every message quotes outside text: controls as U+XXXX, a
      // byte that is not UTF-8 as 0xE9, cut after 40 characters.
      {"s,kappa,tau\n0,1,0\n1,\x01\x02,0\n", "line 3: kappa \"U+0001U+0002\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,1\xE9,0\n", "line 3: kappa \"10xE9\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,1\t2\x1B[2J,0\n",
       "line 3: kappa \"1U+00092U+001B[2J\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,2\xE2\x80\xAEx,0\n", "line 3: kappa \"2U+202Ex\" is not a number"},
      {"s,kappa,tau\n0,1,0\n1,0,\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA"
       "\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA"
       "\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA"
       "\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBAzz\n",
       "line 3: tau \"\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA"
       "\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA"
       "\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA"
       "\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA\xCE\xBA...\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CurveSamples samples;
    // One sample is enough to show that a refusal changes nothing: its kappa, 8, is held at every
    // s.
    samples.s = {7.0};
    samples.kappa = {8.0};
    samples.tau = {9.0};
    std::string error;
    // Handled apart because a null error must not reach the comparison with a std::string below.
    if (!c.error) {
      CurveSamples fresh;
      EXPECT_TRUE(readCurveSamples(c.text, fresh, error)) << error;
      continue;
    }
    EXPECT_FALSE(readCurveSamples(c.text, samples, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(samples.kappaAt(0.0), 8.0);  // what was there before stays
  }
}

TEST(CurveSamples, FilesThatCannotBeReadAreNamedWithTheReason) {
  CurveSamples samples;
  std::string error;
  EXPECT_FALSE(readCurveSampleFile("/nonexistent/curve.csv", samples, error));
  EXPECT_EQ(error, "cannot open /nonexistent/curve.csv: No such file or directory");
  EXPECT_FALSE(readCurveSampleFile("/", samples, error));
  EXPECT_EQ(error, "/ is not a file");
  // /dev/zero opens but has no end, so a reader that went on until end of file would not return;
  // it has to be turned away by its kind.
  EXPECT_FALSE(readCurveSampleFile("/dev/zero", samples, error));
  EXPECT_EQ(error, "/dev/zero is not a file");

  const std::string path = testing::TempDir() + "spirelle-bad-samples.csv";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("s,kappa,tau\n0,1,0\nx,1,0\n", f);
  // Closing flushes the buffered text; until then the reader might find the file empty.
  std::fclose(f);
  EXPECT_FALSE(readCurveSampleFile(path, samples, error));
  // The path and a comma go in front of the parser's own message.
  EXPECT_EQ(error, path + ", line 3: s \"x\" is not a number");
  std::remove(path.c_str());
}

}  // namespace

namespace {

// allowsUpTo is given only a byte count, so the test sets its limit through this variable before
// each read.
std::uint64_t allowedBytes = 0;
bool allowsUpTo(std::uint64_t bytes) {
  return bytes <= allowedBytes;
}

}  // namespace

// Memory for the samples is asked for before it is taken: a refusal names
// the line and how much more was needed, and the samples before stay.
TEST(CurveSamples, MemoryIsAskedForBeforeTheSamplesTakeIt) {
  std::string text = "s,kappa,tau\n";
  for (int i = 0; i < 5000; ++i) text += std::to_string(i) + ",1,0\n";
  CurveSamples samples;
  samples.kappa = samples.s = samples.tau = {4.0};
  std::string error;
  allowedBytes = 3 * 8 * 2048;
  EXPECT_FALSE(readCurveSamples(text, samples, error, allowsUpTo));
  EXPECT_EQ(error, "line 2050: not enough memory for more than 2048 samples (1 MiB more needed)");
  EXPECT_TRUE(isMemoryRefusal(error));
  EXPECT_EQ(samples.kappaAt(0), 4.0);
  // Room for 8192 samples, the next power of two above the 5000 in the text.
  allowedBytes = 3 * 8 * 8192;
  EXPECT_TRUE(readCurveSamples(text, samples, error, allowsUpTo)) << error;
  EXPECT_EQ(samples.s.size(), 5000u);
  // 100000 commas make 100001 empty cells. The row is refused for its cell count, and
  // isMemoryRefusal must tell that apart from a lack of memory.
  EXPECT_FALSE(readCurveSamples("s,kappa,tau\n" + std::string(100000, ','), samples, error));
  EXPECT_EQ(error, "line 2: 3 values (s,kappa,tau) expected, found 100001");
  EXPECT_FALSE(isMemoryRefusal(error));
}

TEST(CurveSamples, AValueNamesTheFileLinesItComesFrom) {
  CurveSamples c;
  std::string error;
  // Blank lines before the samples and among them.
  ASSERT_TRUE(readCurveSamples("s,kappa,tau\n\n0,1,0\n1,2,0\n\n\n2,3,0\n3,4,0\n", c, error));
  const struct {
    double at;
    const char* lines;
  } cases[] = {
      {-1.0, "sample line 3"}, {0.0, "sample line 3"},        {0.5, "sample lines 3 and 4"},
      {1.0, "sample line 4"},  {1.5, "sample lines 4 and 7"}, {2.5, "sample lines 7 and 8"},
      {3.0, "sample line 8"},  {9.0, "sample line 8"},        {std::nan(""), "sample line 3"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.at);
    EXPECT_EQ(c.linesAt(k.at), k.lines);
  }
}

// Finite samples far apart give finite values between them, and the ribbon
// built on them is finite throughout.
TEST(CurveSamples, ValuesBetweenSamplesAsFarApartAsDoublesGoStayFinite) {
  CurveSamples c;
  std::string error;
  // The differences, 2e308 for kappa and 3.4e308 for tau, exceed the largest double, about
  // 1.8e308. Interpolating by b - a would give infinity, so the two ends have to be weighted
  // separately.
  ASSERT_TRUE(readCurveSamples("s,kappa,tau\n0,1e308,-1.7e308\n1,-1e308,1.7e308\n", c, error));
  for (const double s : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(std::isfinite(c.kappaAt(s)));
    EXPECT_TRUE(std::isfinite(c.tauAt(s)));
  }
  EXPECT_EQ(c.kappaAt(0.5), 0.0);
  // 0.75 * -1.7e308 + 0.25 * 1.7e308 = -0.85e308; the products may round, so a few last-place
  // units are allowed.
  EXPECT_DOUBLE_EQ(c.tauAt(0.25), -0.85e308);
}
