// The GDI part of the stand-in: what the Canvas and the renderer rely on.

#include <gtest/gtest.h>

#include "platform/standin/window.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

std::uint32_t pixel(const standin::Image& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}
constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000, red = 0xFF0000, blue = 0x0000FF;

// Reads a memory DC's pixels by copying them into a window of the same size.
class Gdi : public testing::Test {
 protected:
  void SetUp() override {
    standin::resetWindows();
    baseline = standin::liveGdiObjects();
    background = CreateSolidBrush(RGB(255, 255, 255));
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "GdiTest";
    wc.hbrBackground = background;
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "GdiTest", "", 0, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    DeleteObject(background);
    EXPECT_EQ(standin::liveGdiObjects(), baseline) << "a GDI object was left behind";
  }
  static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
  }
  // A memory DC holding a fresh bitmap of w x h filled with `fill`.
  HDC memoryDC(int w, int h, COLORREF fill) {
    HDC windowDC = GetDC(window);
    HDC dc = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, w, h);
    ReleaseDC(window, windowDC);
    original = static_cast<HBITMAP>(SelectObject(dc, bitmap));
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, w, h, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
    return dc;
  }
  void freeMemoryDC(HDC dc) {
    HGDIOBJ bitmap = SelectObject(dc, original);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  standin::Image show(HDC dc) {
    HDC windowDC = GetDC(window);
    BitBlt(windowDC, 0, 0, 40, 30, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDC);
    return standin::clientImage(window);
  }

  int baseline = 0;
  HBRUSH background = nullptr;
  HWND window = nullptr;
  HBITMAP original = nullptr;
};

TEST_F(Gdi, MemoryDCStartsWithStockObjectsAndSelectReturnsWhatItDisplaced) {
  HDC windowDC = GetDC(window);
  HDC dc = CreateCompatibleDC(windowDC);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDC, 8, 8);
  ReleaseDC(window, windowDC);
  ASSERT_NE(bitmap, nullptr);

  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HGDIOBJ stockPen = SelectObject(dc, pen);
  HGDIOBJ stockBrush = SelectObject(dc, brush);
  HGDIOBJ stockBitmap = SelectObject(dc, bitmap);
  EXPECT_NE(stockPen, nullptr);
  EXPECT_NE(stockBrush, nullptr);
  EXPECT_NE(stockBitmap, nullptr);
  EXPECT_EQ(SelectObject(dc, stockPen), pen);
  EXPECT_EQ(SelectObject(dc, stockBrush), brush);

  // A selected bitmap cannot be deleted nor selected into a second DC.
  EXPECT_FALSE(DeleteObject(bitmap));
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  DeleteDC(other);
  EXPECT_EQ(SelectObject(dc, stockBitmap), bitmap);

  // The stock bitmap of a fresh memory DC is 1 x 1: a fill reaches one pixel.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ was = SelectObject(dc, red);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 40, 30, PATCOPY));
  SelectObject(dc, was);
  standin::Image shown = show(dc);
  EXPECT_EQ(pixel(shown, 0, 0), ::red);
  EXPECT_EQ(pixel(shown, 1, 0), white);
  EXPECT_EQ(pixel(shown, 0, 1), white);

  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush),
                    static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(red)})
    EXPECT_TRUE(DeleteObject(o));
  EXPECT_FALSE(DeleteObject(pen)) << "a deleted object must be refused";
  EXPECT_EQ(SelectObject(dc, brush), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(Gdi, BitmapSeamFailsOnceAndBadSizesAreRefused) {
  HDC windowDC = GetDC(window);
  standin::failNextBitmapAllocation();
  EXPECT_EQ(CreateCompatibleBitmap(windowDC, 10, 10), nullptr);
  HBITMAP next = CreateCompatibleBitmap(windowDC, 10, 10);
  EXPECT_NE(next, nullptr);
  DeleteObject(next);
  EXPECT_EQ(CreateCompatibleBitmap(windowDC, -1, 10), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 10, 10), nullptr);
  // Far too large to hold: a null handle, not a crash.
  EXPECT_EQ(CreateCompatibleBitmap(windowDC, 2000000000, 2000000000), nullptr);
  ReleaseDC(window, windowDC);
}

