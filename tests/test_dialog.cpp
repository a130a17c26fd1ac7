// The stand-in's dialogs: DIALOG resources read from the resource script,
// and DialogBoxParamA with its procedure, on the core alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "platform/standin/dialog_model.h"
#include "platform/testing.h"

namespace {

using standin::DialogControl;

TEST(DialogResource, TheCustomCurveDialogIsReadFromTheProgramsScript) {
  standin::DialogTemplate form;
  std::string error;
  ASSERT_TRUE(standin::parseDialogResource(standin::programResourceFiles(),
                                           MAKEINTRESOURCEA(IDD_CUSTOM_CURVE), form, &error))
      << error;
  EXPECT_EQ(form.caption, "Custom Curve");
  EXPECT_EQ(form.width, 268);
  EXPECT_EQ(form.height, 150);
  // An error text has two lines' room beneath its field.
  EXPECT_EQ(form.controls[2].height, 16);
  // Controls 2 and 5 are the error labels of kappa and tau, by their places in the list below.
  EXPECT_EQ(form.controls[5].height, 16);
  // Controls are compared by position, so moving one in the script means moving it here. The ids 1
  // and 2 are IDOK and IDCANCEL.
  const struct {
    DialogControl::Kind kind;
    int id;
  } expected[] = {
      {DialogControl::Kind::label, IDC_KAPPA_LABEL},
      {DialogControl::Kind::edit, IDC_KAPPA},
      {DialogControl::Kind::label, IDC_KAPPA_ERROR},
      {DialogControl::Kind::label, IDC_TAU_LABEL},
      {DialogControl::Kind::edit, IDC_TAU},
      {DialogControl::Kind::label, IDC_TAU_ERROR},
      {DialogControl::Kind::label, IDC_CUSTOM_HINT},
      {DialogControl::Kind::button, IDC_PARAMETRIC_WAY},
      {DialogControl::Kind::defaultButton, 1},
      {DialogControl::Kind::button, 2},
  };
  // Fatal, because the loop indexes expected by the form's count and would run past its end if the
  // form had more controls.
  ASSERT_EQ(form.controls.size(), std::size(expected));
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    EXPECT_EQ(form.controls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(form.controls[i].id, expected[i].id) << i;
  }
  // The ampersand that marks the access key stays in the parsed text.
  EXPECT_EQ(form.controls[0].text, "&Kappa(s) =");
  EXPECT_EQ(form.controls[1].x, 58);
  EXPECT_EQ(form.controls[1].width, 203);
  // The menu is still read from the same script.
  EXPECT_NE(standin::parseMenuResource(standin::programResourceFiles(), "SpirelleMenu", &error),
            nullptr);
}

TEST(DialogResource, AMalformedDialogIsRefusedWithItsLine) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  CHECKBOX \"x\", 3, 0, 0, 5, 5\nEND\n",
       "line 3: control CHECKBOX is not supported"},
      {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "line 2: ',' expected"},
      {"1 DIALOG 0, 0, 10, 10\nCAPTION 5\nBEGIN\nEND\n", "line 2: caption text expected"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 3, 0, 0, 5\n", "line 3: ',' expected"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 3, 0, 0, 5, 5\n", "line 3: END expected"},
      {"2 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n", "line 0: no DIALOG resource with that number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    standin::DialogTemplate form;
    std::string error;
    EXPECT_FALSE(
        standin::parseDialogResource({{"test.rc", c.script}}, MAKEINTRESOURCEA(1), form, &error));
    EXPECT_EQ(error, c.error);
  }
}

