#include "timing/frame_timer.h"

#include "platform/win32.h"

namespace {

// The reported 64-bit count as two 32-bit halves, the high one signed.
double toDouble(const LARGE_INTEGER& count) {
  return static_cast<double>(count.u.HighPart) * 4294967296.0 +
         static_cast<double>(count.u.LowPart);
}

}  // namespace

// Sleeps through `left` seconds of the wait but for the margin; the reads
// that follow spin out the rest.
void FrameTimer::sleepPart(double left) const {
  if (left > sleepMargin) sleepBriefly(left - sleepMargin);
}

void FrameTimer::start() {
  lastInterval = 0.001;
  minimumFrameTime = 0.001;
  maximumTimeStep = 0.1;
  previousCount = startCount = currentCount = 0;
  previousClock = startClock = currentClock = 0;

  LARGE_INTEGER frequency;
  frequency.QuadPart = 0;
  hasCounter = QueryPerformanceFrequency(&frequency) != 0;
  counterFrequency = hasCounter ? toDouble(frequency) : 0.0;
  // A counter that claims no positive rate would divide every interval by
  // zero or turn time backwards; the clock is the safer source then.
  if (!(counterFrequency > 0.0)) hasCounter = false;
  sleepMargin = shortSleepMargin();
  restart();
  startCount = previousCount;
  startClock = previousClock;
}

void FrameTimer::restart() {
  if (hasCounter) {
    LARGE_INTEGER count;
    count.QuadPart = 0;
    QueryPerformanceCounter(&count);
    previousCount = count.QuadPart;
    currentCount = previousCount;
  } else {
    previousClock = millisecondClock();
    currentClock = previousClock;
  }
}

double FrameTimer::tick() {
  double interval = 0.0;
  if (hasCounter) {
    for (;;) {
      LARGE_INTEGER count;
      count.QuadPart = currentCount;
      QueryPerformanceCounter(&count);
      currentCount = count.QuadPart;
      interval = (static_cast<double>(currentCount) - static_cast<double>(previousCount)) /
                 counterFrequency;
      if (!(interval < minimumFrameTime)) break;
      sleepPart(minimumFrameTime - interval);
    }
    previousCount = currentCount;
  } else {
    for (;;) {
      currentClock = millisecondClock();
      // Unsigned, so that the clock's wrap-around still gives the true gap.
      interval = static_cast<std::uint32_t>(currentClock - previousClock) * 0.001;
      if (!(interval < minimumFrameTime)) break;
      sleepPart(minimumFrameTime - interval);
    }
    previousClock = currentClock;
  }
  lastInterval = interval;
  return interval < maximumTimeStep ? interval : maximumTimeStep;
}
