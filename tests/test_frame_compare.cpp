// The judge of the two-platform frame comparison must excuse outline steps and
// nothing else.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <functional>

#include "e2e/frame_compare.h"

namespace {

constexpr double outlineBound = 0.02;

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

// The same picture with the outline of its left edge one pixel further in,
// on every other row: a rasteriser that steps the edge elsewhere.
QImage stepped(QImage image) {
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x + 1 < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) != 0) continue;
      if ((image.pixel(x + 1, y) & 0xffffff) != 0) {
        image.setPixel(x + 1, y, image.pixel(x, y));
        image.setPixel(x, y, qRgb(120, 120, 120));
      }
      break;
    }
  }
  return image;
}

TEST(FrameCompare, ExcusesOutlineStepsOnly) {
  const QImage reference = frame([](QPainter& p) { p.drawPolygon(quad); });
  EXPECT_TRUE(compareFrames(reference, stepped(reference), nullptr).agree(outlineBound));
  EXPECT_GE(compareFrames(reference, stepped(reference), nullptr).differing, 10);
  struct Case {
    const char* what;
    std::function<void(QPainter&)> draw;
    bool agree;
  };
  const Case cases[] = {
      {"same picture", [](QPainter& p) { p.drawPolygon(quad); }, true},
      {"fill one shade off",
       [](QPainter& p) {
         p.setBrush(QColor(121, 121, 121));
         p.drawPolygon(quad);
       },
       false},
      {"picture moved by two pixels", [](QPainter& p) { p.drawPolygon(quad.translated(2, 0)); },
       false},
      {"Panel missing", [](QPainter&) {}, false},
      {"one interior pixel wrong",
       [](QPainter& p) {
         p.drawPolygon(quad);
         p.setPen(QColor(200, 0, 0));
         p.drawPoint(28, 24);
       },
       false},
      {"pen two pixels wide",
       [](QPainter& p) {
         p.setPen(QPen(Qt::black, 2));
         p.drawPolygon(quad);
       },
       false},
  };
  for (const Case& c : cases) {
    const FrameDifference d = compareFrames(reference, frame(c.draw), nullptr);
    EXPECT_EQ(d.agree(outlineBound), c.agree)
        << c.what << ": colour mismatches " << d.colourMismatch << ", stray " << d.strayOutline
        << ", outline " << d.outlineA << "/" << d.outlineB;
  }
}

TEST(FrameCompare, ClippedOutlineMayRunOnAtTheBorder) {
  QImage a(16, 16, QImage::Format_RGB32);
  a.fill(Qt::white);
  QImage b = a;
  for (int x = 0; x < 8; ++x) a.setPixel(x, 0, qRgb(0, 0, 0));
  for (int x = 0; x < 6; ++x) b.setPixel(x, 0, qRgb(0, 0, 0));
  FrameDifference d = compareFrames(a, b, nullptr);
  EXPECT_EQ(d.strayOutline, 0);
  EXPECT_EQ(d.borderStray, 1);
  EXPECT_EQ(d.differing, 2);

  // The same away from the border is a fault.
  a.fill(Qt::white);
  b.fill(Qt::white);
  for (int x = 2; x < 10; ++x) a.setPixel(x, 8, qRgb(0, 0, 0));
  for (int x = 2; x < 8; ++x) b.setPixel(x, 8, qRgb(0, 0, 0));
  d = compareFrames(a, b, nullptr);
  EXPECT_EQ(d.strayOutline, 1);
}

}  // namespace
