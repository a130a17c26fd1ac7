// Message boxes: a real modal Qt dialog, its own nested event loop keeping the
// windows painted while the program waits; without any display the box is
// written to stderr.

#include <QApplication>
#include <QMessageBox>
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

}  // namespace

namespace standin::qt {

int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  if (!application(true)) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return IDOK;
  }
  QWidget* parent = owner && owner->shown ? owner->shown->frame.data() : nullptr;
  QMessageBox box(iconOf(type), QString::fromLatin1(caption.c_str()),
                  QString::fromLatin1(text.c_str()), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // the program's text, never markup
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return IDOK;
}

}  // namespace standin::qt
