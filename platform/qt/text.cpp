// Text for the stand-in's GDI in Qt's fonts: metrics, widths and glyphs
// drawn straight into a window's or a bitmap's surface.

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/qt/qt_layer.h"

namespace standin {
namespace qt {
namespace {

// Measures and draws text by turning a FontRequest into a QFont and leaving the rest to Qt.
// Measuring and drawing build their font in the same helper, so widths match the glyphs drawn. A
// named face replaces the default family, while a fixed-pitch request keeps its typewriter hint
// for Qt's fallback. When application(false) fails, the callers return false and leave their
// outputs untouched.
QFont fontFor(const FontRequest& request) {
  QFont font = request.fixedPitch ? QFont(QStringLiteral("Monospace")) : QApplication::font();
  if (request.fixedPitch) font.setStyleHint(QFont::TypeWriter);
  if (!request.face.empty()) font.setFamily(QString::fromUtf8(request.face.c_str()));
  font.setPixelSize(request.pixelHeight);
  // LOGFONT's weights (100 .. 900) are the ones Qt 6 uses.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(request.weight, 100, 900)));
  font.setItalic(request.italic);
  return font;
}

}  // namespace

bool fontMetrics(const FontRequest& request, FontMetrics& metrics) {
  if (!application(false)) return false;
  const QFontMetrics m(fontFor(request));
  metrics.ascent = m.ascent();
  metrics.descent = m.descent();
  // QFontMetrics::height() is ascent plus descent, so 15 + 4 for a request of 16 gives 3; a font
  // no taller than requested gives 0.
  metrics.internalLeading = std::max(0, m.height() - request.pixelHeight);
  metrics.averageWidth = m.averageCharWidth();
  metrics.maxWidth = m.maxWidth();
  return true;
}

bool textWidth(const FontRequest& request, const std::string& text, int& width) {
  if (!application(false)) return false;
  width = QFontMetrics(fontFor(request))
              .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  return true;
}

bool drawText(Surface& surface, const RECT& clip, int x, int baseline, const FontRequest& request,
              const std::string& text, std::uint32_t pixel) {
  if (!application(false) || surface.empty()) return false;
  // The image borrows the surface's pixels, so painting lands there without a copy. The stride
  // counts 4-byte pixels and QImage wants bytes. The painter is declared after the image so that
  // it ends first.
  QImage image(reinterpret_cast<uchar*>(surface.bits()), surface.width(), surface.height(),
               static_cast<qsizetype>(surface.stride() * 4), QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
  painter.setFont(fontFor(request));
  painter.setPen(QColor::fromRgb(pixel));
  painter.drawText(QPoint(x, baseline),
                   QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  return true;
}

}  // namespace qt
}  // namespace standin
