// Dialogs: a modal QDialog laid out from the DIALOG resource, in dialog units
// of its font as Windows lays them out, each control a Qt widget. What the
// user types and presses goes to the core; what the program sets comes back.

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "platform/qt/qt_layer.h"

namespace standin::qt {
namespace {

// Escape and the close box ask the program (IDCANCEL) instead of closing.
class ProgramDialog final : public QDialog {
 public:
  ProgramDialog(RunningDialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {}
  void reject() override {
    InsideQtHandler inside;
    feed::dialogCommand(dialog_, IDCANCEL);
  }

 private:
  RunningDialog& dialog_;
};

struct ShownDialog {
  RunningDialog* dialog;
  QPointer<QDialog> box;
  std::vector<QPointer<QWidget>> controls;
};

std::vector<ShownDialog*>& shownDialogs() {
  static std::vector<ShownDialog*> shown;
  return shown;
}

// The program's texts are UTF-8 (a byte that is not shows as U+FFFD).
QString fromProgram(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void show(const ShownDialog& shown, int index) {
  const RunningDialog& d = *shown.dialog;
  QWidget* widget = shown.controls[static_cast<std::size_t>(index)];
  if (!widget) return;
  const std::size_t i = static_cast<std::size_t>(index);
  widget->setEnabled(d.enabled[i]);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setMaxLength(d.limits[i]);
    if (edit->text() != fromProgram(d.texts[i])) edit->setText(fromProgram(d.texts[i]));
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(fromProgram(d.texts[i]));
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(fromProgram(d.texts[i]));
  }
}

}  // namespace

namespace {

// The dialog's controls on `box`, laid out in dialog units of its font.
void layOut(QDialog& box, RunningDialog& d, ShownDialog& shown) {
  box.setWindowTitle(fromProgram(d.form.caption));
  // A dialog unit is a quarter of the font's average character width across
  // and an eighth of its height down.
  const QFontMetrics metrics(box.font());
  const int unitX = metrics.averageCharWidth();
  const int unitY = metrics.height();
  auto x = [&](int units) { return units * unitX / 4; };
  auto y = [&](int units) { return units * unitY / 8; };
  box.setFixedSize(x(d.form.width), y(d.form.height));

  QLabel* pendingBuddy = nullptr;
  for (std::size_t i = 0; i < d.form.controls.size(); ++i) {
    const DialogControl& c = d.form.controls[i];
    QWidget* widget = nullptr;
    switch (c.kind) {
      case DialogControl::Kind::label: {
        auto* label = new QLabel(&box);
        label->setTextFormat(Qt::PlainText);  // the program's text, never markup
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A label's mnemonic moves to the field after it, as in Windows.
        pendingBuddy = c.text.find('&') != std::string::npos ? label : nullptr;
        widget = label;
        break;
      }
      case DialogControl::Kind::edit: {
        auto* edit = new QLineEdit(&box);
        const int index = static_cast<int>(i);
        QObject::connect(edit, &QLineEdit::textEdited, &box, [&d, index](const QString& text) {
          InsideQtHandler inside;
          feed::dialogText(d, index, text.toUtf8().toStdString());
        });
        if (pendingBuddy) pendingBuddy->setBuddy(edit);
        pendingBuddy = nullptr;
        widget = edit;
        break;
      }
      case DialogControl::Kind::button:
      case DialogControl::Kind::defaultButton: {
        auto* button = new QPushButton(&box);
        button->setAutoDefault(false);
        button->setDefault(c.kind == DialogControl::Kind::defaultButton);
        const int id = c.id;
        QObject::connect(button, &QPushButton::clicked, &box, [&d, id] {
          InsideQtHandler inside;
          feed::dialogCommand(d, id);
        });
        pendingBuddy = nullptr;
        widget = button;
        break;
      }
    }
    widget->setGeometry(x(c.x), y(c.y), x(c.width), y(c.height));
    shown.controls.emplace_back(widget);
  }
  for (std::size_t i = 0; i < shown.controls.size(); ++i) show(shown, static_cast<int>(i));
  // The first field takes the focus with its text selected, as in Windows.
  for (const QPointer<QWidget>& w : shown.controls)
    if (auto* edit = qobject_cast<QLineEdit*>(w.data())) {
      edit->setFocus();
      edit->selectAll();
      break;
    }
}

QWidget* parentOf(HWND owner) {
  return owner && owner->shown ? owner->shown->frame.data() : nullptr;
}

}  // namespace

void runDialog(HWND owner, RunningDialog& d) {
  if (!application(true)) return;
  ProgramDialog box(d, parentOf(owner));
  box.setWindowModality(Qt::ApplicationModal);
  ShownDialog shown{&d, &box, {}};
  layOut(box, d, shown);

  shownDialogs().push_back(&shown);
  box.show();
  while (!d.ended && box.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  shownDialogs().erase(std::find(shownDialogs().begin(), shownDialogs().end(), &shown));
  box.hide();
}

// A modeless one stays up while the program pumps its messages; the
// program takes it down (DestroyWindow).
void showDialog(HWND owner, RunningDialog& d) {
  if (!application(true)) return;
  auto* box = new ProgramDialog(d, parentOf(owner));
  box->setWindowModality(Qt::NonModal);
  auto* shown = new ShownDialog{&d, box, {}};
  layOut(*box, d, *shown);
  shownDialogs().push_back(shown);
  box->show();
  QApplication::processEvents();
}

void hideDialog(RunningDialog& d) {
  auto& all = shownDialogs();
  for (auto it = all.begin(); it != all.end(); ++it) {
    ShownDialog* shown = *it;
    if (shown->dialog != &d) continue;
    all.erase(it);
    if (QDialog* box = shown->box) {
      // Nothing it still has queued may reach the dialog, which goes now.
      for (QWidget* child : box->findChildren<QWidget*>()) child->disconnect();
      box->hide();
      box->deleteLater();
    }
    delete shown;
    return;
  }
}

void dialogChanged(RunningDialog& d, int index) {
  for (ShownDialog* shown : shownDialogs())
    if (shown->dialog == &d) show(*shown, index);
}

}  // namespace standin::qt
