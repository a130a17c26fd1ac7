#pragma once

// What a ribbon build tells whoever watches it, station by station: the
// lesson view, the report, a table of the stations. Watching reads nothing
// of the curve that the build does not read itself (a pure function may be
// read again; a drawn one never), so a watched build makes the same stations
// bit for bit.

#include "ribbon/frenet_step.h"

class BuildObserver {
 public:
  virtual ~BuildObserver() = default;
  // A build of `steps` stations of `curve`, `stepSize` apart, by
  // `integrator`, is about to trace them.
  virtual void started(const BoundCurve& curve, Integrator integrator, int steps, double stepSize) {
    (void)curve, (void)integrator, (void)steps, (void)stepSize;
  }
  // Station i (0 .. steps - 1) at arc length s: its point and T, N, B as the
  // build carried the frame there, and kappa and tau at s as the build used
  // them (read by the step into the station; at station 0 the curve's own
  // values at 0, or for a drawn function the first step's draw).
  virtual void station(int i, double s, const FrenetFrame& frame, const StepValues& values) = 0;
  // Asked every stationsBetweenAsks stations, `done` of `steps` traced:
  // false stops the build. A stopped build keeps the Ribbon and Ladder it
  // found (where memory holds both them and the new ones) and finishes with
  // `built` false.
  virtual bool goOn(int done, int steps) {
    (void)done, (void)steps;
    return true;
  }
  // The build is over; `built` is false when it made no stations.
  virtual void finished(bool built) { (void)built; }
};

// Often enough that a stop comes within a few milliseconds even of the
// accurate integrator's slowest curves.
constexpr int stationsBetweenAsks = 1024;

// Two observers watching one build, in turn; either may be null.
class BothObservers : public BuildObserver {
 public:
  BothObservers(BuildObserver* first, BuildObserver* second) : first_(first), second_(second) {}
  void started(const BoundCurve& curve, Integrator integrator, int steps, double stepSize) override {
    if (first_) first_->started(curve, integrator, steps, stepSize);
    if (second_) second_->started(curve, integrator, steps, stepSize);
  }
  void station(int i, double s, const FrenetFrame& frame, const StepValues& values) override {
    if (first_) first_->station(i, s, frame, values);
    if (second_) second_->station(i, s, frame, values);
  }
  // Both are asked, so that both hear of the progress.
  bool goOn(int done, int steps) override {
    const bool a = first_ ? first_->goOn(done, steps) : true;
    const bool b = second_ ? second_->goOn(done, steps) : true;
    return a && b;
  }
  void finished(bool built) override {
    if (first_) first_->finished(built);
    if (second_) second_->finished(built);
  }

 private:
  BuildObserver* first_;
  BuildObserver* second_;
};
