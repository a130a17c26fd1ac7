// Message boxes (a test's handler, the real modal dialog, no display at all)
// and the help viewer finding, or not finding, the help document.

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QFontMetrics>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/qt/recording_window.h"

using MessageBoxes = RecordingWindow;

TEST_F(MessageBoxes, HandlerAnswersAndEveryBoxIsRecorded) {
  int asked = 0;
  standin::setMessageBoxHandler([&](const standin::MessageBoxRecord&) {
    ++asked;
    return IDOK;
  });
  EXPECT_EQ(MessageBoxA(window, "Number of Steps = 125", "Spirelle", MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(MessageBoxA(window, "Failure in Ribbon Allocation!", nullptr, MB_ICONWARNING), IDOK);
  EXPECT_EQ(asked, 2);
  const auto& boxes = standin::messageBoxes();
  // Fatal, since the lines below index both records.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, window);
  EXPECT_EQ(boxes[0].text, "Number of Steps = 125");
  EXPECT_EQ(boxes[0].caption, "Spirelle");
  // The type also carries the button bits, so the mask leaves just the icon to compare.
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(boxes[1].caption, "Error") << "Windows' title for a box without one";
}

TEST_F(MessageBoxes, RealBoxIsModalWithTitleTextIconAndOk) {
  ASSERT_NE(show(), nullptr);
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
  } seen;
  // Posted before the box opens, so a command is already waiting when the timer checks that none
  // has reached the window.
  PostMessageA(window, WM_COMMAND, 1, 0);
  // The timer has to be set first: MessageBoxA does not return until the box closes, and this
  // callback runs inside the box's own event loop.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      ADD_FAILURE() << "no message box is open";
      // Some other modal widget would keep its loop running and hang the test, so it is closed.
      if (modal) modal->close();
      return;
    }
    // Copied out while the box is open, because the comparisons run after MessageBoxA has returned
    // and the box may be gone.
    seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
            box->windowModality()};
    // While it is open the program's queue waits.
    EXPECT_TRUE(only({WM_COMMAND}).empty());
    // This click ends the modal loop. Without it the call below would never return.
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(MessageBoxA(window, "<b>not markup</b>", "Memory Problems!", MB_OK | MB_ICONWARNING),
            IDOK);
  EXPECT_EQ(seen.title, "Memory Problems!");
  // The tags come back letter for letter, neither stripped nor escaped.
  EXPECT_EQ(seen.text, "<b>not markup</b>");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.modality, Qt::ApplicationModal);
}

// The parameter report's line is not broken where the screen has room for
// it (the offscreen screen is 800 pixels wide: room for about 560).
TEST_F(MessageBoxes, ALongLineGetsTheWidthItNeedsWhereTheScreenHasIt) {
  ASSERT_NE(show(), nullptr);
  const std::string shortLine =
      "Number of Steps = 125, Width =  0.200, Step Size =  0.050, Kappa Multiplier";
  // The 200 letters hold no space, so word wrapping finds no place to break them.
  const std::string longLine = shortLine + " =  1.000, Tau Multiplier =  1.000 and more " +
                               std::string(200, 'x');
  // Loops over pointers so that the address tells below which of the two cases is running.
  for (const std::string* text : {&shortLine, &longLine}) {
    int labelWidth = 0, needed = 0, screenWidth = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        ADD_FAILURE() << "no message box is open";
        return;
      }
      // Qt's own object name for the label that holds a message box's text.
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      if (label) {
        labelWidth = label->width();
        // The width of the text set on one line in the label's font. A label at least this wide
        // has no need to wrap it.
        needed = QFontMetrics(label->font()).horizontalAdvance(QString::fromLatin1(text->c_str()));
      }
      screenWidth = box->screen()->availableGeometry().width();
      EXPECT_LE(box->width(), screenWidth);
      box->button(QMessageBox::Ok)->click();
    });
    MessageBoxA(window, text->c_str(), "Spirelle", MB_OK | MB_ICONINFORMATION);
    // The short line must get its full width. The long one must end up narrower than the screen,
    // whatever width it asks for.
    if (text == &shortLine)
      EXPECT_GE(labelWidth, needed) << "the line fits the screen and is not broken";
    else
      EXPECT_LT(labelWidth, screenWidth);
  }
}

TEST(MessageBoxWithoutDisplay, IsWrittenToStandardErrorAndAnsweredOk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no Qt yet
  // The block runs in a child process, so the variables it unsets stay set for the other tests.
  // The answer travels back as the exit status, 0 only for IDOK, and the text is matched against
  // what the child wrote to standard error.
  EXPECT_EXIT(
      {
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::exit(MessageBoxA(nullptr, "About text", "Spirelle", MB_ICONINFORMATION) == IDOK ? 0
                                                                                             : 1);
      },
      testing::ExitedWithCode(0), "Spirelle: About text");
}

