// Menus: read out of the program's own resource script, check marks, and the
// Qt menu bar that shows them and posts the commands.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/qt/qt_testing.h"
#include "platform/standin/menu_model.h"
#include "support/recording_window.h"

namespace {

using standin::MenuItem;

// Each index picks an item by its place in the current level, separators included, and then steps
// into that item's popup. {2, 1, 0} thus goes from View to Shading to Fast Shading. The path must
// not be empty, and only its last index may name an item without a popup, because the next step
// would go through a null menu. An index past the end of a level throws.
const MenuItem& at(HMENU menu, std::initializer_list<int> path) {
  const MenuItem* item = nullptr;
  for (int index : path) {
    item = &menu->items.at(index);
    menu = item->popup.get();
  }
  return *item;
}

// Runs the reader on text held in memory, so a case needs no file on disk. The caller owns the
// returned menu and must keep the pointer while it looks at items. A null result means the script
// or the name was refused, with the reason in error when one is passed.
std::unique_ptr<HMENU__> parse(const char* script, LPCSTR name = "M",
                               std::string* error = nullptr) {
  // ID_TWO is an expression on another macro, so an item that uses it gets id 2 only if the reader
  // expands ID_ONE and then does the sum.
  static const char ids[] = "#define ID_ONE 1\n#define ID_TWO (ID_ONE + 1)\n";
  std::vector<standin::ResourceFile> files{{"script.rc", script}, {"ids.h", ids}};
  return standin::parseMenuResource(files, name, error);
}

}  // namespace

TEST(MenuResource, ProgramMenuHasEveryEntryInOrder) {
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  struct Entry {
    // The list only refers to its numbers. They stay valid here because the braces that fill the
    // entries array keep them alive as long as the array itself.
    std::initializer_list<int> path;
    const char* text;
    UINT id;
    bool checked;
  };
  const Entry entries[] = {
      {{0, 0}, "&Show Current Params", IDM_SHOW_PARAMS, false},
      {{0, 1}, "&Reset Params", IDM_RESET_PARAMS, false},
      {{0, 2}, "Save &Picture...", IDM_SAVE_PICTURE, false},
      {{0, 3}, "&Copy View as Command", IDM_COPY_VIEW_COMMAND, false},
      {{0, 4}, "E&xit", IDM_EXIT, false},
      {{1, 0}, "&1: Pseudobaseball\t1", IDM_TYPE_PSEUDOBASEBALL, true},
      {{1, 1}, "&2: Helix\t2", IDM_TYPE_HELIX, false},
      {{1, 2}, "&3: Vortex\t3", IDM_TYPE_VORTEX, false},
      {{1, 3}, "&4: Phone-cord\t4", IDM_TYPE_PHONE_CORD, false},
      {{1, 4}, "&5: Ruffle\t5", IDM_TYPE_RUFFLE, false},
      {{1, 5}, "&6: Random\t6", IDM_TYPE_RANDOM, false},
      {{2, 0}, "&Two Color", IDM_TWO_COLOR, false},
      {{2, 1, 0}, "&Fast Shading\to", IDM_FAST_SHADING, false},
      {{2, 1, 1}, "&Pretty Shading\tShift+O", IDM_PRETTY_SHADING, true},
      {{2, 2}, "Tumble\tSpace", IDM_TUMBLE, true},
      {{2, 3, 0}, "&X-Rotate", IDM_X_ROTATE, false},
      {{2, 3, 1}, "&Y-Rotate", IDM_Y_ROTATE, false},
      {{2, 3, 2}, "&Z-Rotate", IDM_Z_ROTATE, false},
      {{2, 4, 0}, "&Wide Angle", IDM_WIDE_ANGLE, false},
      {{2, 4, 1}, "&Telephoto", IDM_TELEPHOTO, false},
      {{2, 5}, "&Light on Top\tu", IDM_LIGHT_ON_TOP, true},
      {{3, 0, 0}, "&Increase\tShift+N", IDM_STEPS_INCREASE, false},
      {{3, 0, 1}, "&Decrease\tn", IDM_STEPS_DECREASE, false},
      {{3, 1, 0}, "&Increase\tShift+W", IDM_WIDTH_INCREASE, false},
      {{3, 1, 1}, "&Decrease\tw", IDM_WIDTH_DECREASE, false},
      {{3, 2, 0}, "&Increase\tShift+S", IDM_STEP_SIZE_INCREASE, false},
      {{3, 2, 1}, "&Decrease\ts", IDM_STEP_SIZE_DECREASE, false},
      {{3, 3, 0}, "&Increase\tShift+K", IDM_KAPPA_INCREASE, false},
      {{3, 3, 1}, "&Decrease\tk", IDM_KAPPA_DECREASE, false},
      {{3, 4, 0}, "&Increase\tShift+T", IDM_TAU_INCREASE, false},
      {{3, 4, 1}, "&Decrease\tt", IDM_TAU_DECREASE, false},
      {{4, 0}, "&About", IDM_ABOUT, false},
      {{4, 1}, "&Contents", IDM_HELP_CONTENTS, false},
  };
  // The table holds only items that carry a command. Popup titles and the number of entries in the
  // bar are checked separately below.
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    const MenuItem& item = at(menu, e.path);
    EXPECT_EQ(item.text, e.text);
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.checked, e.checked);
    // An entry with a popup opens a submenu and has no command of its own, so finding one here
    // means the path stopped a level too early.
    EXPECT_FALSE(item.popup);
  }
  // The backspace in front of Help is the mark that sends it to the right end of the bar. It is
  // still part of the text at this level.
  const std::vector<std::string> bar{"File", "Types", "View", "&Parameters", "\b&Help"};
  // Stops the test on a different count, so that the loop below cannot index past the end of the
  // items.
  ASSERT_EQ(menu->items.size(), bar.size());
  for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_EQ(menu->items[i].text, bar[i]);
  EXPECT_EQ(at(menu, {2, 1}).text, "&Shading");
  EXPECT_EQ(at(menu, {3}).popup->items.size(), 5u);
}

