#pragma once

#include <cstdint>
#include <memory>

#include "math/vector3.h"
#include "platform/win32.h"
#include "ribbon/ribbon_core.h"
#include "view/viewer.h"

// The main window's off-screen surface, with its pens, brushes, colour ramps
// and the two-colour flag, and the drawing of one frame into it.
class Canvas {
 public:
  // Builds the surface at the screen's size for `window`. When the bitmap
  // cannot be made it reports the failure, sends WM_DESTROY to the window and
  // leaves the Canvas holding only the window, the screen size and the DC.
  void create(HWND window);
  void destroy();
  // 0: fast shading (the display's nearest colours), 1: pretty shading (the
  // exact ramps); any other mode changes nothing.
  void setShading(std::uint8_t mode);
  // Answers WM_PAINT: copies the invalid part of the surface to the window.
  void paint();
  void clear();
  void clearAll();
  // White with black outlines (as the Canvas starts), or dark: black with
  // light outlines, for projectors and dark slides. False when the brush
  // could not be made (nothing changes then).
  bool useDarkBackground(bool dark);
  void selectPen(HDC windowDC, COLORREF colour, int width, int style);
  void restorePen(HDC windowDC);
  void selectBrush(HDC windowDC, COLORREF colour);
  void restoreBrush(HDC windowDC);

  // Draws one frame by the painter's method and copies it to the window.
  // ladder holds n - 1 Panels for the n stations of ribbon.
  void renderFrame(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon, Panel* ladder,
                   int n);
  // The same frame into the surface alone, not copied to the window: for
  // pictures of another size or background, and animation frames. A
  // smaller n draws the first n stations of the ribbon.
  void drawFrame(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon, Panel* ladder,
                 int n);
  void drawPanel(HDC windowDC, const Viewer& viewer, const Panel& panel);
  // What drawPanel paints for a Panel: its four window points and its fill
  // colour; false when the Panel is skipped. Exporters read frames with it.
  bool panelPolygon(const Viewer& viewer, const Panel& panel, POINT points[4],
                    COLORREF& fill) const;

  HBITMAP bitmap = nullptr;
  HBITMAP replacedBitmap = nullptr;
  HWND window = nullptr;
  HDC memoryDC = nullptr;
  std::int16_t screenWidth = 0;
  std::int16_t screenHeight = 0;
  HPEN pen = nullptr;
  HGDIOBJ penReplacedInWindowDC = nullptr;
  HGDIOBJ penReplacedInMemoryDC = nullptr;
  HBRUSH brush = nullptr;
  HGDIOBJ brushReplacedInWindowDC = nullptr;
  HGDIOBJ brushReplacedInMemoryDC = nullptr;
  HBRUSH backgroundBrush = nullptr;
  COLORREF backgroundColour = 0;
  COLORREF outlineColour = 0;
  COLORREF ramps[3][256] = {};
  bool twoColour = false;
  // Drawn over the panels of every frame, before the copy to the window
  // (the main window's frame arrows); null for nothing.
  void (*afterPanels)(HDC memoryDC, const Viewer& viewer) = nullptr;
  // Each Panel outlined in the outline colour (View > Outlines); off, each
  // is outlined in its own fill colour, so that it covers the same pixels.
  bool outlines = true;

  // The frame's working storage, kept between frames and grown for a longer
  // Ladder only. The sort's entries: a Panel's key and the station it starts
  // at, so that the sort moves 16 bytes instead of whole Panels (two blocks,
  // the second for the sort's passes).
  struct SortEntry {
    std::uint64_t key;  // the depth, ordered as fartherThan orders it
    int index;
  };
  std::unique_ptr<SortEntry[]> sortEntries;
  std::unique_ptr<SortEntry[]> sortSpare;
  // The sort's counts: eleven bits of the key a pass.
  static constexpr int sortBits = 11, sortPasses = (64 + sortBits - 1) / sortBits;
  std::unique_ptr<std::uint32_t[]> sortCounts;
  int sortCapacity = 0;

  // A station's centre and edge in view space and in window pixels, each
  // carried and projected once for the two Panels that share it.
  struct ProjectedPoint {
    int x, y;
    ClipCode code;
  };
  std::unique_ptr<ProjectedPoint[]> stationPoints;
  std::unique_ptr<Vector3[]> stationViews;
  int stationCapacity = 0;
  // The Panels drawn, farthest first: four window points and a fill each.
  std::unique_ptr<POINT[]> quadPoints;
  std::unique_ptr<COLORREF[]> quadFills;
  int quadCapacity = 0;

 private:
  void paintFrame(HDC windowDC, const Viewer& viewer, Vector3 light, const RibbonStation* ribbon,
                  Panel* ladder, int n);
  // The frame from the stations carried and projected once each: false,
  // having drawn nothing, when its storage cannot be had.
  bool paintStations(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon,
                     Panel* ladder, int panels);
  // The parts of paintStations, each on its own stations or places.
  static constexpr int kMaxParts = 8;
  Vector3 centreOf(int panel) const;
  void keyPanel(int panel);
  void carryStations(const Viewer& viewer, const RibbonStation* ribbon, int first, int end);
  int fillPanels(const Viewer& viewer, Vector3 light, const RibbonStation* ribbon, Panel* ladder,
                 int first, int end);
  // Sorts sortEntries[0, panels), filled in the Panels' order, into the
  // order std::sort by key leaves them in, ties included.
  void sortKeys(int panels);
};