TEST_F(Gdi, PatBltFillsWithTheBrushClippedToTheSurface) {
  HDC dc = memoryDC(40, 30, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, brush);
  EXPECT_TRUE(PatBlt(dc, -5, -5, 10, 10, PATCOPY));    // top-left corner only
  EXPECT_TRUE(PatBlt(dc, 38, 28, 100, 100, PATCOPY));  // runs off the bottom right
  EXPECT_TRUE(PatBlt(dc, 20, 20, -3, -3, PATCOPY));    // negative sizes extend left and up
  EXPECT_FALSE(PatBlt(dc, 0, 0, 40, 30, SRCCOPY));
  SelectObject(dc, old);
  DeleteObject(brush);
  standin::Image shown = show(dc);
  EXPECT_EQ(pixel(shown, 4, 4), blue);
  EXPECT_EQ(pixel(shown, 5, 5), white);
  EXPECT_EQ(pixel(shown, 39, 29), blue);
  EXPECT_EQ(pixel(shown, 37, 29), white);
  EXPECT_EQ(pixel(shown, 17, 17), blue);
  EXPECT_EQ(pixel(shown, 19, 19), blue);
  EXPECT_EQ(pixel(shown, 20, 20), white);
  freeMemoryDC(dc);
}

TEST_F(Gdi, BitBltCopiesOnlyWhatBothSurfacesHold) {
  HDC small = memoryDC(10, 10, RGB(255, 0, 0));
  HDC windowDC = GetDC(window);
  // Larger than the source, from a negative source corner, off the window's edge.
  EXPECT_TRUE(BitBlt(windowDC, 0, 0, 40, 30, small, -2, -3, SRCCOPY));
  EXPECT_TRUE(BitBlt(windowDC, 35, 25, 10, 10, small, 0, 0, SRCCOPY));
  ReleaseDC(window, windowDC);
  standin::Image shown = standin::clientImage(window);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 30);
  EXPECT_EQ(pixel(shown, 1, 2), white);
  EXPECT_EQ(pixel(shown, 2, 3), red);
  EXPECT_EQ(pixel(shown, 11, 12), red);
  EXPECT_EQ(pixel(shown, 12, 13), white);
  EXPECT_EQ(pixel(shown, 34, 24), white);
  EXPECT_EQ(pixel(shown, 39, 29), red);
  freeMemoryDC(small);
}

TEST_F(Gdi, BitBltOntoItselfCopiesOverlappingRowsIntact) {
  HDC dc = memoryDC(40, 30, RGB(255, 255, 255));
  for (int y = 0; y < 4; ++y) {  // four one-pixel rows: red, blue, red, blue
    HBRUSH b = CreateSolidBrush(y % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, b);
    PatBlt(dc, 0, y, 40, 1, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(b);
  }
  EXPECT_TRUE(BitBlt(dc, 0, 1, 40, 4, dc, 0, 0, SRCCOPY));  // down by one row
  standin::Image shown = show(dc);
  const std::uint32_t expected[] = {red, red, blue, red, blue, white};
  for (int y = 0; y < 6; ++y) EXPECT_EQ(pixel(shown, 5, y), expected[y]) << "row " << y;
  freeMemoryDC(dc);
}

TEST_F(Gdi, PolygonFillsAlternateAndOutlinesWithThePen) {
  HDC dc = memoryDC(40, 30, RGB(255, 255, 255));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const POINT square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  EXPECT_TRUE(Polygon(dc, square, 4));
  // A square walked twice round: with the alternate rule its inside is
  // crossed twice and stays unfilled; the winding rule would fill it.
  const POINT twice[] = {{20, 2}, {30, 2}, {30, 12}, {20, 12},
                         {20, 2}, {30, 2}, {30, 12}, {20, 12}};
  EXPECT_TRUE(Polygon(dc, twice, 8));
  EXPECT_FALSE(Polygon(dc, square, 1));
  EXPECT_FALSE(Polygon(dc, nullptr, 4));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);

  standin::Image shown = show(dc);
  EXPECT_EQ(pixel(shown, 7, 7), red);
  for (auto [x, y] : {std::pair{2, 2}, {12, 7}, {7, 12}, {2, 12}})
    EXPECT_EQ(pixel(shown, x, y), black) << x << "," << y;
  EXPECT_EQ(pixel(shown, 1, 7), white);
  EXPECT_EQ(pixel(shown, 13, 7), white);
  EXPECT_EQ(pixel(shown, 25, 7), white);
  freeMemoryDC(dc);
}

