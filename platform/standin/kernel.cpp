// The stand-in's performance counter and millisecond clock, both counting
// real elapsed time from a steady clock, and the fake time that tests put in
// their place.

#ifdef __linux__
#include <sched.h>
#include <sys/prctl.h>
#endif
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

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

HANDLE GetCurrentProcess() {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

// What taskset, cpusets and containers allow the process, which the count of
// the system's processors ignores. Where the system cannot tell (the
// browser), every processor it has.
BOOL GetProcessAffinityMask(HANDLE process, PDWORD_PTR processMask, PDWORD_PTR systemMask) {
  if (process != GetCurrentProcess() || !processMask || !systemMask) return FALSE;
  constexpr unsigned bits = sizeof(DWORD_PTR) * 8;
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, bits);
  DWORD_PTR all = cores == bits ? ~DWORD_PTR{0} : (DWORD_PTR{1} << cores) - 1;
  DWORD_PTR mine = 0;
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  // The calling thread's, which is the process's: the threads inherit it.
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (unsigned i = 0; i < bits && i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &set)) mine |= DWORD_PTR{1} << i;
#endif
  if (mine == 0) mine = all;
  *processMask = mine;
  *systemMask = all | mine;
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

namespace {

void sleepReally(double seconds) {
#ifdef __linux__
  // The kernel may let a sleep run late by the thread's timer slack, 50 us
  // unless asked for less. (The browser has no such setting.)
  static const bool fineSlack = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)fineSlack;
#endif
  const auto nanoseconds = static_cast<long>(seconds * 1e9);
  timespec t{nanoseconds / 1000000000L, nanoseconds % 1000000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) != 0) {
  }
}

double secondsNow() {
  return std::chrono::duration<double>(sinceStart()).count();
}

// The second worst of a dozen 0.1 ms sleeps, with room to spare: one
// preemption while measuring does not turn sleeping off for the run.
double measureMargin() {
  constexpr double probe = 0.0001;
  std::array<double, 12> late{};
  for (double& l : late) {
    const double before = secondsNow();
    sleepReally(probe);
    l = secondsNow() - before - probe;
  }
  std::sort(late.begin(), late.end());
  return late[late.size() - 2] * 1.25 + 0.00002;
}

}  // namespace

void sleepBriefly(double seconds) {
  if (!(seconds > 0.0 && seconds < 0.1)) return;
  if (fakeInUse) {
    fake.counter += static_cast<LONGLONG>(seconds * static_cast<double>(fake.frequency));
    fake.clock += static_cast<std::uint32_t>(seconds * 1000.0);
    ++fake.sleeps;
    fake.slept += seconds;
    return;
  }
  sleepReally(seconds);
}

double shortSleepMargin() {
  if (fakeInUse) return fake.sleepMargin;
  static const double margin = measureMargin();
  return margin;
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

bool fakeTimeInUse() {
  return fakeInUse;
}

void advanceFakeTime(double seconds) {
  if (!(seconds > 0.0)) return;
  fake.counter += static_cast<LONGLONG>(std::ceil(seconds * static_cast<double>(fake.frequency)));
  fake.clock += static_cast<std::uint32_t>(std::ceil(seconds * 1000.0));
}

}  // namespace standin
