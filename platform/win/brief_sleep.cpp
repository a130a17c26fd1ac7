// Sleeps shorter than a millisecond: a high-resolution waitable timer, where
// the system has one (Windows 10 version 1803 and later). Its real accuracy
// is measured once, so that a timer that rounds to whole milliseconds (as
// older systems and Wine do) is not trusted with less.

#include <algorithm>
#include <array>

#include "platform/win32.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

HANDLE highResolutionTimer() {
  static const HANDLE timer = CreateWaitableTimerExW(
      nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  return timer;
}

double secondsNow() {
  LARGE_INTEGER count, frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0.0;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double measureMargin() {
  if (!highResolutionTimer()) return 1.0;
  // The second worst of a dozen 0.1 ms sleeps, with room to spare: one
  // preemption while measuring does not turn sleeping off for the run.
  constexpr double probe = 0.0001;
  std::array<double, 12> late{};
  for (double& l : late) {
    const double before = secondsNow();
    sleepBriefly(probe);
    l = secondsNow() - before - probe;
  }
  std::sort(late.begin(), late.end());
  return late[late.size() - 2] * 1.25 + 0.00002;
}

}  // namespace

void sleepBriefly(double seconds) {
  const HANDLE timer = highResolutionTimer();
  // Relative due times are negative, in units of 100 ns.
  const LONGLONG units = seconds > 0.0 && seconds < 0.1 ? static_cast<LONGLONG>(seconds * 1e7) : 0;
  if (!timer || units <= 0) return;
  LARGE_INTEGER due;
  due.QuadPart = -units;
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer, 100);
}

double shortSleepMargin() {
  static const double margin = measureMargin();
  return margin;
}
