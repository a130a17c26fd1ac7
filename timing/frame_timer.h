#pragma once

#include <cstdint>

// Measures the real time between frame steps, holds each frame to a minimum
// duration by busy waiting, and caps the time step it hands out.
class FrameTimer {
 public:
  void start();
  // Seconds since the previous tick (or start), at least the minimum frame
  // time and at most the maximum time step.
  double tick();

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
};
