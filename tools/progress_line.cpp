/*
 * Rewrites one terminal line as the percentage changes, once the delay has passed; the length last
 * written tells the destructor how much to blank.
 */
#include "tools/progress_line.h"

#include <utility>

#include "platform/console_text.h"
#include "platform/win32.h"

namespace {

int delayForTests = -1;

std::uint32_t delayMs() {
  return delayForTests >= 0 ? static_cast<std::uint32_t>(delayForTests) : progressLineDelayMs;
}

}  // namespace

void setProgressLineDelay(int milliseconds) {
  delayForTests = milliseconds;
}

ProgressLine::ProgressLine(std::FILE* to, std::string what)
    : to_(to), what_(std::move(what)), terminal_(isTerminal(to)) {}

ProgressLine::~ProgressLine() {
  if (shownLength_ == 0) return;
  // The line goes, so that what follows starts a clean one.
  const std::string blank = "\r" + std::string(shownLength_, ' ') + "\r";
  writeText(to_, blank);
  std::fflush(to_);
}

void ProgressLine::show(double fraction) {
  if (!terminal_) return;
  const std::uint32_t now = millisecondClock();
  // The delay counts from the first call, not from construction.
  if (!timing_) {
    timing_ = true;
    start_ = now;
  }
  // Unsigned, so a wrap of the clock does no harm: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (now - start_ < delayMs()) return;
  // Cut, not rounded: 0.999 shows 99.
  const int percent = fraction <= 0.0 ? 0 : fraction >= 1.0 ? 100 : static_cast<int>(fraction * 100.0);
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  const std::string line = "spirelle-render: " + what_ + ", " + std::to_string(percent) + " %";
  writeText(to_, "\r" + line);
  std::fflush(to_);
  // Without the carriage return, which takes no column.
  shownLength_ = line.size();
}
