// Menus read out of the program's own resource script, and their check
// marks: the stand-in's core, without any toolkit.

#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "platform/standin/menu_model.h"
#include "platform/win32.h"

namespace {

using standin::MenuItem;

const MenuItem& at(HMENU menu, std::initializer_list<int> path) {
  const MenuItem* item = nullptr;
  for (int index : path) {
    item = &menu->items.at(index);
    menu = item->popup.get();
  }
  return *item;
}

std::unique_ptr<HMENU__> parse(const char* script, LPCSTR name = "M",
                               std::string* error = nullptr) {
  static const char ids[] = "#define ID_ONE 1\n#define ID_TWO (ID_ONE + 1)\n";
  std::vector<standin::ResourceFile> files{{"script.rc", script}, {"ids.h", ids}};
  return standin::parseMenuResource(files, name, error);
}

}  // namespace

TEST(MenuResource, ProgramMenuHasEveryEntryInOrder) {
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  struct Entry {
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
      {{3, 5}, "&Accurate Integrator\ta", IDM_ACCURATE_INTEGRATOR, false},
      {{3, 6}, "Curve &Facts...", IDM_CURVE_FACTS, false},
      {{4, 0}, "&About", IDM_ABOUT, false},
      {{4, 1}, "&Contents", IDM_HELP_CONTENTS, false},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    const MenuItem& item = at(menu, e.path);
    EXPECT_EQ(item.text, e.text);
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.checked, e.checked);
    EXPECT_FALSE(item.popup);
  }
  const std::vector<std::string> bar{"File", "Types", "View", "&Parameters", "\b&Help"};
  ASSERT_EQ(menu->items.size(), bar.size());
  for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_EQ(menu->items[i].text, bar[i]);
  EXPECT_EQ(at(menu, {2, 1}).text, "&Shading");
  EXPECT_EQ(at(menu, {3}).popup->items.size(), 7u);
}

TEST(MenuResource, NamesAreFoundWithoutRegardToCase) {
  EXPECT_NE(LoadMenuA(nullptr, "SPIRELLEMENU"), nullptr);
  EXPECT_NE(LoadMenuA(nullptr, "spirellemenu"), nullptr);
  EXPECT_EQ(LoadMenuA(nullptr, "OtherMenu"), nullptr);
  EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST(MenuResource, WhatTheScriptUsesIsRead) {
  const char* script =
      "#include \"ids.h\"\n"
      "#pragma code_page(1252)\n"
      "#define NUMBERED 7\n"
      "/* a comment\n   over lines */\n"
      "LANGUAGE 9, 1\n"
      "ABOUT DIALOG 0, 0, 100, 50\nSTYLE 0\nCAPTION \"About\"\n{\n  LTEXT \"x\", -1, 0, 0, 9, "
      "9\n}\n"
      "m MENU DISCARDABLE\n"
      "{\n"
      "  MENUITEM \"&One\\tCtrl+1\", ID_ONE, CHECKED, GRAYED\n"
      "  MENUITEM SEPARATOR  // a comment\n"
      "  MENUITEM \"Two\", ID_TWO\n"
      "  POPUP \"\\bRight\" { MENUITEM \"Hex\", 0x10 }\n"
      "}\n"
      "NUMBERED MENU BEGIN MENUITEM \"Seven\", 77 END\n";
  std::string error;
  auto menu = parse(script, "m", &error);
  ASSERT_TRUE(menu) << error;
  ASSERT_EQ(menu->items.size(), 4u);
  EXPECT_EQ(menu->items[0].text, "&One\tCtrl+1");
  EXPECT_EQ(menu->items[0].id, 1u);
  EXPECT_TRUE(menu->items[0].checked);
  EXPECT_TRUE(menu->items[0].grayed);
  EXPECT_TRUE(menu->items[1].separator);
  EXPECT_EQ(menu->items[2].text, "Two");
  EXPECT_EQ(menu->items[2].id, 2u);
  EXPECT_EQ(menu->items[3].text, "\bRight");
  EXPECT_EQ(menu->items[3].popup->items[0].id, 16u);

  auto numbered = parse(script, MAKEINTRESOURCEA(7), &error);
  ASSERT_TRUE(numbered) << error;
  EXPECT_EQ(numbered->items[0].id, 77u);
  EXPECT_FALSE(parse(script, "NUMBERED")) << "a #defined name is a number, not a string";
}

// What the script does not use is refused by name with its line, so that a
// change to the script that the reader cannot follow fails loudly.
TEST(MenuResource, WhatTheScriptDoesNotUseIsUnsupported) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"#ifdef RC_INVOKED\nM MENU BEGIN END\n#endif\n", "line 1: unsupported #ifdef"},
      {"M MENU BEGIN END\n#if 1\n#endif\n", "line 2: unsupported #if"},
      {"\n\n#undef X\nM MENU BEGIN END\n", "line 3: unsupported #undef"},
      {"#error stop\nM MENU BEGIN END\n", "line 1: unsupported #error"},
      {"M MENU BEGIN\n MENUITEM \"a\\nb\", 1 END\n", "line 2: unsupported escape \\n in a string"},
      {"M MENU BEGIN MENUITEM \"\\x41\", 1 END\n", "line 1: unsupported escape \\x in a string"},
      {"M MENU BEGIN MENUITEM \"\\aHelp\", 1 END\n", "line 1: unsupported escape \\a in a string"},
      {"M MENU BEGIN MENUITEM \"Say \"\"hi\"\"\", 1 END\n",
       "line 1: unsupported doubled quote in a string"},
      {"M MENU BEGIN END\n\nSTRINGTABLE\nBEGIN\n 1, \"t\"\nEND\n",
       "line 3: unsupported resource type STRINGTABLE"},
      {"APPICON ICON \"spirelle.ico\"\nM MENU BEGIN END\n",
       "line 1: unsupported resource type ICON"},
      {"M MENU BEGIN END\nK ACCELERATORS BEGIN END\n",
       "line 2: unsupported resource type ACCELERATORS"},
      {"1 VERSIONINFO\nBEGIN\nEND\nM MENU BEGIN END\n",
       "line 1: unsupported resource type VERSIONINFO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(parse(c.script, "M", &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(MenuResource, MalformedScriptsAreRefusedWithAReason) {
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
      "M MENU BEGIN MENUITEM \"a\", 12abc END\n",
      "M\n",
      "",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    std::string error;
    EXPECT_FALSE(parse(script, "M", &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(MenuResource, CheckMenuItemReportsThePreviousMark) {
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED), DWORD{MF_CHECKED});
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED), DWORD{MF_UNCHECKED});
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  // Items in nested popups are found by command too.
  EXPECT_EQ(CheckMenuItem(menu, IDM_FAST_SHADING, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  EXPECT_TRUE(standin::findMenuItem(menu, IDM_FAST_SHADING)->checked);
  EXPECT_EQ(CheckMenuItem(menu, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  HMENU stranger = reinterpret_cast<HMENU>(&menu);
  EXPECT_EQ(CheckMenuItem(stranger, IDM_TUMBLE, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(CheckMenuItem(nullptr, IDM_TUMBLE, MF_CHECKED), static_cast<DWORD>(-1));
}
