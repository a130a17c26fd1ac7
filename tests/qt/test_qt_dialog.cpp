// The Custom Curve dialog as the Qt layer shows it: a real modal dialog whose
// fields are typed into and whose buttons are pressed, on Qt's offscreen
// platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/commands.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "tests/support/typed_texts.h"
#include "tests/test_program_support.h"

namespace {

// Drives the Custom Curve dialog from inside its own event loop. command() blocks while the dialog
// is open, so each test first hands its steps to whenOpen(), whose timer finds the dialog, fills
// in this struct and runs them. The steps must end by closing the dialog, or command() never
// returns. After that the test checks which formulas, curve type and menu mark the program holds.
// The pointers belong to the dialog and are good only while it exists.
struct Widgets {
  QDialog* dialog = nullptr;
  QLineEdit* kappa = nullptr;
  QLineEdit* tau = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;

  // Matches the whole text, so part of a message does not count.
  bool hasLabel(const QString& text) const {
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->text() == text) return true;
    return false;
  }
};

// Runs `work` on the dialog once it is open; a dialog that never opens fails
// the test and the loop goes on.
void whenOpen(std::function<void(Widgets&)> work) {
  // Polls every 10 ms from the dialog's loop. `work` is copied because this function returns long
  // before it runs, but whatever it captured by reference must live until command() returns.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, work] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before `work` runs, since the typing in it may process events and a second tick
    // would start the steps again.
    timer->stop();
    // The timer is still emitting its signal here, so it is deleted later from the event loop.
    timer->deleteLater();
    Widgets w;
    w.dialog = dialog;
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    // Any button not labelled OK is taken as Cancel.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      (b->text() == "OK" ? w.ok : w.cancel) = b;
    if (edits.size() != 2 || !w.ok || !w.cancel) {
      ADD_FAILURE() << "the dialog lacks its fields or buttons";
      // Closes the dialog so that the blocked command() returns and the test can report the
      // failure.
      dialog->reject();
      return;
    }
    // Relies on the children's order: the kappa field comes before the tau field.
    w.kappa = edits[0];
    w.tau = edits[1];
    work(w);
  });
  timer->start(10);
}

// Selecting everything first makes the typing replace the old formula. The keys arrive one by one,
// so the dialog also sees each half-typed text.
void retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class QtDialog : public testing::Test {
 protected:
  void SetUp() override {
    window = startProgram();
    ASSERT_NE(window, nullptr);
    // Cleared so that a later rebuild request can only come from the dialog.
    program().frame.rebuildPending = false;
    standin::setDialogHandler(nullptr);  // the Qt layer shows the dialog
  }
  void TearDown() override { resetProgram(); }
  HWND window = nullptr;
};

TEST_F(QtDialog, TypingTwoFormulasAndPressingEnterInstallsThem) {
  bool checked = false;
  whenOpen([&](Widgets& w) {
    EXPECT_EQ(w.dialog->windowTitle(), "Custom Curve");
    EXPECT_TRUE(w.dialog->isModal());
    EXPECT_EQ(w.kappa->text(), "1");
    EXPECT_EQ(w.tau->text(), "0");
    // Focus is demanded only if the dialog's window is active, because a field in an inactive
    // window does not report it.
    EXPECT_TRUE(w.kappa->hasFocus() || !w.dialog->isActiveWindow());
    retype(w.kappa, "1 + 2*sine(s)");
    // Columns count from 1: in "1 + 2*sine(s)" the s of sine is the seventh character.
    EXPECT_TRUE(w.hasLabel("at column 7: unknown name \"sine\""));
    EXPECT_FALSE(w.ok->isEnabled());
    QTest::keyClick(w.kappa, Qt::Key_Return);  // the default button is disabled
    EXPECT_TRUE(w.dialog->isVisible());
    retype(w.kappa, "2 + sin(3*s)");
    EXPECT_FALSE(w.hasLabel("at column 7: unknown name \"sine\""));
    EXPECT_TRUE(w.ok->isEnabled());
    retype(w.tau, "s");
    // Set before the key that closes the dialog. It shows that the steps ran this far, since the
    // checks inside them would be skipped silently if no dialog opened.
    checked = true;
    QTest::keyClick(w.tau, Qt::Key_Return);
  });
  command(window, IDM_TYPE_CUSTOM);
  EXPECT_TRUE(checked);
  EXPECT_EQ(program().curve.curveParams.kappa, formulaKappa);
  EXPECT_EQ(program().curve.kappaFormula.text(), "2 + sin(3*s)");
  EXPECT_EQ(program().curve.tauFormula.text(), "s");
  EXPECT_TRUE(program().frame.rebuildPending);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_CUSTOM);
}

TEST_F(QtDialog, ACharacterBeyondAsciiIsShownAsTyped) {
  for (const TypedText& t : typedTexts) {
    const QString typed = QString::fromUtf8(t.text);
    // Bytes that are not valid UTF-8 turn into replacement characters, so the way back gives a
    // different text and the sample is skipped.
    if (typed.toUtf8() != QByteArray(t.text)) continue;  // a field holds UTF-8 only
    SCOPED_TRACE(t.text);
    bool checked = false;
    whenOpen([&](Widgets& w) {
      w.kappa->setFocus();
      w.kappa->selectAll();
      w.kappa->insert(typed);  // as a paste: the user's edit
      EXPECT_EQ(w.kappa->text(), typed);
      EXPECT_TRUE(w.hasLabel(QString::fromUtf8(t.message)))
          << "labels: "
          << [&] {
               QString all;
               for (QLabel* l : w.dialog->findChildren<QLabel*>()) all += "[" + l->text() + "]";
               return all.toStdString();
             }();
      EXPECT_FALSE(w.ok->isEnabled());
      checked = true;
      w.cancel->click();
    });
    command(window, IDM_TYPE_CUSTOM);
    EXPECT_TRUE(checked);
  }
}

TEST_F(QtDialog, EscapeAndCancelChangeNothing) {
  // One pass for each way out. The first must leave everything as it was, so the second starts
  // from the same state.
  for (bool escape : {true, false}) {
    whenOpen([escape](Widgets& w) {
      // A formula different from the one shown, so there is an edit to throw away.
      retype(w.kappa, "s");
      if (escape)
        QTest::keyClick(w.dialog, Qt::Key_Escape);
      else
        w.cancel->click();
    });
    command(window, IDM_TYPE_CUSTOM);
    EXPECT_EQ(program().curve.curveParams.kappa, pseudobaseballKappa) << escape;
    EXPECT_FALSE(program().frame.rebuildPending);
    EXPECT_EQ(markedTypeItem(), IDM_TYPE_PSEUDOBASEBALL);
  }
}

}  // namespace
