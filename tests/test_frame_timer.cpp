/*
 * Checks that a frame timer measures the time between ticks, waits until at least 1 ms has passed
 * and caps the step it returns at 0.1 s. The fixture's tests install a fake time, start a timer,
 * move the fake counter or clock by a chosen gap and compare tick() with worked values. That fake
 * is shared state reached through standin::fakeTime(); reads move it on, so a wait can end and the
 * read count shows how it went. start() comes before tick(), as it chooses counter or clock and
 * takes the base reading. The last test uses real time.
 */
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "timing/frame_timer.h"

namespace {

class FrameTimerTest : public testing::Test {
 protected:
  // The fake outlives the test body, so it is removed here even after a failure; otherwise the
  // real-time test at the end would read it.
  void TearDown() override { standin::useRealTime(); }

  // A counter of one count per microsecond that reads `at` at start.
  FrameTimer startWithCounter(LONGLONG at) {
    standin::FakeTime t;
    t.frequency = 1000000;
    t.counter = at;
    standin::useFakeTime(t);
    FrameTimer timer;
    timer.start();
    return timer;
  }

  FrameTimer startWithClock(std::uint32_t at) {
    standin::FakeTime t;
    // With the counter request failing, start() falls back to the millisecond clock.
    t.hasCounter = false;
    t.clock = at;
    standin::useFakeTime(t);
    FrameTimer timer;
    timer.start();
    return timer;
  }
};

TEST_F(FrameTimerTest, StartTakesTheFirstCounterReading) {
  const FrameTimer timer = startWithCounter(12345);
  EXPECT_TRUE(timer.hasCounter);
  EXPECT_EQ(timer.counterFrequency, 1e6);
  EXPECT_EQ(timer.previousCount, 12345);
  EXPECT_EQ(timer.startCount, 12345);
  EXPECT_EQ(timer.currentCount, 12345);
  // Before the first tick the last interval already holds the minimum frame time, not zero.
  EXPECT_EQ(timer.lastInterval, 0.001);
  EXPECT_EQ(timer.minimumFrameTime, 0.001);
  EXPECT_EQ(timer.maximumTimeStep, 0.1);
  EXPECT_EQ(standin::fakeTime().clockReads, 0);
}

TEST_F(FrameTimerTest, FrequencyIsReadAsTwoHalves) {
  const struct {
    LONGLONG reported;
    double expected;
  } cases[] = {
      {1000000000, 1e9},     {3579545, 3579545.0},         {4294967296LL + 1, 4294967297.0},
      {10000000000LL, 1e10}, {0xFFFFFFFFLL, 4294967295.0},  // low half unsigned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    standin::FakeTime t;
    t.frequency = c.reported;
    standin::useFakeTime(t);
    FrameTimer timer;
    timer.start();
    EXPECT_TRUE(timer.hasCounter);
    // Exact comparison is fine because a double holds whole numbers of this size without rounding.
    // For 4294967297 both halves are 1, giving 1 * 2^32 + 1.
    EXPECT_EQ(timer.counterFrequency, c.expected);
  }
}

// A failed request, or one reporting no positive rate, leaves the clock.
TEST_F(FrameTimerTest, WithoutAUsableCounterTheClockIsUsed) {
  const struct {
    bool succeeds;
    LONGLONG frequency;
  } cases[] = {{false, 1000000}, {true, 0}, {true, -4294967296LL}};
  // The first case reports a good rate but fails, so the result of the call must count too. In the
  // last the high half is -1 and the low half 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.succeeds << " " << c.frequency);
    standin::FakeTime t;
    t.hasCounter = c.succeeds;
    t.frequency = c.frequency;
    t.clock = 700;
    standin::useFakeTime(t);
    FrameTimer timer;
    timer.start();
    EXPECT_FALSE(timer.hasCounter);
    EXPECT_EQ(timer.previousClock, 700u);
    EXPECT_EQ(timer.startClock, 700u);
    EXPECT_EQ(timer.currentClock, 700u);
    standin::fakeTime().clock = 705;
    EXPECT_EQ(timer.tick(), 5 * 0.001);
    // Once the counter is rejected, tick() must not read it at all.
    EXPECT_EQ(standin::fakeTime().counterReads, 0);
  }
}

