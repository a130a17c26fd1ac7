#pragma once

// Work that may take long on the window's thread: a build of the ribbon,
// Curve Facts. Once it has run longer than longWorkDelayMs a box shows how
// far it has come, with Cancel; while it shows, the program's messages are
// pumped, so that its windows are painted and Cancel or Esc is heard.
// Other input meanwhile is dropped, and a request to close or quit waits
// until the work has stopped.

#include <cstdint>
#include <string>
#include <utility>

#include "platform/win32.h"
#include "ribbon/build_observer.h"

constexpr std::uint32_t longWorkDelayMs = 500;

class LongWork {
 public:
  // `what` names the work in the box ("Building the ribbon").
  LongWork(HWND owner, std::string what);
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;
  // How far the work has come, 0 .. 1: false once the user cancelled it.
  bool goOn(double fraction);
  bool cancelled() const { return cancelled_; }
  // The user's Cancel (the box's procedure).
  void cancel() { cancelled_ = true; }

 private:
  void pump();

  HWND owner_;
  std::string what_;
  bool timing_ = false;  // the clock is read from the first goOn on
  std::uint32_t start_ = 0;
  std::uint32_t lastPump_ = 0;
  HWND box_ = nullptr;
  int shownPercent_ = -1;
  bool cancelled_ = false;
  bool closeAsked_ = false;
  bool quitAsked_ = false;
  int quitCode_ = 0;
};

// A build (or another run over the stations, Curve Facts') watched by a
// LongWork.
class BuildProgress : public BuildObserver {
 public:
  explicit BuildProgress(HWND owner, std::string what = "Building the ribbon")
      : work_(owner, std::move(what)) {}
  void station(int, double, const FrenetFrame&, const StepValues&) override {}
  bool goOn(int done, int steps) override {
    return work_.goOn(steps > 0 ? static_cast<double>(done) / steps : 0.0);
  }
  bool cancelled() const { return work_.cancelled(); }

 private:
  LongWork work_;
};

// Test seam: the box shows after this many milliseconds of work instead
// (negative: longWorkDelayMs again), or with longWorkNever never, and the
// clock is not read for it.
constexpr int longWorkNever = 0x7FFFFFFF;
void setLongWorkDelay(int milliseconds);
