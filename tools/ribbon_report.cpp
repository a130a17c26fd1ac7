#include "tools/ribbon_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// What the build asked for, in the order it asked: kappa twice, then tau, at
// every step.
CurveFunction recordedKappa = nullptr;
CurveFunction recordedTau = nullptr;
std::vector<double> kappaValues;
std::vector<double> tauValues;
int buildSteps = 0;  // of the build being recorded
bool recording = false;

bool buildComplete() {
  return kappaValues.size() == 2 * static_cast<std::size_t>(buildSteps) &&
         tauValues.size() == static_cast<std::size_t>(buildSteps);
}

double recordKappa(double s) {
  const double k = recordedKappa(s);
  kappaValues.push_back(k);
  return k;
}

double recordTau(double s) {
  const double t = recordedTau(s);
  tauValues.push_back(t);
  return t;
}

// Equal, or both not a number in the same places.
bool same(const Vector3& a, const Vector3& b) {
  auto eq = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return eq(a.x, b.x) && eq(a.y, b.y) && eq(a.z, b.z);
}

double largestOf(double a, double b) {
  return b > a || std::isnan(b) ? b : a;
}

// Infinities and NaN print alike on every C library.
std::string number(double v, const char* format) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

void recordCurveValues(bool on) {
  recording = on;
  kappaValues.clear();
  tauValues.clear();
  buildSteps = 0;
}

// Every build from curveParams calls kappa 2 * steps times and tau steps times.
CurveFunction recordingKappa(CurveFunction kappa) {
  if (!recording) return kappa;
  recordedKappa = kappa;
  kappaValues.clear();
  tauValues.clear();
  buildSteps = curveParams.steps;
  return recordKappa;
}

CurveFunction recordingTau(CurveFunction tau) {
  if (!recording) return tau;
  recordedTau = tau;
  return recordTau;
}

bool reportRibbon(const RibbonStation* stations, int steps, double stepSize, double width,
                  RibbonReport& r) {
  if (steps <= 0 || buildSteps != steps || !buildComplete()) return false;
  r = RibbonReport{};
  r.steps = steps;
  r.stepSize = stepSize;
  const double h = stepSize;

  // The frame of every station, made again step by step as the build made
  // it, from the same values: the same numbers, which the stations confirm.
  Vector3 T(1.0, 1.0, 1.0);
  normalise(T);
  Vector3 N(-1.0, -1.0, 2.0);
  normalise(N);
  Vector3 B = cross(T, N);
  Vector3 P(0.0, 0.0, 0.0);
  Vector3 E = add(P, scale(width, N));
  double s = 0.0;
  for (int i = 0; i < steps; ++i) {
    const RibbonStation& station = stations[i];
    if (!same(station.centre, P) || !same(station.edge, E) || !same(station.normal, B))
      return false;
    const double drift[] = {std::fabs(dot(T, N)), std::fabs(dot(T, B)), std::fabs(dot(N, B)),
                            std::fabs(length(T) - 1.0)};
    for (double d : drift) r.frameDrift = largestOf(r.frameDrift, d);
    if (i + 1 < steps) {
      r.length = r.length + length(subtract(stations[i + 1].centre, stations[i].centre));
    }

    s = s + h;
    const double k1 = kappaValues[2 * i];
    const double k2 = kappaValues[2 * i + 1];
    const double t = tauValues[i];
    // The last step's frame is dropped by the build: it shapes no station.
    if (i + 1 < steps) {
      r.kappaIntegral = r.kappaIntegral + h * k1;
      r.tauIntegral = r.tauIntegral + h * t;
      for (double k : {k1, k2})
        if (std::fabs(k) > r.largestKappa && std::isfinite(k)) r.largestKappa = std::fabs(k);
      if (!std::isfinite(k1) || !std::isfinite(k2) || !std::isfinite(t)) {
        if (r.nonFinite++ == 0) r.firstNonFiniteAt = s;
      }
    }
    const double k1h = k1 * h;
    Vector3 nextT = add(T, scale(k1h, N));
    normalise(nextT);
    const double th = t * h;
    const double k2h = k2 * h;
    Vector3 nextN = subtract(add(N, scale(th, B)), scale(k2h, T));
    normalise(nextN);
    const Vector3 nextP = add(P, scale(h, T));
    T = nextT;
    N = nextN;
    E = add(nextP, scale(width, N));
    B = cross(T, N);
    P = nextP;
  }
  r.largestStepAngle = h * r.largestKappa;
  const double gap = length(subtract(stations[steps - 1].centre, stations[0].centre));
  r.closureError = r.length > 0 ? gap / r.length : 0.0;
  return true;
}

std::string reportText(const RibbonReport& r) {
  std::string t;
  t += "steps: " + std::to_string(r.steps) + ", step size: " + number(r.stepSize, "%.6g") + "\n";
  t += "length: " + number(r.length, "%.6g") + "\n";
  t += "integral of kappa: " + number(r.kappaIntegral, "%.6g") + "\n";
  t += "integral of tau: " + number(r.tauIntegral, "%.6g") + "\n";
  t += "largest step angle: " + number(r.largestStepAngle, "%.6g") +
       " rad (step size times the largest |kappa|, " + number(r.largestKappa, "%.6g") + ")\n";
  t += "frame drift from orthonormal: " + number(r.frameDrift, "%.3g") + "\n";
  t += "closure error: " + number(r.closureError, "%.6g") +
       " (gap between the first and the last station over the length)\n";
  if (r.largestStepAngle > coarseStepAngle)
    t += "warning: the largest step angle is above 0.5 rad: the ribbon is too coarse to trust; "
         "make the step size smaller\n";
  if (r.nonFinite)
    t += "warning: at " + std::to_string(r.nonFinite) +
         " steps the curvature or the torsion is no finite number, the first at s = " +
         number(r.firstNonFiniteAt, "%.6g") +
         (r.firstNonFiniteLines.empty() ? "" : " (from " + r.firstNonFiniteLines + ")") + "\n";
  return t;
}

namespace {

std::string jsonNumber(double v) {
  return std::isfinite(v) ? number(v, "%.17g") : "null";
}

}  // namespace

std::string reportJson(const RibbonReport& r) {
  std::string j = "{";
  j += "\"steps\":" + std::to_string(r.steps);
  j += ",\"stepSize\":" + jsonNumber(r.stepSize);
  j += ",\"length\":" + jsonNumber(r.length);
  j += ",\"kappaIntegral\":" + jsonNumber(r.kappaIntegral);
  j += ",\"tauIntegral\":" + jsonNumber(r.tauIntegral);
  j += ",\"largestKappa\":" + jsonNumber(r.largestKappa);
  j += ",\"largestStepAngle\":" + jsonNumber(r.largestStepAngle);
  j += std::string(",\"tooCoarse\":") + (r.largestStepAngle > coarseStepAngle ? "true" : "false");
  j += ",\"frameDrift\":" + jsonNumber(r.frameDrift);
  j += ",\"closureError\":" + jsonNumber(r.closureError);
  j += ",\"nonFiniteSteps\":" + std::to_string(r.nonFinite);
  if (r.nonFinite) j += ",\"firstNonFiniteAt\":" + jsonNumber(r.firstNonFiniteAt);
  if (r.nonFinite && !r.firstNonFiniteLines.empty())
    j += ",\"firstNonFiniteLines\":\"" + r.firstNonFiniteLines + "\"";
  j += "}\n";
  return j;
}
