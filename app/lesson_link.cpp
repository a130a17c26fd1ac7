#include "app/lesson_link.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/options.h"
#include "app/program_context.h"
#include "app/view_command.h"
#include "curve/curve_catalogue.h"
#include "platform/lesson_address.h"
#include "state/program_state.h"
#include "text/numbers.h"
#include "text/utf8.h"
#include "view/viewer_state.h"

std::string addressEncoded(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  const auto put = [&](unsigned char b) {
    out += '%';
    out += hex[b >> 4];
    out += hex[b & 15];
  };
  // The program's text is UTF-8, as an address's; a byte that is not UTF-8
  // goes as U+FFFD, which the page can read.
  for (unsigned char c : wellFormedUtf8(text)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      put(c);
    }
  }
  return out;
}

namespace {

// The options whose values are numbers, or lists of them (the view): each
// number in the fewest digits that read back to it.
bool numbersIn(const std::string& name) {
  for (const char* n : {"step-size", "width", "kappa-multiplier", "tau-multiplier", "view",
                        "grow-time", "at"})
    if (name == n) return true;
  return false;
}

std::string shortestNumbers(const std::string& value) {
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = value.find(',', from);
    const std::string part = value.substr(from, comma == std::string::npos ? comma : comma - from);
    double number = 0.0;
    out += readNumber(part, number) == NumberStatus::ok ? shortestNumber(number) : part;
    if (comma == std::string::npos) return out;
    out += ',';
    from = comma + 1;
  }
}

// A value the curve type brings by itself: the address need not say it.
bool typesOwn(const CurveTypeRow* type, const std::string& name, const std::string& value) {
  if (!type) return false;
  if (name == "steps") return value == std::to_string(type->steps);
  double number = 0.0;
  if (readNumber(value, number) != NumberStatus::ok) return false;
  if (name == "step-size") return number == type->stepSize;
  if (name == "width") return number == type->width;
  if (name == "kappa-multiplier" || name == "tau-multiplier") return number == 1.0;
  return false;
}

// The view that the address without one opens with in a window of this
// size: a fresh viewer fitted to the build, turned to the type's opening
// view. Empty before a build.
std::string openingViewText() {
  const LessonState& l = program().lesson;
  if (!l.haveFittedView) return std::string();
  const Viewer kept = program().view.viewer;
  program().view.viewer = ViewState{}.viewer;
  program().view.viewer.resize(0, 0, kept.windowWidth, kept.windowHeight);
  program().view.viewer.aim(l.fittedTarget);
  program().view.viewer.setExtent(l.fittedExtent);
  applyOpeningView(true);
  const std::string text = viewerStateText(program().view.viewer);
  program().view.viewer = kept;
  return text;
}

// A file in the program's own folder by its name alone (the page's files
// all are): the address names what the page has, not where it keeps it.
std::string curveFileName(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path file(path), here = std::filesystem::current_path(failed);
  if (failed || !file.is_absolute() || file.parent_path() != here) return path;
  return file.filename().string();
}

}  // namespace

std::string lessonQuery(HWND window) {
  const CurveTypeRow* type = nullptr;
  std::string query;
  const auto field = [&query](const std::string& name, const std::string* value) {
    query += query.empty() ? "?" : "&";
    query += addressEncoded(name);
    if (value) query += "=" + addressEncoded(*value);
  };
  for (const WrittenOption& w : writtenView(window, true)) {
    if (!(w.row->use & forWindow)) continue;  // the renderer's alone: size, output
    const std::string name = optionLabel(w.row->name, OptionSpelling::address);
    const bool valued = w.row->value != OptionValue::none;
    std::string value = w.value;
    if (name == "type") type = findCurveType(value);
    if (typesOwn(type, name, value)) continue;
    if (name == "view") {
      if (value == openingViewText()) continue;
      // A fitted view by name, not by its 21 numbers.
      const std::string named = shownFittedViewText();
      if (!named.empty()) value = named;
    }
    if (numbersIn(name)) value = shortestNumbers(value);
    if (name == "curve") value = curveFileName(value);
    field(name, valued ? &value : nullptr);
  }
  return query;
}

void publishLesson(HWND window) {
  static std::string last;
  std::string query = lessonQuery(window);
  if (query == last) return;
  last = std::move(query);
  showLessonAddress(last);
}
