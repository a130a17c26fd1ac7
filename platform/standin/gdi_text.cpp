// GDI32 stand-in: logical fonts and text (CreateFont, CreateFontIndirect,
// SetTextColor, SetBkColor, SetBkMode, SetTextAlign, TextOut,
// GetTextExtentPoint32, GetTextMetrics). The toolkit layer rasterises the
// glyphs with its own fonts; a layer without fonts (the headless one) gets
// the core's small fixed font, a 5 x 7 glyph in a 6 x 8 cell, scaled by
// whole pixels.

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/standin/gdi_objects.h"
#include "platform/standin/polygon_fill.h"
#include "platform/standin/toolkit.h"
#include "text/utf8.h"

namespace {

// Columns of each glyph from ' ' to '~', bit 0 the top row.
constexpr unsigned char glyphs[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00},
    {0x00, 0x07, 0x00, 0x07, 0x00}, {0x14, 0x7F, 0x14, 0x7F, 0x14},
    {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00},
    {0x00, 0x1C, 0x22, 0x41, 0x00}, {0x00, 0x41, 0x22, 0x1C, 0x00},
    {0x08, 0x2A, 0x1C, 0x2A, 0x08}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08},
    {0x00, 0x60, 0x60, 0x00, 0x00}, {0x20, 0x10, 0x08, 0x04, 0x02},
    {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31},
    {0x18, 0x14, 0x12, 0x7F, 0x10}, {0x27, 0x45, 0x45, 0x45, 0x39},
    {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E},
    {0x00, 0x36, 0x36, 0x00, 0x00}, {0x00, 0x56, 0x36, 0x00, 0x00},
    {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06},
    {0x32, 0x49, 0x79, 0x41, 0x3E}, {0x7E, 0x11, 0x11, 0x11, 0x7E},
    {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41},
    {0x7F, 0x09, 0x09, 0x01, 0x01}, {0x3E, 0x41, 0x41, 0x51, 0x32},
    {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41},
    {0x7F, 0x40, 0x40, 0x40, 0x40}, {0x7F, 0x02, 0x04, 0x02, 0x7F},
    {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E},
    {0x7F, 0x09, 0x19, 0x29, 0x46}, {0x46, 0x49, 0x49, 0x49, 0x31},
    {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x20, 0x18, 0x20, 0x7F},
    {0x63, 0x14, 0x08, 0x14, 0x63}, {0x03, 0x04, 0x78, 0x04, 0x03},
    {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00},
    {0x04, 0x02, 0x01, 0x02, 0x04}, {0x40, 0x40, 0x40, 0x40, 0x40},
    {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20},
    {0x38, 0x44, 0x44, 0x48, 0x7F}, {0x38, 0x54, 0x54, 0x54, 0x18},
    {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x08, 0x54, 0x54, 0x54, 0x3C},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00},
    {0x20, 0x40, 0x44, 0x3D, 0x00}, {0x00, 0x7F, 0x10, 0x28, 0x44},
    {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38},
    {0x7C, 0x14, 0x14, 0x14, 0x08}, {0x08, 0x14, 0x14, 0x18, 0x7C},
    {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C},
    {0x1C, 0x20, 0x40, 0x20, 0x1C}, {0x3C, 0x40, 0x30, 0x40, 0x3C},
    {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00},
    {0x00, 0x00, 0x7F, 0x00, 0x00}, {0x00, 0x41, 0x36, 0x08, 0x00},
    {0x08, 0x04, 0x08, 0x10, 0x08},
};

// What a character outside ' ' .. '~' shows: a box, one for each character
// (a UTF-8 sequence, or a byte that is not UTF-8), as a font without the
// glyph shows it.
constexpr unsigned char boxGlyph[5] = {0x7F, 0x41, 0x41, 0x41, 0x7F};

const unsigned char* glyphOf(unsigned char c) {
  return c >= 0x20 && c <= 0x7E ? glyphs[c - 0x20] : boxGlyph;
}

struct FontState {
  std::deque<HFONT__> records;
  std::vector<HFONT__*> unused;
  HFONT__ stock;  // the system font: the toolkit's usual face, 13 pixels

  FontState() {
    stock.head.live = true;
    stock.head.stock = true;
  }
};

FontState& fonts() {
  static FontState s;
  return s;
}

HFONT__* makeFont() {
  FontState& s = fonts();
  HFONT__* f;
  if (s.unused.empty()) {
    s.records.emplace_back();
    f = &s.records.back();
  } else {
    f = s.unused.back();
    s.unused.pop_back();
    *f = HFONT__{};
  }
  f->head.live = true;
  return f;
}

