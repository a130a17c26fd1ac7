// Message boxes: a real modal Qt dialog, its own nested event loop keeping the
// windows painted while the program waits; without any display the box is
// written to stderr.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "platform/qt/qt_layer.h"

namespace {

QMessageBox::Icon iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Qt wraps a box's text at a width of its own choosing, which breaks the
// parameter report in the middle of its names: the text gets room for its
// longest line where the screen has it.
void fitLongestLine(QMessageBox& box, const QString& text, QWidget* parent) {
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  const QScreen* screen = parent && parent->screen() ? parent->screen() : QApplication::primaryScreen();
  // What the icon, the margins and the frame leave of nine tenths of the screen.
  const int room = screen ? screen->availableGeometry().width() * 9 / 10 - 120 : widest;
  label->setMinimumWidth(std::max(0, std::min(widest + 2, room)));
}

}  // namespace

namespace standin::qt {

int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  if (!application(true)) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return IDOK;
  }
  QWidget* parent = owner && owner->shown ? owner->shown->frame.data() : nullptr;
  QMessageBox box(iconOf(type), QString::fromUtf8(caption.c_str()),
                  QString::fromUtf8(text.c_str()), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // the program's text, never markup
  fitLongestLine(box, box.text(), parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return IDOK;
}

}  // namespace standin::qt