struct TickCase {
  const char* what;
  LONGLONG gap;   // counts since the previous reading when the tick starts
  LONGLONG step;  // counts that pass between two reads in the wait
  // The step handed to the caller, capped at 0.1 s; `last` keeps the uncapped interval, so a 2 s
  // pause gives 0.1 and 2.0.
  double returned;
  double last;
  // Counter reads within the tick, the first one included. A gap of 200 with steps of 100 reads
  // 200, 300 and so on to 1000, which makes nine.
  int reads;
};

TEST_F(FrameTimerTest, CounterTicks) {
  const TickCase cases[] = {
      {"5 ms: no wait", 5000, 1, 0.005, 0.005, 1},
      {"0.2 ms: waits to 1 ms", 200, 100, 0.001, 0.001, 9},
      {"right after start", 0, 50, 0.001, 0.001, 21},
      {"uneven steps overshoot", 0, 300, 0.0012, 0.0012, 5},
      {"2 s pause is capped", 2000000, 1, 0.1, 2.0, 1},
      {"exactly the cap", 100000, 1, 0.1, 0.1, 1},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTimer timer = startWithCounter(1000);
    standin::FakeTime& t = standin::fakeTime();
    // Set again after start(), whose own reading may have moved the counter, so that the gap is
    // exact.
    t.counter = 1000 + c.gap;
    t.counterStep = c.step;
    t.counterReads = 0;
    EXPECT_EQ(timer.tick(), c.returned);
    EXPECT_EQ(timer.lastInterval, c.last);
    EXPECT_EQ(t.counterReads, c.reads);
    // The reading that ended this tick is the base of the next interval, while the start reading
    // below stays put.
    EXPECT_EQ(timer.previousCount, timer.currentCount);
    EXPECT_EQ(timer.startCount, 1000);
  }
}

// Each interval runs from the reading that ended the previous wait, so time
// spent between ticks counts toward the next one.
TEST_F(FrameTimerTest, IntervalsRunFromTheReadingThatEndedTheWait) {
  FrameTimer timer = startWithCounter(0);
  standin::FakeTime& t = standin::fakeTime();
  t.counter = 0;
  t.counterStep = 400;
  EXPECT_EQ(timer.tick(), 0.0012);  // reads 0, 400, 800, 1200
  EXPECT_EQ(timer.previousCount, 1200);
  // From 1200 to 4200 is 3 ms. Measuring from the previous tick's first reading, 0, would give 4.2
  // ms.
  t.counter = 1200 + 3000;
  EXPECT_EQ(timer.tick(), 0.003);
  EXPECT_EQ(timer.previousCount, 4200);
}

