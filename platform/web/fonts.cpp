// Text for the stand-in's GDI in the browser's fonts: the canvas measures
// and rasterises it, the glyphs' coverage is blended into the surface here.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/web/web_layer.h"

// clang-format off
// A 2-D context for measuring and drawing text, and the CSS font of a request.
EM_JS(void, jsUseFont, (int pixels, int weight, int italic, int fixed, const char* face), {
  if (!globalThis.spirelleTextContext) {
    const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(1, 1)
                                                          : document.createElement("canvas");
    globalThis.spirelleTextContext = canvas.getContext("2d", { willReadFrequently: true });
  }
  const name = UTF8ToString(face);
  const family = (name ? JSON.stringify(name) + ", " : "") +
                 (fixed ? "monospace" : 'system-ui, "Segoe UI", "DejaVu Sans", sans-serif');
  globalThis.spirelleTextContext.font =
      (italic ? "italic " : "") + weight + " " + pixels + "px " + family;
});
EM_JS(void, jsFontMetrics, (int* out), {
  const c = globalThis.spirelleTextContext;
  const m = c.measureText("Mg");
  HEAP32[out >> 2] = Math.ceil(m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 0);
  HEAP32[(out >> 2) + 1] = Math.ceil(m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 0);
  HEAP32[(out >> 2) + 2] = Math.round(c.measureText("x").width);
  HEAP32[(out >> 2) + 3] = Math.ceil(c.measureText("W").width);
});
EM_JS(int, jsTextWidth, (const char* text), {
  return Math.round(globalThis.spirelleTextContext.measureText(UTF8ToString(text)).width) | 0;
});
// The text's coverage, one byte a pixel, in a box `width` x `height` with
// the baseline at `ascent` and the text starting at x = 0.
EM_JS(void, jsTextCoverage, (const char* text, int width, int height, int ascent, void* out), {
  const c = globalThis.spirelleTextContext;
  const font = c.font;
  c.canvas.width = width;
  c.canvas.height = height;
  c.font = font;  // resizing the canvas resets the context
  c.clearRect(0, 0, width, height);
  c.fillStyle = "#000";
  c.textBaseline = "alphabetic";
  c.fillText(UTF8ToString(text), 0, ascent);
  const data = c.getImageData(0, 0, width, height).data;
  for (let i = 0, n = width * height; i < n; ++i) HEAPU8[out + i] = data[i * 4 + 3];
});
// clang-format on

namespace standin::page {
namespace {

void use(const FontRequest& font) {
  jsUseFont(font.pixelHeight, std::clamp(font.weight, 100, 900), font.italic ? 1 : 0,
            font.fixedPitch ? 1 : 0, utf8(font.face).c_str());
}

std::uint32_t blend(std::uint32_t under, std::uint32_t ink, unsigned a) {
  auto part = [&](int shift) {
    const unsigned u = under >> shift & 0xFF, i = ink >> shift & 0xFF;
    return ((u * (255 - a) + i * a + 127) / 255) << shift;
  };
  return 0xFF000000u | part(16) | part(8) | part(0);
}

}  // namespace

bool fontMetrics(const FontRequest& font, FontMetrics& metrics) {
  use(font);
  int m[4] = {0, 0, 0, 0};
  jsFontMetrics(m);
  if (m[0] <= 0) return false;
  metrics.ascent = m[0];
  metrics.descent = std::max(m[1], 0);
  metrics.internalLeading = std::max(0, m[0] + m[1] - font.pixelHeight);
  metrics.averageWidth = std::max(m[2], 1);
  metrics.maxWidth = std::max(m[3], 1);
  return true;
}

bool textWidth(const FontRequest& font, const std::string& text, int& width) {
  use(font);
  width = jsTextWidth(utf8(text).c_str());
  return true;
}

bool drawText(Surface& surface, const RECT& clip, int x, int baseline, const FontRequest& font,
              const std::string& text, std::uint32_t pixel) {
  FontMetrics m;
  if (!fontMetrics(font, m) || surface.empty()) return false;
  int width = 0;
  textWidth(font, text, width);
  // A little room for what reaches past the advance (italics, overhangs).
  const int w = std::clamp(width + 2, 1, 8192), h = std::clamp(m.ascent + m.descent, 1, 4096);
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
  jsTextCoverage(utf8(text).c_str(), w, h, m.ascent, coverage.data());
  const long long top = static_cast<long long>(baseline) - m.ascent;
  for (int row = 0; row < h; ++row) {
    const long long y = top + row;
    if (y < clip.top || y >= clip.bottom) continue;
    std::uint32_t* line = surface.row(static_cast<int>(y));
    for (int col = 0; col < w; ++col) {
      const long long px = static_cast<long long>(x) + col;
      const unsigned a = coverage[static_cast<std::size_t>(row) * w + col];
      if (a == 0 || px < clip.left || px >= clip.right) continue;
      line[px] = blend(line[px], pixel, a);
    }
  }
  return true;
}

}  // namespace standin::page