constexpr int defaultPixelHeight = 13;

// The request before a cell height is fitted (requestOf).
standin::FontRequest firstRequest(const HFONT__& f) {
  standin::FontRequest r;
  // Negative: the character height; positive: the cell's, of which the
  // characters take about four fifths (requestOf fits it).
  const long long h = f.height;
  long long em = h < 0 ? -h : h > 0 ? (h * 4 + 2) / 5 : defaultPixelHeight;
  r.pixelHeight = static_cast<int>(std::clamp<long long>(em, 1, 1000));
  r.weight = f.weight;
  r.italic = f.italic;
  r.fixedPitch = f.fixedPitch;
  r.face.assign(f.face, strnlen(f.face, sizeof f.face));
  return r;
}

// The fixed font's scale for a request: glyphs 7 pixels high at 1.
int fixedScale(const standin::FontRequest& r) {
  return std::max(1, (r.pixelHeight + 3) / 7);
}

standin::FontMetrics metricsOf(const standin::FontRequest& r) {
  standin::FontMetrics m;
  if (standin::toolkit().fontMetrics(r, m)) return m;
  const int k = fixedScale(r);
  m.ascent = 7 * k;
  m.descent = k;
  m.internalLeading = k;
  m.averageWidth = 6 * k;
  m.maxWidth = 6 * k;
  return m;
}

// A positive height is the cell's, ascent and descent together, as Win32's
// font mapper matches it: the largest character height whose cell is no
// higher.
standin::FontRequest requestOf(const HFONT__& f) {
  standin::FontRequest r = firstRequest(f);
  if (f.height <= 0) return r;
  const auto cell = [&r] {
    const standin::FontMetrics m = metricsOf(r);
    return static_cast<long long>(m.ascent) + m.descent;
  };
  const long long wanted = f.height;
  while (r.pixelHeight < 1000 && cell() <= wanted) ++r.pixelHeight;
  while (r.pixelHeight > 1 && cell() > wanted) --r.pixelHeight;
  return r;
}

int widthOf(const standin::FontRequest& r, const std::string& text) {
  int width = 0;
  if (standin::toolkit().textWidth(r, text, width)) return width;
  const long long w = 6LL * fixedScale(r) * static_cast<long long>(utf8Characters(text));
  return static_cast<int>(std::min<long long>(w, INT_MAX));
}

// The fixed font's glyphs, top left of the first cell at x, top.
void drawFixed(standin::Surface& surface, const RECT& clip, long long x, long long top,
               const standin::FontRequest& r, const std::string& text, std::uint32_t pixel) {
  const int k = fixedScale(r);
  for (std::size_t i = 0; i < text.size(); i += utf8CharacterLength(text, i)) {
    const unsigned char* g = glyphOf(static_cast<unsigned char>(text[i]));
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row < 7; ++row) {
        if (!(g[col] >> row & 1)) continue;
        const long long x0 = std::max<long long>(x + col * k, clip.left);
        const long long x1 = std::min<long long>(x + (col + 1) * k, clip.right);
        const long long y0 = std::max<long long>(top + row * k, clip.top);
        const long long y1 = std::min<long long>(top + (row + 1) * k, clip.bottom);
        for (long long y = y0; y < y1; ++y)
          for (long long px = x0; px < x1; ++px) surface.row(static_cast<int>(y))[px] = pixel;
      }
    x += 6 * k;
    if (x >= clip.right) break;
  }
}

LONG fit(long long v) {
  return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace standin {

HFONT stockFont() {
  return &fonts().stock;
}

void recycleFont(HFONT font) {
  font->head.live = false;
  fonts().unused.push_back(font);
}

int liveFontCount() {
  const FontState& s = fonts();
  return static_cast<int>(s.records.size() - s.unused.size());
}

}  // namespace standin

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD,
                  DWORD, DWORD, DWORD, DWORD pitchAndFamily, LPCSTR faceName) {
  HFONT__* f = makeFont();
  f->height = height;
  f->weight = weight == FW_DONTCARE ? FW_NORMAL : weight;
  f->italic = italic != 0;
  f->fixedPitch = (pitchAndFamily & 3) == FIXED_PITCH;
  if (faceName) {
    std::strncpy(f->face, faceName, sizeof f->face - 1);
    f->face[sizeof f->face - 1] = '\0';
  }
  return f;
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, font->lfFaceName, LF_FACESIZE);
  return CreateFontA(font->lfHeight, font->lfWidth, font->lfEscapement, font->lfOrientation,
                     font->lfWeight, font->lfItalic, font->lfUnderline, font->lfStrikeOut,
                     font->lfCharSet, font->lfOutPrecision, font->lfClipPrecision,
                     font->lfQuality, font->lfPitchAndFamily, face);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d) return 0xFFFFFFFF;  // CLR_INVALID
  const COLORREF old = d->textColour;
  d->textColour = colour & 0x00FFFFFF;
  return old;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d) return 0xFFFFFFFF;
  const COLORREF old = d->backColour;
  d->backColour = colour & 0x00FFFFFF;
  return old;
}

