#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Curvature and torsion measured at increasing arc lengths, read from a CSV
// file with the header "s,kappa,tau". Between two samples a value lies on the
// straight line between them; before the first and after the last it is held
// at the end value.
struct CurveSamples {
  std::vector<double> s, kappa, tau;

  double kappaAt(double at) const { return valueAt(kappa, at); }
  double tauAt(double at) const { return valueAt(tau, at); }

  // The file's lines the value at `at` comes from: "sample line 4" before the
  // first sample, after the last or on one, else "sample lines 4 and 5".
  std::string linesAt(double at) const;

  // Where the samples' line numbers start again: (first sample, its line).
  // One run for a file without blank lines among its samples.
  std::vector<std::pair<std::size_t, int>> lineRuns;

  // The interval the last value came from. A curve is read at increasing arc
  // lengths, many times between two samples where they are dense (the
  // accurate integrator's nodes), so it is tried before a search. It changes
  // no value: the interval found is the same either way.
  mutable std::size_t lastInterval = 0;

 private:
  int lineOf(std::size_t sample) const;
  double valueAt(const std::vector<double>& values, double at) const;
};

// Files larger than this are refused before they are read through.
constexpr long long largestSampleFile = 64LL * 1024 * 1024;

// Asked before each large block the reader needs (the program passes
// memoryAllows); null asks nothing.
using SampleMemoryCheck = bool (*)(std::uint64_t bytes);

// Reads CSV text. On a mistake leaves `samples` as it was and sets `error` to
// the line and what is wrong, e.g. `line 3: "abc" is not a number`.
// A refused block is a mistake too: "line 9: not enough memory for more than
// N samples (M MiB more needed)".
bool readCurveSamples(const std::string& text, CurveSamples& samples, std::string& error,
                      SampleMemoryCheck allows = nullptr);

// Reads the file at `path`; errors start with the path as given.
bool readCurveSampleFile(const std::string& path, CurveSamples& samples, std::string& error,
                         SampleMemoryCheck allows = nullptr);

// Whether a reader's error is a refusal for want of memory, not a mistake in
// the file.
bool isMemoryRefusal(const std::string& error);
