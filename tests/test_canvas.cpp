// The Canvas: its surface, its failure, its ramps, paint and the selections.

#include <cstring>

#include "render/canvas.h"
#include "support/canvas_window.h"

namespace {

using Canvases = CanvasWindow;

TEST_F(Canvases, CreateMakesAScreenSizedWhiteSurfaceWithPrettyRamps) {
  // Blue beforehand, so that white pixels afterwards can only have come from create.
  fillClient(RGB(0, 0, 255));
  Canvas canvas;
  // Set against the expected value, to show that create resets it.
  canvas.twoColour = true;
  canvas.create(window);
  EXPECT_EQ(destroyMessages, 0);
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_EQ(canvas.screenWidth, 320);
  EXPECT_EQ(canvas.screenHeight, 240);
  EXPECT_NE(canvas.bitmap, nullptr);
  EXPECT_FALSE(canvas.twoColour);
  EXPECT_EQ(canvas.backgroundColour, RGB(255, 255, 255));
  EXPECT_EQ(canvas.outlineColour, RGB(0, 0, 0));
  EXPECT_EQ(shown(0, 0), RGB(255, 255, 255)) << "clearAll reaches the window";
  EXPECT_EQ(shown(width - 1, height - 1), RGB(255, 255, 255));

  const struct {
    int i, grey;
  } greys[] = {{0, 64}, {1, 64}, {2, 65}, {127, 159}, {128, 159}, {254, 254}, {255, 255}};
  // The grey entries fit 64 + 191 * i / 255 rounded down: entry 128 gives 64 + 95.87, hence 159,
  // the same as entry 127.
  for (auto [i, g] : greys) EXPECT_EQ(canvas.ramps[0][i], RGB(g, g, g)) << "entry " << i;
  EXPECT_EQ(canvas.ramps[1][255], RGB(255, 255, 0));
  EXPECT_EQ(canvas.ramps[2][255], RGB(255, 0, 255));
  // Only the grey ramp is lifted to 64 at its dark end; the two coloured ramps start from black.
  EXPECT_EQ(canvas.ramps[1][0], RGB(0, 0, 0));
  EXPECT_EQ(canvas.ramps[2][0], RGB(0, 0, 0));
  canvas.destroy();
}

TEST_F(Canvases, ABitmapThatCannotBeMadeIsReportedAndEndsTheWindow) {
  standin::failNextBitmapAllocation();
  Canvas canvas;
  canvas.create(window);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
  EXPECT_EQ(box.owner, window);
  EXPECT_EQ(box.text, "Failure in Bitmap Allocation!");
  EXPECT_EQ(box.caption, "Memory Problems!");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_EQ(destroyMessages, 1);
  // What create sets up before the bitmap stays in place after the failure, while the background
  // brush, which comes later, is never made. destroy has to cope with this half-built state.
  EXPECT_EQ(canvas.window, window);
  EXPECT_EQ(canvas.screenWidth, 320);
  EXPECT_NE(canvas.memoryDC, nullptr);
  EXPECT_EQ(canvas.bitmap, nullptr);
  EXPECT_EQ(canvas.backgroundBrush, nullptr);
  // What was not made is not deleted, and the rest is released.
  canvas.destroy();
}

TEST_F(Canvases, AScreenBeyondSixteenBitsGetsTheLargestSurfaceThatFits) {
  // 32767 is the largest signed 16-bit value, so the width is cut to it, while a height of 16 fits
  // and is kept. The small height also keeps so wide a surface cheap to allocate.
  standin::setScreenSize(40000, 16);
  Canvas canvas;
  canvas.create(window);
  EXPECT_EQ(canvas.screenWidth, 32767);
  EXPECT_EQ(canvas.screenHeight, 16);
  EXPECT_NE(canvas.bitmap, nullptr);
  canvas.destroy();
}

TEST_F(Canvases, FastShadingTakesTheNearestColoursAndOtherModesChangeNothing) {
  Canvas canvas;
  canvas.create(window);
  // Mode 0 is fast shading and mode 1 the pretty ramps that create installs.
  canvas.setShading(0);
  // On 32-bit surfaces the nearest colour is the colour itself: grey runs
  // from black in fast shading.
  EXPECT_EQ(canvas.ramps[0][0], RGB(0, 0, 0));
  EXPECT_EQ(canvas.ramps[0][128], RGB(128, 128, 128));
  EXPECT_EQ(canvas.ramps[1][200], RGB(200, 200, 0));
  EXPECT_EQ(canvas.ramps[2][200], RGB(200, 0, 200));
  COLORREF before[3][256];
  std::memcpy(before, canvas.ramps, sizeof before);
  // Neither value names a mode, so the fast ramps must survive byte for byte; 255 is also the
  // largest value the parameter's type can hold.
  for (int mode : {2, 255}) {
    canvas.setShading(static_cast<std::uint8_t>(mode));
    EXPECT_EQ(std::memcmp(before, canvas.ramps, sizeof before), 0) << "mode " << mode;
  }
  // Returning to mode 1 rebuilds the ramps, so grey starts at 64 again.
  canvas.setShading(1);
  EXPECT_EQ(canvas.ramps[0][0], RGB(64, 64, 64));
  canvas.destroy();
}

TEST_F(Canvases, PaintCopiesTheInvalidPartOfTheSurface) {
  Canvas canvas;
  canvas.create(window);
  // Before any frame the surface is white.
  fillClient(RGB(0, 0, 255));
  standin::invalidate(window, nullptr, false);
  canvas.paint();
  EXPECT_EQ(shown(10, 10), RGB(255, 255, 255));

  // Give the surface a red "frame", then repaint only a part of the window.
  HDC windowDC = GetDC(window);
  // selectBrush puts the brush into the memory DC as well as the window DC, and PatBlt below
  // relies on that to fill the surface with red.
  canvas.selectBrush(windowDC, RGB(255, 0, 0));
  PatBlt(canvas.memoryDC, 0, 0, canvas.screenWidth, canvas.screenHeight, PATCOPY);
  canvas.restoreBrush(windowDC);
  ReleaseDC(window, windowDC);
  // The window goes blue while the surface stays red, so each pixel tells whether paint copied it.
  fillClient(RGB(0, 0, 255));
  const RECT part{20, 30, 60, 50};
  standin::invalidate(window, &part, false);
  canvas.paint();
  // The right and bottom edges of a RECT are exclusive: columns 20 to 59 and rows 30 to 49 are
  // copied, and column 60 keeps its blue.
  EXPECT_EQ(shown(20, 30), RGB(255, 0, 0));
  EXPECT_EQ(shown(59, 49), RGB(255, 0, 0));
  EXPECT_EQ(shown(60, 49), RGB(0, 0, 255));
  EXPECT_EQ(shown(19, 30), RGB(0, 0, 255));
  // paint must also validate the region, or the window would keep asking to be repainted.
  EXPECT_FALSE(window->hasInvalid);
  canvas.destroy();
}

TEST_F(Canvases, SelectionsDrawInBothContextsAndRestoreWhatTheyDisplaced) {
  Canvas canvas;
  canvas.create(window);
  HDC windowDC = GetDC(window);
  // Two squares that do not overlap: the first is drawn with the selected pen and brush, the
  // second after they are restored, so both results can be read from one window.
  const POINT square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  const POINT lower[] = {{10, 40}, {30, 40}, {30, 60}, {10, 60}};
  canvas.selectPen(windowDC, RGB(255, 0, 0), 1, PS_SOLID);
  canvas.selectBrush(windowDC, RGB(0, 0, 255));
  Polygon(windowDC, square, 4);
  Polygon(canvas.memoryDC, square, 4);
  canvas.restoreBrush(windowDC);
  canvas.restorePen(windowDC);
  // Restoring also clears the canvas's handles, so no later call can find a pen or brush that is
  // no longer selected.
  EXPECT_EQ(canvas.pen, nullptr);
  EXPECT_EQ(canvas.brush, nullptr);
  // What the window DC held before: the black pen and the white brush.
  Polygon(windowDC, lower, 4);
  // Points inside a square show the brush, and points on its left edge, x = 10, show the pen.
  EXPECT_EQ(shown(20, 20), RGB(0, 0, 255));
  EXPECT_EQ(shown(10, 20), RGB(255, 0, 0));
  EXPECT_EQ(shown(20, 50), RGB(255, 255, 255));
  EXPECT_EQ(shown(10, 50), RGB(0, 0, 0));
  ReleaseDC(window, windowDC);

  // The memory DC drew the same square, and got its own objects back too.
  standin::invalidate(window, nullptr, false);
  // Copies the surface over the whole window, so the pixels read next are what the memory DC drew,
  // not what Polygon put straight into the window.
  canvas.paint();
  EXPECT_EQ(shown(20, 20), RGB(0, 0, 255));
  EXPECT_EQ(shown(20, 50), RGB(255, 255, 255));
  canvas.destroy();
}

}  // namespace