int SetBkMode(HDC dc, int mode) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = d->backMode;
  d->backMode = mode;
  return old;
}

UINT SetTextAlign(HDC dc, UINT align) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d) return 0xFFFFFFFF;  // GDI_ERROR
  const UINT old = d->textAlign;
  d->textAlign = align;
  return old;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d || !metrics) return FALSE;
  const standin::FontRequest r = requestOf(*d->font);
  const standin::FontMetrics m = metricsOf(r);
  *metrics = TEXTMETRICA{};
  metrics->tmHeight = m.ascent + m.descent;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internalLeading;
  metrics->tmAveCharWidth = m.averageWidth;
  metrics->tmMaxCharWidth = m.maxWidth;
  metrics->tmWeight = r.weight;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFF;
  metrics->tmDefaultChar = '?';
  metrics->tmBreakChar = ' ';
  metrics->tmItalic = r.italic;
  // As in Win32, the low bit set means a variable pitch.
  metrics->tmPitchAndFamily = r.fixedPitch ? 0 : 1;
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d || !size || length < 0 || (length > 0 && !text)) return FALSE;
  const standin::FontRequest r = requestOf(*d->font);
  const standin::FontMetrics m = metricsOf(r);
  size->cx = widthOf(r, std::string(text ? text : "", static_cast<std::size_t>(length)));
  size->cy = m.ascent + m.descent;
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  HDC__* d = standin::liveDeviceContext(dc);
  if (!d || length < 0 || (length > 0 && !text)) return FALSE;
  if (length == 0) return TRUE;
  standin::Surface* surface = standin::drawingSurface(d);
  if (!surface) return FALSE;
  const std::string s(text, static_cast<std::size_t>(length));
  const standin::FontRequest r = requestOf(*d->font);
  const standin::FontMetrics m = metricsOf(r);
  const long long width = widthOf(r, s);

  // The cell's top left from the reference point and the alignment.
  long long left = x, top = y;
  const UINT horizontal = d->textAlign & 6, vertical = d->textAlign & 24;
  if (horizontal == TA_CENTER)
    left -= width / 2;
  else if (horizontal == TA_RIGHT)
    left -= width;
  if (vertical == TA_BASELINE)
    top -= m.ascent;
  else if (vertical == TA_BOTTOM)
    top -= m.ascent + m.descent;

  const RECT area = standin::drawableRect(d, *surface);
  const RECT cell{fit(left), fit(top), fit(left + width), fit(top + m.ascent + m.descent)};
  RECT touched{std::max(cell.left, area.left), std::max(cell.top, area.top),
               std::min(cell.right, area.right), std::min(cell.bottom, area.bottom)};
  if (touched.right <= touched.left || touched.bottom <= touched.top) return TRUE;

  if (d->backMode == OPAQUE) {
    const std::uint32_t back = standin::pixelOf(d->backColour);
    for (LONG row = touched.top; row < touched.bottom; ++row)
      standin::fillPixels(surface->row(row) + touched.left, touched.right - touched.left, back);
  }
  const std::uint32_t ink = standin::pixelOf(d->textColour);
  if (!standin::toolkit().drawText(*surface, touched, fit(left), fit(top + m.ascent), r, s, ink))
    drawFixed(*surface, touched, left, top, r, s, ink);
  standin::surfaceDrawn(d, touched);
  return TRUE;
}

namespace {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8Of(const WCHAR* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    unsigned c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int length) {
  if (length < 0 || (length > 0 && !text)) return FALSE;
  const std::string s = utf8Of(text, length);
  return TextOutA(dc, x, y, s.data(), static_cast<int>(s.size()));
}

BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int length, LPSIZE size) {
  if (length < 0 || (length > 0 && !text)) return FALSE;
  const std::string s = utf8Of(text, length);
  return GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), size);
}