TEST_F(Gdi, WindowDCDrawsIntoTheClientSurfaceOnly) {
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, brush);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 1000, 1000, PATCOPY));
  const POINT far[] = {{-30000, -30000}, {30000, -30000}, {30000, 30000}};
  EXPECT_TRUE(Polygon(dc, far, 3));
  SelectObject(dc, old);
  DeleteObject(brush);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  standin::Image shown = standin::clientImage(window);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 30);
  EXPECT_EQ(pixel(shown, 39, 29), blue);

  RECT r{};
  EXPECT_TRUE(GetClientRect(window, &r));
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 30);
  DestroyWindow(window);
  EXPECT_EQ(GetDC(window), nullptr);
  EXPECT_FALSE(GetClientRect(window, &r));
  EXPECT_TRUE(standin::clientImage(window).isNull());
}

TEST_F(Gdi, BeginPaintErasesAndClipsToTheInvalidRectAndValidatesIt) {
  // The first paint (after creation), then the whole client area blue, then
  // a request to repaint part of it.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  HDC dc = GetDC(window);
  HBRUSH blueBrush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, blueBrush);
  PatBlt(dc, 0, 0, 40, 30, PATCOPY);
  SelectObject(dc, old);
  ReleaseDC(window, dc);

  const RECT part{10, 5, 20, 15};
  standin::invalidate(window, &part, true);  // what InvalidateRect does
  PAINTSTRUCT ps;
  HDC paintDC = BeginPaint(window, &ps);
  ASSERT_NE(paintDC, nullptr);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.top, 5);
  EXPECT_EQ(ps.rcPaint.right, 20);
  EXPECT_EQ(ps.rcPaint.bottom, 15);
  EXPECT_FALSE(ps.fErase) << "the default erase answered it";
  HBRUSH redBrush = CreateSolidBrush(RGB(255, 0, 0));
  old = SelectObject(paintDC, redBrush);
  PatBlt(paintDC, 0, 0, 15, 30, PATCOPY);  // only its part inside the rectangle shows
  SelectObject(paintDC, old);
  EndPaint(window, &ps);
  DeleteObject(redBrush);
  DeleteObject(blueBrush);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "still invalid";

  standin::Image shown = standin::clientImage(window);
  EXPECT_EQ(pixel(shown, 9, 10), blue);
  EXPECT_EQ(pixel(shown, 12, 10), red);
  EXPECT_EQ(pixel(shown, 17, 10), white);  // erased with the class brush
  EXPECT_EQ(pixel(shown, 12, 16), blue);
}

TEST_F(Gdi, DeviceFactsAndScreenSizeFollowTheirSeams) {
  HDC dc = GetDC(window);
  EXPECT_EQ(GetNearestColor(dc, RGB(12, 34, 56)), RGB(12, 34, 56));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  standin::setDeviceResolution(120, 144);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
  standin::setDeviceResolution(0, 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  ReleaseDC(window, dc);

  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  standin::setScreenSize(1024, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  standin::setScreenSize(0, 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
}

// Text through the fixed font (this layer has no fonts of its own): the
// extent is what the metrics say, the glyphs are the font's, the background
// is filled only in opaque mode, alignment moves the reference point.
TEST_F(Gdi, TextHasTheMetricsExtentAndGlyphsOfItsFont) {
  HDC dc = memoryDC(40, 30, RGB(255, 255, 255));
  HFONT font = CreateFontA(-7, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "");
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(tm.tmAscent, 7);
  EXPECT_EQ(tm.tmHeight, 8);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "T1", 2, &size));
  EXPECT_EQ(size.cx, 2 * tm.tmAveCharWidth);
  EXPECT_EQ(size.cy, tm.tmHeight);

  SetTextColor(dc, RGB(255, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  EXPECT_TRUE(TextOutA(dc, 2, 3, "T1", 2));
  standin::Image image = show(dc);
  // 'T': the top row across five columns, then the middle column down;
  // '1', one cell (six pixels) on: its stem, flag and foot.
  const char* expected[] = {"#####...#..", "..#....##..", "..#.....#..", "..#.....#..",
                            "..#.....#..", "..#.....#..", "..#....###."};
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 11; ++col)
      EXPECT_EQ(pixel(image, 2 + col, 3 + row), expected[row][col] == '#' ? red : white)
          << "row " << row << ", column " << col;
  EXPECT_EQ(pixel(image, 2, 10), white);  // the descent row: nothing, transparent

  // Opaque: the whole cell takes the background colour.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
  TextOutA(dc, 40, 30, " ", 1);
  image = show(dc);
  EXPECT_EQ(pixel(image, 39, 29), blue);
  EXPECT_EQ(pixel(image, 34, 22), blue);
  EXPECT_EQ(pixel(image, 33, 29), white);
  EXPECT_EQ(pixel(image, 39, 21), white);

  // A larger font scales the glyphs by whole pixels.
  HFONT big = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "");
  SelectObject(dc, big);
  GetTextMetricsA(dc, &tm);
  EXPECT_EQ(tm.tmAscent, 14);
  GetTextExtentPoint32A(dc, "abc", 3, &size);
  EXPECT_EQ(size.cx, 36);
  // A character beyond ASCII, however many bytes of UTF-8, is one cell: the
  // box of a glyph the font does not have.
  const std::string typed = "\u03BA\u221A\U0001F600\xE9";
  GetTextExtentPoint32A(dc, typed.c_str(), static_cast<int>(typed.size()), &size);
  EXPECT_EQ(size.cx, 4 * 12);

  SelectObject(dc, oldFont);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(big));
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
  freeMemoryDC(dc);
}

