// A frame obtains no memory: the Panels and their corners are reused, and
// the stand-in's brushes, pens, device contexts and polygons come from
// storage kept between frames.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/build_ribbon.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "render/canvas.h"
#include "state/program_state.h"
#include "support/canvas_window.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow forms too, so that every allocation comes from malloc and every
// release goes to free (the sanitizer's own nothrow new would not pair).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

class FrameAllocation : public CanvasWindow {
 protected:
  OwnedProgram context;  // a fresh program for every test
};

TEST_F(FrameAllocation, FramesObtainNoMemory) {
  Canvas canvas;
  canvas.create(window);
  program().view.viewer.resize(96, 96, width, height);
  applyCurveType(program(), CurveType::Pseudobaseball);
  ASSERT_TRUE(buildRibbon(window, program().curve.curveParams.steps,
                          program().curve.curveParams.stepSize, program().curve.curveParams.width,
                          program().curve.curveParams.kappa, program().curve.curveParams.tau));
  for (bool two : {false, true}) {
    canvas.twoColour = two;
    canvas.renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                       program().built.ladder->panels,
                       program().curve.curveParams.steps);  // warm up
    const long before = allocations;
    for (int i = 0; i < 10; ++i) {
      program().view.viewer.rotate(0.0, 0.05, 0.0);
      canvas.renderFrame(program().view.viewer, program().view.light, program().built.ribbon,
                         program().built.ladder->panels, program().curve.curveParams.steps);
    }
    EXPECT_EQ(allocations - before, 0) << (two ? "two colours" : "one colour");
  }
  releaseRibbon(program().built);
  canvas.destroy();
}

}  // namespace
