// USER32 stand-in: message boxes. A real modal Qt dialog, its own nested
// event loop keeping the windows painted while the program waits; a test
// handler answers instead when one is set, and without any display the box
// is written to stderr.

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/qt/internal.h"
#include "platform/testing.h"

namespace {

struct MessageBoxState {
  standin::MessageBoxHandler handler;
  std::vector<standin::MessageBoxRecord> records;
};

MessageBoxState& state() {
  static MessageBoxState s;
  return s;
}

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

namespace standin {

void setMessageBoxHandler(MessageBoxHandler handler) {
  state().handler = std::move(handler);
}

const std::vector<MessageBoxRecord>& messageBoxes() {
  return state().records;
}

void clearMessageBoxes() {
  state().records.clear();
}

}  // namespace standin

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  standin::MessageBoxRecord record{owner, text ? text : "", caption ? caption : "Error", type};
  state().records.push_back(record);
  if (state().handler) return state().handler(record);

  if (!standin::application(true)) {
    std::fprintf(stderr, "%s: %s\n", record.caption.c_str(), record.text.c_str());
    return IDOK;
  }
  QWidget* parent = standin::isLiveWindow(owner) ? owner->widget : nullptr;
  QMessageBox box(iconOf(type), QString::fromLatin1(record.caption.c_str()),
                  QString::fromLatin1(record.text.c_str()), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // the program's text, never markup
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return IDOK;
}