// The wide text calls are the ANSI ones of the text's UTF-8: the same
// extent and the same pixels; an unpaired surrogate as U+FFFD.
TEST_F(Gdi, WideTextDrawsAsItsUtf8) {
  HFONT font = CreateFontA(-7, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "");
  const struct {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {u"T1", "T1"},
      {u"\u03ba = 1", "\u03ba = 1"},
      {u"\U0001F600x", "\U0001F600x"},
      {std::u16string(1, u'\xD800') + u"a", "\uFFFDa"},
  };
  for (const auto& c : cases) {
    standin::Image images[2];
    SIZE sizes[2]{};
    for (int k = 0; k < 2; ++k) {
      HDC dc = memoryDC(40, 30, RGB(255, 255, 255));
      HGDIOBJ oldFont = SelectObject(dc, font);
      SetTextColor(dc, RGB(255, 0, 0));
      SetBkMode(dc, TRANSPARENT);
      const int units = static_cast<int>(c.wide.size());
      const int bytes = static_cast<int>(c.utf8.size());
      EXPECT_TRUE(k ? TextOutW(dc, 2, 3, c.wide.data(), units)
                    : TextOutA(dc, 2, 3, c.utf8.data(), bytes));
      EXPECT_TRUE(k ? GetTextExtentPoint32W(dc, c.wide.data(), units, &sizes[k])
                    : GetTextExtentPoint32A(dc, c.utf8.data(), bytes, &sizes[k]));
      images[k] = show(dc);
      SelectObject(dc, oldFont);
      freeMemoryDC(dc);
    }
    EXPECT_TRUE(images[0] == images[1]) << c.utf8;
    EXPECT_EQ(sizes[0].cx, sizes[1].cx) << c.utf8;
    EXPECT_GT(sizes[1].cx, 0);
  }
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(TextOutW(nullptr, 0, 0, u"x", 1));
}

// Lines: the pen's colour from the current position, the end pixel left
// out; a null pen draws nothing.
TEST_F(Gdi, LinesDrawWithThePenFromTheCurrentPosition) {
  HDC dc = memoryDC(40, 30, RGB(255, 255, 255));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 5, 5, nullptr);
  EXPECT_TRUE(LineTo(dc, 10, 5));
  EXPECT_TRUE(LineTo(dc, 10, 9));
  standin::Image image = show(dc);
  for (int x = 5; x < 10; ++x) EXPECT_EQ(pixel(image, x, 5), blue);
  for (int y = 5; y < 9; ++y) EXPECT_EQ(pixel(image, 10, y), blue);
  EXPECT_EQ(pixel(image, 10, 9), white);
  EXPECT_EQ(pixel(image, 4, 5), white);
  HPEN none = CreatePen(PS_NULL, 1, RGB(0, 0, 0));
  SelectObject(dc, none);
  LineTo(dc, 30, 9);
  EXPECT_EQ(pixel(show(dc), 20, 9), white);
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteObject(none);
  freeMemoryDC(dc);
}

}  // namespace