class Help : public RecordingWindow {
 protected:
  // The process id in the folder's name keeps test programs running side by side apart. Tests
  // within one process share the name, which is why TearDown removes the folder.
  void SetUp() override {
    RecordingWindow::SetUp();
    directory = std::filesystem::temp_directory_path() /
                ("spirelle-help-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    standin::setHelpDirectory(directory.string());
    standin::clearHelpRequests();
    // Returning true reports the page as opened, so no browser is started. The lambda holds this
    // fixture's address and must be taken out again before the fixture is destroyed.
    standin::setHelpHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    standin::setMessageBoxHandler([](const standin::MessageBoxRecord&) { return IDOK; });
  }
  void TearDown() override {
    standin::setHelpHandler(nullptr);
    standin::setHelpDirectory("");
    std::filesystem::remove_all(directory);
    RecordingWindow::TearDown();
  }

  std::filesystem::path directory;
  // The URLs passed to the handler, in call order. It stays empty when the lookup fails before
  // anything is opened.
  std::vector<std::string> opened;
};

TEST_F(Help, ContentsOpenTheDocumentBesideTheProgram) {
  // The temporary stream closes at the end of the statement, so the file exists before the lookup
  // starts.
  std::ofstream(directory / "spirelle-help.html") << "<html></html>";
  EXPECT_TRUE(WinHelpA(window, "spirelle.HLP", HELP_CONTENTS, 0));
  const std::string expected = "file://" + (directory / "spirelle-help.html").string();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], expected);
  ASSERT_EQ(standin::helpRequests().size(), 1u);
  EXPECT_EQ(standin::helpRequests()[0].owner, window);
  EXPECT_TRUE(standin::messageBoxes().empty());

  // Directories in the name lead nowhere else.
  EXPECT_TRUE(WinHelpA(window, "../../elsewhere/SPIRELLE.hlp", HELP_CONTENTS, 0));
  ASSERT_EQ(opened.size(), 2u);
  // Neither the directories nor the letter case of the name change the URL.
  EXPECT_EQ(opened[1], expected);
}

TEST_F(Help, AnInstalledProgramFindsTheDocumentInItsSharedFolder) {
  const std::filesystem::path bin = directory / "bin";
  const std::filesystem::path shared = directory / "share" / "spirelle";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(shared);
  std::ofstream(shared / "spirelle-help.html") << "<html></html>";
  // Replaces the folder from SetUp with bin, which holds no document yet. The lookup has to go up
  // one level and down into share/spirelle.
  standin::setHelpDirectory(bin.string());
  EXPECT_TRUE(WinHelpA(window, "spirelle.HLP", HELP_CONTENTS, 0));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "file://" + (shared / "spirelle-help.html").string());
  // A document beside the program (a build folder) comes first.
  std::ofstream(bin / "spirelle-help.html") << "<html></html>";
  EXPECT_TRUE(WinHelpA(window, "spirelle.HLP", HELP_CONTENTS, 0));
  ASSERT_EQ(opened.size(), 2u);
  // Both documents exist by now, so this shows the order of the search and not just that a file
  // was found.
  EXPECT_EQ(opened[1], "file://" + (bin / "spirelle-help.html").string());
  EXPECT_TRUE(standin::messageBoxes().empty());
}

// No document is written here, so the lookup fails before the handler is reached. The box names
// the path beside the program, where the document was expected.
TEST_F(Help, MissingDocumentIsReportedInTheViewersOwnBox) {
  EXPECT_FALSE(WinHelpA(window, "spirelle.HLP", HELP_CONTENTS, 0));
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  const auto& box = standin::messageBoxes()[0];
  EXPECT_EQ(box.caption, "Help");
  EXPECT_NE(box.text.find((directory / "spirelle-help.html").string()), std::string::npos);
  EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

// Without the test's handler, the desktop's opener is run: one that fails
// (xdg-open where no browser is) is said in a box with the page's path; one
// that opens it is not.
TEST_F(Help, ContentsWithNoBrowserToOpenThemSaySoInABox) {
  std::ofstream(directory / "spirelle-help.html") << "<html></html>";
  // Takes out the handler from SetUp, which would otherwise answer before the desktop's opener is
  // tried.
  standin::setHelpHandler(nullptr);
  // Copied into a string because setenv may invalidate the pointer getenv returned. The copy is
  // what PATH is restored from.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const std::filesystem::path bin = directory / "bin";
  std::filesystem::create_directories(bin);
  // Each pass rewrites the fake opener to exit with this status: 3 must give FALSE and one box, 0
  // must give TRUE and none.
  for (const int status : {3, 0}) {
    {
      // The inner scope closes the stream, so the script is fully written before it is run.
      std::ofstream opener(bin / "xdg-open");
      opener << "#!/bin/sh\nexit " << status << "\n";
    }
    // A newly created file is not executable, and the opener could not be started without this.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    // Drops the box of the failing pass, which the check for no boxes in the next pass would
    // otherwise count.
    standin::clearMessageBoxes();
    // The fake's folder stands first in PATH during this call, ahead of a real xdg-open. PATH is
    // put back right after it, before a fatal check can leave the test. This local result hides
    // the fixture's list of the same name.
    const BOOL opened = WinHelpA(window, "spirelle.HLP", HELP_CONTENTS, 0);
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(opened, status == 0 ? TRUE : FALSE) << status;
    if (status == 0) {
      EXPECT_TRUE(standin::messageBoxes().empty());
      continue;
    }
    ASSERT_EQ(standin::messageBoxes().size(), 1u);
    const auto& box = standin::messageBoxes()[0];
    EXPECT_EQ(box.caption, "Help");
    EXPECT_NE(box.text.find((directory / "spirelle-help.html").string()), std::string::npos)
        << box.text;
  }
}