// The wait sleeps for all of it but the platform's margin, then spins; what
// the tick measures is what a pure busy wait would have measured.
TEST_F(FrameTimerTest, TheWaitSleepsAllButTheMarginAndSpinsTheRest) {
  const struct {
    const char* what;
    double margin;
    LONGLONG gap;
    int sleeps;
    double slept;
    int reads;
  } cases[] = {
      {"0.2 ms: sleeps 0.6 ms, spins 0.2", 0.0002, 200, 1, 0.0006, 201},
      {"right after start", 0.0002, 0, 1, 0.0008, 201},
      {"a margin of the whole frame: spins only", 0.001, 200, 0, 0.0, 801},
      {"no wait needed: no sleep", 0.0002, 5000, 0, 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    standin::FakeTime t;
    t.counter = 1000;
    t.sleepMargin = c.margin;
    standin::useFakeTime(t);
    FrameTimer timer;
    timer.start();
    EXPECT_EQ(timer.sleepMargin, c.margin);
    standin::FakeTime& now = standin::fakeTime();
    now.counter = 1000 + c.gap;
    now.counterReads = 0;
    // The fake counter moves one count per read here, so a wait ends exactly on 1000 counts and
    // the result is the same whatever the margin.
    const double expected = c.gap > 1000 ? c.gap * 1e-6 : 0.001;
    EXPECT_EQ(timer.tick(), expected);
    EXPECT_EQ(timer.lastInterval, expected);
    EXPECT_EQ(now.sleeps, c.sleeps);
    // The sleep length comes from subtracting fractions of a second, so it is compared with a
    // tolerance.
    EXPECT_NEAR(now.slept, c.slept, 1e-12);
    // First case: one read at 200, a sleep of 600 counts, then reads from 801 to 1000, which is
    // 200 more and 201 in all.
    EXPECT_EQ(now.counterReads, c.reads);
  }
}

// Without the counter the millisecond clock's wait sleeps the same way.
TEST_F(FrameTimerTest, TheClockWaitSleepsToo) {
  standin::FakeTime t;
  t.hasCounter = false;
  t.clock = 500;
  t.sleepMargin = 0.0002;
  standin::useFakeTime(t);
  FrameTimer timer;
  timer.start();
  standin::FakeTime& now = standin::fakeTime();
  now.clock = 500;  // no time has passed since start
  now.clockReads = 0;
  EXPECT_EQ(timer.tick(), 0.001);
  EXPECT_EQ(now.sleeps, 1);
  EXPECT_NEAR(now.slept, 0.0008, 1e-12);
  // The first read finds no time passed, the sleep follows, and the second read finds the clock
  // one millisecond on and ends the wait.
  EXPECT_EQ(now.clockReads, 2);
}

// After the loop has slept until a message, the next interval runs from the
// restart, not from the tick before the sleep.
TEST_F(FrameTimerTest, RestartMeasuresTheNextIntervalFromNow) {
  for (bool counter : {true, false}) {
    SCOPED_TRACE(counter ? "counter" : "clock");
    FrameTimer timer = counter ? startWithCounter(1000) : startWithClock(1000);
    standin::FakeTime& t = standin::fakeTime();
    // Both time sources are moved together, so the same steps serve a timer on either one.
    t.counter = 1000 + 5000000;  // 5 s later
    t.clock = 1000 + 5000;
    timer.restart();
    t.counter = 1000 + 5000000 + 3000;
    t.clock = 1000 + 5000 + 3;
    // Without restart() the interval would be 5.003 s and the returned step would be the 0.1 s
    // cap.
    EXPECT_EQ(timer.tick(), 0.003);
    EXPECT_EQ(timer.lastInterval, 0.003);
    // restart() moves only the base of the next interval, not the start reading; the source not in
    // use keeps its zero.
    EXPECT_EQ(timer.startCount, counter ? 1000 : 0);
    EXPECT_EQ(timer.startClock, counter ? 0u : 1000u);
  }
}

TEST_F(FrameTimerTest, ClockTicksInWholeMilliseconds) {
  const struct {
    const char* what;
    std::uint32_t at, gap, step;
    double returned, last;
    int reads;
  } cases[] = {
      {"5 ms", 500, 5, 1, 5 * 0.001, 5 * 0.001, 1},
      {"waits for the clock to move", 500, 0, 1, 0.001, 0.001, 2},
      {"a coarse clock jumps", 500, 0, 16, 16 * 0.001, 16 * 0.001, 2},
      {"2 s pause is capped", 500, 2000, 1, 0.1, 2000 * 0.001, 1},
      {"across the wrap", 0xFFFFFFFEu, 3, 1, 3 * 0.001, 3 * 0.001, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTimer timer = startWithClock(c.at);
    standin::FakeTime& t = standin::fakeTime();
    // Unsigned addition may wrap: 0xFFFFFFFE plus 3 is 1, and the unsigned difference back to the
    // start is still 3 ms.
    t.clock = c.at + c.gap;
    t.clockStep = c.step;
    t.clockReads = 0;
    EXPECT_EQ(timer.tick(), c.returned);
    EXPECT_EQ(timer.lastInterval, c.last);
    EXPECT_EQ(t.clockReads, c.reads);
    // The first read returns at + gap and each further read is one step later; the coarse clock
    // ends on 500 + 16 = 516.
    EXPECT_EQ(timer.previousClock, c.at + c.gap + (c.reads - 1) * c.step);
  }
}

// The stand-in's own counter and clock: real elapsed time, never backwards.
TEST(StandinTime, RealCounterAndClock) {
  LARGE_INTEGER frequency;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));

  LARGE_INTEGER first, second;
  // This reading and the second one enclose both start() and tick(), so their difference cannot be
  // shorter than the interval the tick measured.
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  const std::uint32_t clockBefore = millisecondClock();
  FrameTimer timer;
  timer.start();
  const double step = timer.tick();
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  EXPECT_GE(step, 0.001);
  // The cap keeps this true even if the machine stalls during the test.
  EXPECT_LE(step, 0.1);
  // At 1000000000 counts a second, the minimum frame of 1 ms is 1000000 counts.
  EXPECT_GE(second.QuadPart - first.QuadPart, 1000000);  // the wait was real
  EXPECT_GE(millisecondClock(), clockBefore + 1);
}

}  // namespace
