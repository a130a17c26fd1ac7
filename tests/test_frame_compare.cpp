// The judge of the two-platform frame comparison must excuse outline steps and
// nothing else.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <functional>

#include "e2e/frame_compare.h"

namespace {

QImage frame(const std::function<void(QPainter&)>& draw) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(QColor(120, 120, 120));
  draw(p);
  return image;
}

const QPolygon quad({QPoint(10, 8), QPoint(50, 12), QPoint(44, 40), QPoint(6, 30)});

TEST(FrameCompare, ExcusesOutlineStepsOnly) {
  const QImage reference = frame([](QPainter& p) { p.drawPolygon(quad); });
  struct Case {
    const char* what;
    std::function<void(QPainter&)> draw;
    bool excused;
  };
  const Case cases[] = {
      {"same picture", [](QPainter& p) { p.drawPolygon(quad); }, true},
      // The same slanted edges stepping one pixel over.
      {"outline one pixel over",
       [](QPainter& p) {
         p.drawPolygon(quad);
         p.drawPolygon(quad.translated(1, 0));
         p.setPen(Qt::NoPen);
         p.drawPolygon(quad.translated(1, 0));
         p.setPen(QPen(Qt::black, 0));
         p.setBrush(Qt::NoBrush);
         p.drawPolygon(quad);
       },
       true},
      {"fill one shade off",
       [](QPainter& p) {
         p.setBrush(QColor(121, 121, 121));
         p.drawPolygon(quad);
       },
       false},
      {"picture moved by five pixels", [](QPainter& p) { p.drawPolygon(quad.translated(5, 0)); },
       false},
      {"Panel missing", [](QPainter&) {}, false},
      {"one interior pixel wrong",
       [](QPainter& p) {
         p.drawPolygon(quad);
         p.setPen(QColor(200, 0, 0));
         p.drawPoint(28, 24);
       },
       false},
  };
  for (const Case& c : cases) {
    const FrameDifference d = compareFrames(reference, frame(c.draw), nullptr);
    EXPECT_EQ(d.pixels, 64 * 48) << c.what;
    EXPECT_EQ(d.farFromOutline == 0, c.excused) << c.what << ": " << d.farFromOutline;
  }
}

TEST(FrameCompare, CountsOutlineAndDifferingPixels) {
  QImage a(8, 8, QImage::Format_RGB32);
  a.fill(Qt::white);
  QImage b = a;
  a.setPixel(2, 2, qRgb(0, 0, 0));
  b.setPixel(3, 2, qRgb(0, 0, 0));
  const FrameDifference d = compareFrames(a, b, nullptr);
  EXPECT_EQ(d.outline, 2);
  EXPECT_EQ(d.differing, 2);
  EXPECT_EQ(d.farFromOutline, 0);
  EXPECT_DOUBLE_EQ(d.outlineShare(), 1.0);
}

}  // namespace
