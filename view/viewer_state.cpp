/*
 * Turns a view into comma-separated numbers and back; one field visitor serves both directions, so
 * writing and reading cannot disagree on the order.
 */
#include "view/viewer_state.h"

#include <string_view>
#include <vector>

#include "text/numbers.h"

namespace {

constexpr int fieldCount = 21;

// The fields in the order of the text.
template <typename V, typename F>
void eachField(V& v, F&& f) {
  // V is deduced as const for writing and non-const for reading. A field added or dropped here
  // changes the text and must be matched in fieldCount.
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
  // Every digit a double needs, whatever the locale says a decimal point is.
  eachField(viewer, [&](const double& value) {
    if (!text.empty()) text += ',';
    text += exactNumber(value);
  });
  return text;
}

bool readViewerState(const std::string& text, Viewer& viewer, std::string& problem) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    // Empty pieces count as parts: an empty text gives one, and a trailing comma adds one.
    parts.push_back(
        std::string_view(text).substr(at, comma == std::string::npos ? comma : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (parts.size() != fieldCount) {
    problem = "'" + text + "' has " + std::to_string(parts.size()) + " numbers, not 21";
    return false;
  }
  // Parsed into a local array first, so a bad number late in the text leaves the viewer untouched.
  double values[fieldCount];
  for (int i = 0; i < fieldCount; ++i) {
    if (readNumber(parts[i], values[i]) != NumberStatus::ok) {
      problem = "number " + std::to_string(i + 1) + " of '" + text + "' is not a finite number";
      return false;
    }
  }
  int i = 0;
  eachField(viewer, [&](double& value) { value = values[i++]; });
  return true;
}