TEST(MenuResource, NamesAreFoundWithoutRegardToCase) {
  EXPECT_NE(LoadMenuA(nullptr, "SPIRELLEMENU"), nullptr);
  EXPECT_NE(LoadMenuA(nullptr, "spirellemenu"), nullptr);
  EXPECT_EQ(LoadMenuA(nullptr, "OtherMenu"), nullptr);
  // MAKEINTRESOURCEA packs a number into the pointer, so this asks for the menu numbered 1. Such a
  // name must be told apart from a string before anything reads characters through it.
  EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST(MenuResource, ScriptFeaturesBeyondTheProgramsOwn) {
  // Backslashes are doubled so that the reader, not the C++ compiler, sees the escape and decodes
  // it. The line under #else is no valid statement, so taking the wrong branch would be noticed.
  const char* script =
      "#include \"ids.h\"\n"
      "#define NUMBERED 7\n"
      "/* a comment\n   over lines */\n"
      "STRINGTABLE\nBEGIN\n  1, \"text\"\nEND\n"
      "APPICON ICON \"spirelle.ico\"\n"
      "ABOUT DIALOG 0, 0, 100, 50\nSTYLE 0\nCAPTION \"About\"\n{\n  LTEXT \"x\", -1, 0, 0, 9, "
      "9\n}\n"
      "#ifdef RC_INVOKED\n"
      "m MENU DISCARDABLE\n"
      "{\n"
      "  MENUITEM \"&One\\tCtrl+1\", ID_ONE, CHECKED, GRAYED\n"
      "  MENUITEM SEPARATOR\n"
      "  MENUITEM \"Say \"\"two\"\"\", ID_TWO\n"
      "  POPUP \"\\aRight\" { MENUITEM \"Hex\", 0x10 }\n"
      "}\n"
      "#else\n"
      "this is not read\n"
      "#endif\n"
      "NUMBERED MENU BEGIN MENUITEM \"Seven\", 77 END\n";
  std::string error;
  auto menu = parse(script, "m", &error);
  ASSERT_TRUE(menu) << error;
  // The separator takes a place of its own, which is why the item with id 2 is at index 2 and the
  // popup at index 3.
  ASSERT_EQ(menu->items.size(), 4u);
  EXPECT_EQ(menu->items[0].text, "&One\tCtrl+1");
  EXPECT_EQ(menu->items[0].id, 1u);
  EXPECT_TRUE(menu->items[0].checked);
  EXPECT_TRUE(menu->items[0].grayed);
  EXPECT_TRUE(menu->items[1].separator);
  EXPECT_EQ(menu->items[2].text, "Say \"two\"");
  EXPECT_EQ(menu->items[2].id, 2u);
  // The script writes \a here, yet the expected text starts with a backspace: both spellings are
  // to end up as the one right-align mark.
  EXPECT_EQ(menu->items[3].text, "\bRight");
  EXPECT_EQ(menu->items[3].popup->items[0].id, 16u);

  // NUMBERED expands to 7 before the menu is named, so it is filed under the number 7 and has to
  // be asked for that way.
  auto numbered = parse(script, MAKEINTRESOURCEA(7), &error);
  ASSERT_TRUE(numbered) << error;
  EXPECT_EQ(numbered->items[0].id, 77u);
  EXPECT_FALSE(parse(script, "NUMBERED")) << "a #defined name is a number, not a string";
}

TEST(MenuResource, MalformedScriptsAreRefusedWithAReason) {
  // Each script is meant to fail for one reason. The self-referring LOOP must end in an error
  // instead of expanding for ever, and 70000 is refused because a command id has to fit in 65535.
  const char* scripts[] = {
      "M MENU BEGIN MENUITEM \"a\", 1\n",                  // no END
      "M MENU BEGIN MENUITEM \"a\", UNKNOWN_ID END\n",     // id never defined
      "M MENU BEGIN MENUITEM \"a, 1 END\n",                // string not closed
      "M MENU BEGIN MENUITEM \"a\", 70000 END\n",          // id beyond 16 bits
      "M MENU BEGIN MENUITEM \"a\", -1 END\n",             // negative id
      "M MENU BEGIN MENUITEM \"a\", 1 / 0 END\n",          // division by zero
      "M MENU BEGIN POPUP \"p\" MENUITEM \"a\", 1 END\n",  // popup without a body
      "M MENU BEGIN MENUITEM 1, 1 END\n",                  // text is not a string
      "M MENU BEGIN BUTTON \"a\", 1 END\n",                // not a menu statement
      "M MENU BEGIN MENUITEM \"a\", 1, SHINY END\n",       // unknown option
      "#include \"missing.h\"\nM MENU BEGIN END\n",        // include not found
      "#define LOOP LOOP\nM MENU BEGIN MENUITEM \"a\", LOOP END\n",
      "#ifdef X\nM MENU BEGIN END\n",  // #if never closed
      "#error stop\nM MENU BEGIN END\n",
      "M MENU BEGIN MENUITEM \"a\", 12abc END\n",
      "M\n",
      "",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    std::string error;
    EXPECT_FALSE(parse(script, "M", &error));
    // A null menu alone is not enough: the reader must also have filled in a reason.
    EXPECT_FALSE(error.empty());
  }
}

TEST(MenuResource, CheckMenuItemReportsThePreviousMark) {
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  // The order of these three calls matters. Tumble starts checked in the script, so the answers
  // run checked, unchecked, unchecked, each being the state left by the call before.
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED), DWORD{MF_CHECKED});
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED), DWORD{MF_UNCHECKED});
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  // Items in nested popups are found by command too.
  EXPECT_EQ(CheckMenuItem(menu, IDM_FAST_SHADING, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  EXPECT_TRUE(standin::findMenuItem(menu, IDM_FAST_SHADING)->checked);
  // An id that no item has gives -1, which as a DWORD is 0xFFFFFFFF and cannot be mistaken for
  // either mark.
  EXPECT_EQ(CheckMenuItem(menu, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  // The address of a local variable is not null but is no menu either, so the handle has to be
  // recognised as unknown and not merely tested for null.
  HMENU stranger = reinterpret_cast<HMENU>(&menu);
  EXPECT_EQ(CheckMenuItem(stranger, IDM_TUMBLE, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(CheckMenuItem(nullptr, IDM_TUMBLE, MF_CHECKED), static_cast<DWORD>(-1));
}

using MenuBar = RecordingWindow;

namespace {

// The text must match exactly, ampersand included. The action still belongs to the bar, and null
// means that no title matched.
QAction* topLevel(QMenuBar* bar, const QString& text) {
  for (QAction* a : bar->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

TEST_F(MenuBar, ShowsTheMenusWithHelpAtTheRightEnd) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) titles << a->text();
  // The backspace that marks Help in the resource must not reach the visible title.
  EXPECT_EQ(titles, (QStringList{"File", "Types", "View", "&Parameters", "&Help"}));
  const QRect help = bar->actionGeometry(topLevel(bar, "&Help"));
  const QRect params = bar->actionGeometry(topLevel(bar, "&Parameters"));
  // Menus laid side by side would leave almost no gap. In a bar 800 pixels wide, Help has to start
  // more than 200 pixels after Parameters ends.
  EXPECT_GT(help.left() - params.right(), bar->width() / 4) << "Help is not pushed to the right";
  // QRect::right() is the last pixel inside the rectangle, so in an 800 pixel bar a perfect fit
  // gives 799. The check accepts 788 or more, leaving room for a style's margin.
  EXPECT_GE(help.right(), bar->width() - 12);
}

TEST_F(MenuBar, ChoosingAnItemPostsItsCommandAndOnlyTheProgramMovesMarks) {
  ASSERT_NE(show(), nullptr);
  // Both items are triggered before the queue is drained, so the test also sees that the commands
  // arrive in the order they were chosen.
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_TUMBLE));
  ASSERT_TRUE(standin::triggerMenuItem(window, IDM_WIDTH_INCREASE));
  EXPECT_TRUE(only({WM_COMMAND}).empty()) << "posted, not sent";
  drain();
  const auto commands = only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 2u);
  // A high word of 0 together with a zero lParam is how Windows marks a WM_COMMAND that came from
  // a menu and not from an accelerator or a control.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_TUMBLE, 0));
  EXPECT_EQ(commands[1].wParam, MAKEWPARAM(IDM_WIDTH_INCREASE, 0));
  EXPECT_EQ(commands[0].lParam, 0);

  QAction* tumble = standin::menuAction(window, IDM_TUMBLE);
  ASSERT_NE(tumble, nullptr);
  // A checkable QAction flips its own mark when triggered. The mark belongs to the program, so it
  // must still be set until CheckMenuItem changes it.
  EXPECT_TRUE(tumble->isChecked()) << "Qt must not toggle the mark by itself";
  CheckMenuItem(GetMenu(window), IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED);
  // Nothing is drained in between: the change to the menu has to show in the Qt action at once.
  EXPECT_FALSE(tumble->isChecked());
  EXPECT_FALSE(standin::triggerMenuItem(window, 9999));
}

TEST_F(MenuBar, KeyboardReachesItemsByMnemonicsAndF10) {
  QWidget* frame = show();
  ASSERT_NE(frame, nullptr);
  // Key handling depends on the active window, so the keys are sent only once the frame has become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

  // Alt+P opens Parameters; N its Number of Steps; I chooses Increase.
  QTest::keyClick(frame, Qt::Key_P, Qt::AltModifier);
  for (char key : {'n', 'i'}) {
    // The popup is looked up again for each key, because 'n' opens a submenu and 'i' must go to
    // that one and not to its parent.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "no menu open before " << key;
    QTest::keyClick(popup, key);
  }
  drain();
  auto commands = only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_STEPS_INCREASE, 0));
  EXPECT_TRUE(only({WM_CHAR}).empty()) << "mnemonics are not typed into the program";

  // File has no mnemonic: F10, Down opens it, X is Exit's.
  received().clear();
  // The menus just used may have taken the activation, so the frame gets it back before F10 is
  // pressed.
  QApplication::setActiveWindow(frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, Qt::Key_F10);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_EQ(QApplication::focusWidget(), bar) << "F10 did not enter the menu bar";
  // The key goes to the bar because F10 moved the focus there. The first title, File, is the one
  // that opens.
  QTest::keyClick(bar, Qt::Key_Down);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, 'x');
  drain();
  commands = only({WM_COMMAND});
  // Exactly one command is expected: the record was cleared above, so the earlier Increase is no
  // longer counted.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_EXIT, 0));
}
