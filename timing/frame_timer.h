#pragma once

#include <cstdint>

// Measures the real time between frame steps, holds each frame to a minimum
// duration by waiting, and caps the time step it hands out. The wait sleeps
// for as much of it as the platform can sleep accurately and spins the rest,
// so that the intervals are those of a pure busy wait.
class FrameTimer {
 public:
  void start();
  // Seconds since the previous tick (or start), at least the minimum frame
  // time and at most the maximum time step.
  double tick();
  // The next interval runs from now, as if a tick had just ended: for a loop
  // that has slept until a message came, so that the sleep is not one long
  // frame.
  void restart();

  double lastInterval = 0.001;
  double minimumFrameTime = 0.001;
  double maximumTimeStep = 0.1;
  bool hasCounter = false;
  double counterFrequency = 0.0;
  std::int64_t previousCount = 0;
  std::int64_t startCount = 0;
  std::int64_t currentCount = 0;
  std::uint32_t previousClock = 0;
  std::uint32_t startClock = 0;
  std::uint32_t currentClock = 0;
  // How much earlier than the end of the minimum frame time a sleep is made
  // to end, so that its lateness never shows: the platform's measure of it.
  // A margin of the minimum frame time or more means the wait only spins.
  double sleepMargin = 0.0;

 private:
  void sleepPart(double left) const;
};
