/*
 * Times each frame with the performance counter and sums the run up as median, fastest and
 * slowest; the program's viewer stays turned afterwards.
 */
#include "tools/frame_timing.h"

#include <algorithm>
#include <vector>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "platform/win32.h"
#include "state/program_state.h"

namespace {

// The turn of one tumbling frame step of 10 ms.
constexpr double turnPerFrame = 0.01 * 0.78539816325;

}  // namespace

FrameTimes timeFrames(Canvas& canvas, int steps, int frames) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // Without a positive frequency the factor is 0, so the times read 0 ms instead of dividing by
  // zero.
  const double msPerTick = frequency.QuadPart > 0 ? 1000.0 / frequency.QuadPart : 0.0;
  std::vector<double> ms(static_cast<std::size_t>(frames));
  for (double& t : ms) {
    // Turned before the clock starts, so the turn is not timed.
    program().view.viewer.rotate(0.0, turnPerFrame, 0.0);
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    canvas.renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                       program().built.ladder->panels, steps);
    GdiFlush();  // the frame is on the surface and in the window, not queued
    QueryPerformanceCounter(&end);
    t = static_cast<double>(end.QuadPart - start.QuadPart) * msPerTick;
  }
  std::sort(ms.begin(), ms.end());
  FrameTimes times;
  times.frames = frames;
  times.minMs = ms.front();
  times.maxMs = ms.back();
  const std::size_t mid = ms.size() / 2;
  // Of 5 sorted times this takes ms[2]; of 4, the mean of ms[1] and ms[2].
  times.medianMs = ms.size() % 2 ? ms[mid] : (ms[mid - 1] + ms[mid]) / 2.0;
  return times;
}
