// Where TextOut puts its text: the cell that an opaque background fills,
// for every horizontal and vertical alignment, against the reference point,
// the text's extent and the font's metrics; and the cells' heights of the
// fonts the program draws with. Built twice, against the real Win32 API (run
// under Wine) and against the stand-in; both must print the same transcript,
// so the stand-in places its text pixel for pixel where Win32 does, whatever
// the glyphs look like.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr int side = 200, originX = 100, originY = 60;
constexpr COLORREF white = RGB(255, 255, 255), back = RGB(0, 0, 255);

struct Font {
  const char* name;
  int height;
  int weight;
};
// The arrows' letters, the lesson's text and a cell height given as such.
const Font fonts[] = {{"-14 bold", -14, FW_BOLD}, {"-12", -12, FW_NORMAL}, {"16", 16, FW_NORMAL}};

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  int count = 0;
};

// The pixels of a DC's bitmap that are not white (or with `backOnly` those
// of the background colour: ink may reach beyond the cell), and how many are
// the background colour.
Box inkBox(HDC dc, HBITMAP bitmap, int* backPixels, bool backOnly = false) {
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(side) * side, 0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = -side;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Read with the bitmap out of the DC, as Win32 asks.
  HBITMAP spare = CreateCompatibleBitmap(dc, 1, 1);
  SelectObject(dc, spare);
  GetDIBits(dc, bitmap, 0, side, bits.data(), &info, DIB_RGB_COLORS);
  SelectObject(dc, bitmap);
  DeleteObject(spare);
  const auto colour = [](std::uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  Box b;
  b.left = side;
  b.top = side;
  *backPixels = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const COLORREF c = colour(bits[static_cast<std::size_t>(y) * side + x]);
      if (c == white || (backOnly && c != back)) continue;
      if (c == back) ++*backPixels;
      ++b.count;
      if (x < b.left) b.left = x;
      if (y < b.top) b.top = y;
      if (x > b.right) b.right = x;
      if (y > b.bottom) b.bottom = y;
    }
  return b;
}

std::string horizontal(int left, int width) {
  const int d = originX - left;
  if (d == 0) return "x";
  if (d == width) return "x - width";
  if (width % 2 == 1 && d == width / 2) return "x - width/2 rounded down";
  if (width % 2 == 1 && d == width / 2 + 1) return "x - width/2 rounded up";
  if (width % 2 == 0 && d == width / 2) return "x - width/2";
  return "x - " + std::to_string(d) + " of width " + std::to_string(width);
}

std::string vertical(int top, const TEXTMETRICA& tm) {
  const int d = originY - top;
  if (d == 0) return "y";
  if (d == tm.tmAscent) return "y - ascent";
  if (d == tm.tmHeight) return "y - height";
  return "y - " + std::to_string(d);
}

const char* yes(bool b) {
  return b ? "yes" : "no";
}

}  // namespace

int main() {
  // A window of its own, hidden, as the program has: the platform is up,
  // with its fonts.
  WNDCLASSA c{};
  c.lpfnWndProc = DefWindowProcA;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = "TextAlignProbe";
  RegisterClassA(&c);
  HWND window = CreateWindowA("TextAlignProbe", "Text", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                              nullptr, nullptr, c.hInstance, nullptr);
  if (!window) {
    std::printf("no window\n");
    return 1;
  }
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH whiteBrush = CreateSolidBrush(white);
  HGDIOBJ oldBrush = SelectObject(dc, whiteBrush);
  SetBkColor(dc, back);
  SetTextColor(dc, RGB(0, 0, 0));

  for (const Font& f : fonts) {
    HFONT font =
        CreateFontA(f.height, 0, 0, 0, f.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    std::printf("font %s: cell height %d, ascent %d, descent %d\n", f.name,
                static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAscent),
                static_cast<int>(tm.tmDescent));
    // A text of odd width and one of even width, so that the halves of
    // TA_CENTER show which way they round.
    const char* const candidates[] = {"T", "N", "B", "TN", "NB", "TB", "Ti", "BNT", "Hi", "HII"};
    std::string odd, even;
    for (const char* t : candidates) {
      SIZE extent{};
      GetTextExtentPoint32A(dc, t, static_cast<int>(std::string(t).size()), &extent);
      std::string& kind = extent.cx % 2 ? odd : even;
      if (kind.empty() && extent.cx > 0) kind = t;
    }
    std::printf("font %s: texts of odd and of even width %s\n", f.name,
                yes(!odd.empty() && !even.empty()));
    const std::string texts[] = {odd, even};
    for (const std::string& text : texts) {
      if (text.empty()) continue;
      SIZE extent{};
      GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      const char* parity = extent.cx % 2 ? "odd" : "even";
      const struct {
        UINT flag;
        const char* name;
      } across[] = {{TA_LEFT, "TA_LEFT"}, {TA_CENTER, "TA_CENTER"}, {TA_RIGHT, "TA_RIGHT"}},
        down[] = {{TA_TOP, "TA_TOP"}, {TA_BASELINE, "TA_BASELINE"}, {TA_BOTTOM, "TA_BOTTOM"}};
      for (const auto& a : across)
        for (const auto& d : down) {
          PatBlt(dc, 0, 0, side, side, PATCOPY);
          SetBkMode(dc, OPAQUE);
          SetTextAlign(dc, a.flag | d.flag);
          TextOutA(dc, originX, originY, text.c_str(), static_cast<int>(text.size()));
          int backPixels = 0;
          const Box all = inkBox(dc, bitmap, &backPixels);
          const Box b = inkBox(dc, bitmap, &backPixels, true);
          const int width = b.right - b.left + 1, height = b.bottom - b.top + 1;
          // The cell, and the ink within it (the cell holds both colours).
          std::printf(
              "font %s, %s width, %s | %s: cell from %s, %s; as wide as the extent %s, as "
              "high as the font's cell %s, inked %s\n",
              f.name, parity, a.name, d.name, horizontal(b.left, extent.cx).c_str(),
              vertical(b.top, tm).c_str(), yes(width == extent.cx),
              yes(height == tm.tmHeight && extent.cy == tm.tmHeight),
              yes(backPixels > 0 && backPixels < all.count));
        }
      // Transparent: only ink, and all of it within the cell the opaque
      // background showed.
      PatBlt(dc, 0, 0, side, side, PATCOPY);
      SetBkMode(dc, TRANSPARENT);
      SetTextAlign(dc, TA_CENTER | TA_BASELINE);
      TextOutA(dc, originX, originY, text.c_str(), static_cast<int>(text.size()));
      int backPixels = 0;
      const Box ink = inkBox(dc, bitmap, &backPixels);
      const int left = originX - extent.cx / 2, top = originY - tm.tmAscent;
      const bool inside = ink.count > 0 && ink.left >= left - 1 && ink.right <= left + extent.cx &&
                          ink.top >= top && ink.bottom < top + tm.tmHeight;
      std::printf("font %s, %s width, transparent: no background %s, ink within the cell %s\n",
                  f.name, parity, yes(backPixels == 0), yes(inside));
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }

  SelectObject(dc, oldBrush);
  DeleteObject(whiteBrush);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyWindow(window);
  return 0;
}
