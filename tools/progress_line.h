#pragma once

// How far the renderer's long work has come, for a person at a terminal:
// one line, "spirelle-render: building the ribbon, 42 %", rewritten in
// place once the work has run longer than progressLineDelayMs, and cleared
// when it ends. Nothing goes to a pipe or a file, where it would only be
// noise in what a script reads.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "ribbon/build_observer.h"

constexpr std::uint32_t progressLineDelayMs = 1000;

class ProgressLine {
 public:
  // `what` names the work ("building the ribbon").
  ProgressLine(std::FILE* to, std::string what);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // The work is `fraction` (0 .. 1) done.
  void show(double fraction);

 private:
  std::FILE* to_;
  std::string what_;
  bool terminal_;
  bool timing_ = false;  // the clock is read from the first show on
  std::uint32_t start_ = 0;
  int shownPercent_ = -1;
  std::size_t shownLength_ = 0;
};

// A build (or another run over the stations) told on a ProgressLine.
class ProgressWatch : public BuildObserver {
 public:
  ProgressWatch(std::FILE* to, std::string what) : line_(to, std::move(what)) {}
  void station(int, double, const FrenetFrame&, const StepValues&) override {}
  bool goOn(int done, int steps) override {
    line_.show(steps > 0 ? static_cast<double>(done) / steps : 0.0);
    return true;
  }

 private:
  ProgressLine line_;
};

// Test seam: the line shows after this many milliseconds of work instead
// (negative: progressLineDelayMs again).
void setProgressLineDelay(int milliseconds);
