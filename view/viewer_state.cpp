#include "view/viewer_state.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr int fieldCount = 21;

// The fields in the order of the text.
template <typename V, typename F>
void eachField(V& v, F&& f) {
  for (auto* p : {&v.target, &v.eye, &v.orientation.X, &v.orientation.Y, &v.orientation.Z}) {
    f(p->x);
    f(p->y);
    f(p->z);
  }
  f(v.distance);
  f(v.extent);
  f(v.halfWidth);
  f(v.halfHeight);
  f(v.fieldOfView);
  f(v.focal);
}

}  // namespace

std::string viewerStateText(const Viewer& viewer) {
  std::string text;
  // Shortest round-trip digits, whatever the locale says a decimal point is.
  eachField(viewer, [&](const double& value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    if (!text.empty()) text += ',';
    text.append(buffer, end);
  });
  return text;
}

bool readViewerState(const std::string& text, Viewer& viewer, std::string& problem) {
  double values[fieldCount];
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (int i = 0; i < fieldCount; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') {
        problem = "'" + text + "' has " + std::to_string(i) + " numbers, not 21";
        return false;
      }
      ++at;
    }
    const auto [next, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc() || !std::isfinite(values[i])) {
      problem = "number " + std::to_string(i + 1) + " of '" + text + "' is not a finite number";
      return false;
    }
    at = next;
  }
  if (at != end) {
    problem = "'" + text + "' has more than 21 numbers";
    return false;
  }
  int i = 0;
  eachField(viewer, [&](double& value) { value = values[i++]; });
  return true;
}
