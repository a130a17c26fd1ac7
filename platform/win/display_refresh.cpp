// Waiting for the display's next refresh: the compositor's next frame where
// desktop composition is on, otherwise a waitable timer that runs at the
// display's rate and wakes early for a message.

#include <cmath>

#include "platform/win32.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

using DwmFlushCall = HRESULT(WINAPI*)();
using DwmIsCompositionEnabledCall = HRESULT(WINAPI*)(BOOL*);

double secondsNow() {
  LARGE_INTEGER count, frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
    return GetTickCount() * 0.001;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Seconds between two refreshes of the primary display, asked again now and
// then, as the display may change while the program runs.
double displayPeriod() {
  static double period = 0.0;
  static double askedAt = -1.0e9;
  const double now = secondsNow();
  if (period == 0.0 || now - askedAt > 1.0) {
    askedAt = now;
    int rate = 0;
    if (HDC screen = GetDC(nullptr)) {
      rate = GetDeviceCaps(screen, VREFRESH);
      ReleaseDC(nullptr, screen);
    }
    // 0 and 1 stand for the hardware's default rate.
    period = 1.0 / (rate >= 30 && rate <= 500 ? rate : 60);
  }
  return period;
}

template <typename Call>
Call dwmCall(const char* name) {
  static const HMODULE dwm = LoadLibraryA("dwmapi.dll");
  if (!dwm) return nullptr;
  return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(dwm, name)));
}

// The compositor's flush, while it is on and really waits for its frames: one
// that keeps returning at once (a system that only pretends to compose) is
// not asked again, and the timer takes over.
class Compositor {
 public:
  bool usable() {
    if (given_up_ || !flush_) return false;
    const double now = secondsNow();
    if (now - checkedAt_ > 1.0) {
      checkedAt_ = now;
      BOOL on = FALSE;
      composing_ = isEnabled_ && SUCCEEDED(isEnabled_(&on)) && on;
    }
    return composing_;
  }
  // Waits for the next composed frame; false when that failed.
  bool waitForFrame(double period) {
    const double before = secondsNow();
    if (FAILED(flush_())) {
      given_up_ = true;
      return false;
    }
    if (secondsNow() - before < 0.25 * period) {
      if (++quickReturns_ >= 8) given_up_ = true;
    } else {
      quickReturns_ = 0;
    }
    return true;
  }

 private:
  DwmFlushCall flush_ = dwmCall<DwmFlushCall>("DwmFlush");
  DwmIsCompositionEnabledCall isEnabled_ =
      dwmCall<DwmIsCompositionEnabledCall>("DwmIsCompositionEnabled");
  bool given_up_ = false;
  bool composing_ = false;
  double checkedAt_ = -1.0e9;
  int quickReturns_ = 0;
};

HANDLE refreshTimer() {
  static const HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    return t ? t : CreateWaitableTimerW(nullptr, TRUE, nullptr);
  }();
  return timer;
}

bool messageWaiting() {
  return HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0;
}

bool started = false;
double nextRefresh = 0.0;

}  // namespace

bool waitForDisplayRefresh() {
  static Compositor compositor;
  const double period = displayPeriod();
  if (compositor.usable()) {
    if (messageWaiting()) return false;
    if (compositor.waitForFrame(period)) {
      started = false;
      return true;
    }
  }
  double now = secondsNow();
  if (!started || nextRefresh - now > 2.0 * period) {
    started = true;
    nextRefresh = now + period;
  }
  for (;;) {
    if (now >= nextRefresh) {
      // The next refresh is the first one still to come in the same rhythm:
      // a frame that took longer than a period skips those it missed.
      nextRefresh += period * (std::floor((now - nextRefresh) / period) + 1.0);
      return true;
    }
    const HANDLE timer = refreshTimer();
    DWORD woken;
    if (timer) {
      // Relative due times are negative, in units of 100 ns.
      LARGE_INTEGER due;
      due.QuadPart = -static_cast<LONGLONG>(std::ceil((nextRefresh - now) * 1e7));
      if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) return true;
      woken = MsgWaitForMultipleObjectsEx(1, &timer, 1000, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (woken == WAIT_OBJECT_0 + 1) return false;
    } else {
      const DWORD milliseconds = static_cast<DWORD>(std::ceil((nextRefresh - now) * 1000.0));
      woken = MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT,
                                          MWMO_INPUTAVAILABLE);
      if (woken == WAIT_OBJECT_0) return false;
    }
    if (woken == WAIT_FAILED) return true;
    now = secondsNow();
  }
}