// A procedure that writes down what it hears and does what the test asks.
std::vector<std::string> heard;
INT_PTR CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    heard.push_back("init " + std::to_string(lParam));
    // Raises EN_CHANGE, so this procedure is entered again for WM_COMMAND; "init" is written down
    // first to come before it in the list.
    SetDlgItemTextA(dialog, IDC_KAPPA, "1");
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  // The low word is the control and the high word its notification: 768 is EN_CHANGE, and a
  // pressed button sends 0.
  heard.push_back("command " + std::to_string(id) + " " + std::to_string(HIWORD(wParam)));
  if (id == IDC_KAPPA && HIWORD(wParam) == EN_CHANGE) {
    // Room for three characters and the terminator, to show how text is cut: "2*s+1" arrives as
    // "2*s" with n = 3. The kappa in the other text takes two bytes, of which only one would fit,
    // so "ss" is left.
    char text[4];
    const UINT n = GetDlgItemTextA(dialog, IDC_KAPPA, text, sizeof text);
    heard.push_back("text " + std::string(text) + " " + std::to_string(n));
    // OK needs more than one character: the initial "1" leaves it disabled.
    EnableWindow(GetDlgItem(dialog, IDOK), n > 1);
  }
  // 42 differs from every button id here, so the caller can tell that its result came through
  // EndDialog.
  if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id == IDOK ? 42 : IDCANCEL);
  return TRUE;
}

// The 7 reaches recordingProc as the lParam of WM_INITDIALOG. A handler must be set before this
// call, as it drives the dialog while the call is running.
INT_PTR openDialog() {
  return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_CUSTOM_CURVE), nullptr, recordingProc, 7);
}

// heard is global and would carry over from one test to the next. The handler is taken away
// afterwards because it may hold references to the test's locals.
class Dialog : public testing::Test {
 protected:
  void SetUp() override { heard.clear(); }
  void TearDown() override { standin::setDialogHandler(nullptr); }
};

TEST_F(Dialog, TheProcedureHearsTheFieldsAndEndsTheDialog) {
  // Set inside the handler and checked after the dialog, so it also shows that the handler ran.
  bool sawDisabledOk = false;
  standin::setDialogHandler([&](standin::DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Custom Curve");
    EXPECT_EQ(d.text(IDC_KAPPA), "1");
    EXPECT_EQ(d.text(IDC_CUSTOM_HINT).substr(0, 5), "In s:");
    sawDisabledOk = !d.enabled(IDOK);
    d.press(IDOK);  // disabled: nothing happens
    EXPECT_FALSE(d.ended());
    d.type(IDC_KAPPA, "2*s+1");
    EXPECT_TRUE(d.enabled(IDOK));
    d.type(IDC_KAPPA, "ss\u03BA");
    d.press(IDOK);
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(openDialog(), 42);
  EXPECT_TRUE(sawDisabledOk);
  const std::vector<std::string> expected = {"init 7",
                                             // The program's own SetDlgItemText is a change too.
                                             "command 201 768", "text 1 1",
                                             // GetDlgItemText keeps to the buffer it is given.
                                             "command 201 768", "text 2*s 3",
                                             // ... and to whole characters.
                                             "command 201 768", "text ss 2", "command 1 0"};
  // The press of the disabled OK has left no entry: "command 1 0" stands there once, from the
  // second press.
  EXPECT_EQ(heard, expected);
  // The handles are gone with the dialog.
  EXPECT_EQ(GetDlgItem(nullptr, IDC_KAPPA), nullptr);
}

TEST_F(Dialog, ADialogNobodyAnswersIsCancelled) {
  // No handler: the headless toolkit shows nothing, and the dialog hears
  // Cancel as if closed.
  EXPECT_EQ(openDialog(), IDCANCEL);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "command 2 0");

  heard.clear();
  // A handler that returns without ending the dialog comes to the same end as none.
  standin::setDialogHandler([](standin::DialogDriver& d) { d.type(IDC_KAPPA, "s"); });
  EXPECT_EQ(openDialog(), IDCANCEL);
  EXPECT_EQ(heard.back(), "command 2 0");
}

TEST_F(Dialog, AMissingDialogIsAnError) {
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, recordingProc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_CUSTOM_CURVE), nullptr, nullptr, 0), -1);
  // Neither failed call may reach the procedure, not even with WM_INITDIALOG.
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(EndDialog(nullptr, 1));
  EXPECT_FALSE(SetDlgItemTextA(nullptr, 1, "x"));
  // Filled beforehand to show that the failing read still empties the buffer.
  char text[8] = "old";
  EXPECT_EQ(GetDlgItemTextA(nullptr, 1, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
}

}  // namespace
