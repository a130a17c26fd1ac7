// The stand-in's performance counter and millisecond clock, both counting
// real elapsed time from a steady clock, and the fake time that tests put in
// their place.

#include <chrono>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point programStart() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}
// Start counting when the program is loaded rather than at the first read.
[[maybe_unused]] const SteadyClock::time_point loaded = programStart();

SteadyClock::duration sinceStart() {
  return SteadyClock::now() - programStart();
}

bool fakeInUse = false;
standin::FakeTime fake;

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return FALSE;
  if (fakeInUse) {
    frequency->QuadPart = fake.hasCounter ? fake.frequency : 0;
    return fake.hasCounter ? TRUE : FALSE;
  }
  frequency->QuadPart = 1000000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) return FALSE;
  if (fakeInUse) {
    count->QuadPart = fake.counter;
    fake.counter += fake.counterStep;
    ++fake.counterReads;
    return TRUE;
  }
  count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart()).count();
  return TRUE;
}

std::uint32_t millisecondClock() {
  if (fakeInUse) {
    const std::uint32_t now = fake.clock;
    fake.clock += fake.clockStep;
    ++fake.clockReads;
    return now;
  }
  // Wraps after about 49 days, as a 32-bit millisecond clock does.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart()).count());
}

namespace standin {

void useFakeTime(const FakeTime& start) {
  fake = start;
  fakeInUse = true;
}

FakeTime& fakeTime() {
  return fake;
}

void useRealTime() {
  fakeInUse = false;
}

}  // namespace standin
