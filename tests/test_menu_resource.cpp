// Menus read out of the program's own resource script, and their check
// marks: the stand-in's core, without any toolkit.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_ids.h"
#include "platform/standin/menu_model.h"
#include "platform/win32.h"

namespace {

using standin::MenuItem;

// The result owns the whole menu and is null when the script is refused or has no menu of that
// name; the reason then goes to error, if one is given. The name may also be a number packed by
// MAKEINTRESOURCEA.
std::unique_ptr<HMENU__> parse(const char* script, LPCSTR name = "M",
                               std::string* error = nullptr) {
  // A script sees these two ids only if it includes "ids.h". ID_TWO is written as a sum so that
  // reading it takes both the expansion of another name and some arithmetic: (1 + 1) gives 2.
  static const char ids[] = "#define ID_ONE 1\n#define ID_TWO (ID_ONE + 1)\n";
  std::vector<standin::ResourceFile> files{{"script.rc", script}, {"ids.h", ids}};
  return standin::parseMenuResource(files, name, error);
}

}  // namespace

// The whole menu, written out one item a line, a popup's items indented
// under it: its text, its id, and its marks.
void describe(const HMENU__& menu, int depth, std::string& out) {
  for (const MenuItem& item : menu.items) {
    out += std::string(static_cast<std::size_t>(2 * depth), ' ');
    // A separator has neither text nor id to show. The expected text below has no dashed line, so
    // a separator added to the program's menu fails the comparison.
    if (item.separator) {
      out += "----\n";
      continue;
    }
    // The text goes out raw, with its ampersands, tabs and backspace characters, so a changed
    // access key or shortcut shows as well as a changed word.
    out += item.text;
    // A popup opens its items and runs no command, so its line carries no id.
    if (!item.popup) out += " = " + std::to_string(item.id);
    if (item.checked) out += " checked";
    if (item.grayed) out += " grayed";
    out += "\n";
    // The popup's own line is already ended here, so its items follow beneath it, two spaces
    // further in.
    if (item.popup) describe(*item.popup, depth + 1, out);
  }
}

// Every popup with every item, in order and nothing more: an item renamed,
// moved, added or lost shows here.
TEST(MenuResource, ProgramMenuHasEveryEntryInOrder) {
  // A failed load has to stop the test here, because the menu is dereferenced below.
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  // Writes an id just as describe does: id(102) gives " = 102".
  const auto id = [](UINT n) { return " = " + std::to_string(n); };
  const std::string expected =
      "File\n"
      "  &Show Current Params" + id(IDM_SHOW_PARAMS) + "\n"
      "  &Reset Params" + id(IDM_RESET_PARAMS) + "\n"
      "  &Open Curve Data...\tCtrl+O" + id(IDM_OPEN_CURVE_DATA) + "\n"
      "  Save &Picture...\tCtrl+S" + id(IDM_SAVE_PICTURE) + "\n"
      "  Save &Animation..." + id(IDM_SAVE_ANIMATION) + "\n"
      "  Export &Table..." + id(IDM_EXPORT_TABLE) + "\n"
      "  Save &Graphs..." + id(IDM_SAVE_GRAPHS) + "\n"
      "  &Copy View as Command" + id(IDM_COPY_VIEW_COMMAND) + "\n"
      "  E&xit" + id(IDM_EXIT) + "\n"
      "Types\n"
      "  &1: Pseudobaseball\t1" + id(102) + " checked\n"
      "  &2: Helix\t2" + id(103) + "\n"
      "  &3: Vortex\t3" + id(104) + "\n"
      "  &4: Phone-cord\t4" + id(105) + "\n"
      "  &5: Ruffle\t5" + id(106) + "\n"
      "  &6: Random\t6" + id(107) + "\n"
      "  &7: Circle\t7" + id(150) + "\n"
      "  &8: Clothoid\t8" + id(151) + "\n"
      "  &9: Conical Helix\t9" + id(152) + "\n"
      "  &0: Closed Precession\t0" + id(153) + "\n"
      "  &Trefoil Knot\te" + id(154) + "\n"
      "  &Custom..." + id(IDM_TYPE_CUSTOM) + "\n"
      "  &Parametric r(t)..." + id(IDM_TYPE_PARAMETRIC) + "\n"
      "View\n"
      "  &Two Color" + id(666) + "\n"
      "  &Outlines" + id(IDM_OUTLINES) + " checked\n"
      "  &Dark Background" + id(IDM_DARK_BACKGROUND) + "\n"
      "  F&ull Screen\tF11" + id(IDM_FULL_SCREEN) + "\n"
      "  &Larger Text\tCtrl+Plus" + id(IDM_LARGER_TEXT) + "\n"
      "  S&maller Text\tCtrl+Minus" + id(IDM_SMALLER_TEXT) + "\n"
      "  &Shading\n"
      "    &Fast Shading\to" + id(111) + "\n"
      "    &Pretty Shading\tShift+O" + id(117) + " checked\n"
      "  Tumble\tSpace" + id(300) + " checked\n"
      "  &Rotate Viewer\n"
      "    &X-Rotate" + id(114) + "\n"
      "    &Y-Rotate" + id(121) + "\n"
      "    &Z-Rotate" + id(120) + "\n"
      "  &Lens\n"
      "    &Wide Angle" + id(113) + "\n"
      "    &Telephoto" + id(119) + "\n"
      "  &Light on Top\tu" + id(109) + " checked\n"
      "  Reset &View\tr" + id(2101) + "\n"
      "  &Curvature and Torsion...\tc" + id(2102) + "\n"
      "  Show &Frame\tf" + id(2103) + "\n"
      "  Osculating C&ircle\tShift+C" + id(2105) + "\n"
      "  &Grow Along the Curve\tg" + id(2104) + "\n"
      "  Rotation-Minimising Ri&bbon" + id(IDM_BISHOP_RIBBON) + "\n"
      "  Close t&he Ribbon" + id(IDM_CLOSE_RIBBON) + "\n"
      "&Parameters\n"
      "  &Number of Steps\n"
      "    &Increase\tShift+N" + id(116) + "\n"
      "    &Decrease\tn" + id(129) + "\n"
      "  &Width\n"
      "    &Increase\tShift+W" + id(127) + "\n"
      "    &Decrease\tw" + id(128) + "\n"
      "  &Step Size\n"
      "    &Increase\tShift+S" + id(112) + "\n"
      "    &Decrease\ts" + id(118) + "\n"
      "  &Kappa Multiplier\n"
      "    &Increase\tShift+K" + id(136) + "\n"
      "    &Decrease\tk" + id(137) + "\n"
      "  &Tau Multiplier\n"
      "    &Increase\tShift+T" + id(138) + "\n"
      "    &Decrease\tt" + id(139) + "\n"
      "  &Accurate Integrator\ta" + id(IDM_ACCURATE_INTEGRATOR) + "\n"
      "  Curve &Facts..." + id(IDM_CURVE_FACTS) + "\n"
      "  &Close the Curve..." + id(IDM_CLOSE_CURVE) + "\n"
      "\b&Help\n"
      "  &About" + id(IDM_ABOUT) + "\n"
      "  &Contents" + id(IDM_HELP_CONTENTS) + "\n";
  std::string seen;
  describe(*menu, 0, seen);
  EXPECT_EQ(seen, expected);
  // The ids the menu has always had, spelt out above, are those the program
  // names.
  EXPECT_EQ(IDM_TYPE_PSEUDOBASEBALL, 102);
  // An entry spelt above through its IDM_ name is compared with whatever value that name has. The
  // entries given as plain numbers are what tie the menu to fixed ids, and these checks tie the
  // names to the same numbers.
  EXPECT_EQ(IDM_TYPE_RANDOM, 107);
  EXPECT_EQ(IDM_TWO_COLOR, 666);
  EXPECT_EQ(IDM_TUMBLE, 300);
}

// Every item of the program's menu has an id of its own: ids are added on
// several branches at once, and two items on one id would run one command.
void collectIds(const HMENU__& menu, std::vector<std::pair<UINT, std::string>>& ids) {
  // Appends to ids without clearing it, which lets the recursion gather all levels into one list.
  // A popup adds the items inside it but no entry for itself.
  for (const MenuItem& item : menu.items) {
    if (item.separator) continue;
    if (item.popup)
      collectIds(*item.popup, ids);
    else
      ids.emplace_back(item.id, item.text);
  }
}

TEST(MenuResource, EveryItemHasAnIdOfItsOwn) {
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  std::vector<std::pair<UINT, std::string>> ids;
  collectIds(*menu, ids);
  // The pairwise loop below would pass on an empty or nearly empty list, so the list must first be
  // shown to hold a real menu's worth of items.
  EXPECT_GT(ids.size(), 40u);
  // Starting j just past i compares each pair once and no item with itself: three ids give the
  // pairs 0-1, 0-2 and 1-2. The labels kept beside the ids name both culprits when two are equal.
  for (std::size_t i = 0; i < ids.size(); ++i)
    for (std::size_t j = i + 1; j < ids.size(); ++j)
      EXPECT_NE(ids[i].first, ids[j].first) << ids[i].second << " and " << ids[j].second;
}

TEST(MenuResource, NamesAreFoundWithoutRegardToCase) {
  EXPECT_NE(LoadMenuA(nullptr, "SPIRELLEMENU"), nullptr);
  EXPECT_NE(LoadMenuA(nullptr, "spirellemenu"), nullptr);
  EXPECT_EQ(LoadMenuA(nullptr, "OtherMenu"), nullptr);
  // This name is the number 1 packed into a pointer, not the address of a string, so it must be
  // looked up as a number and not read as text.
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
  // The four are One, the separator, Two and the popup; Hex counts inside the popup only. The
  // checks below index the items, so a wrong count must end the test here.
  ASSERT_EQ(menu->items.size(), 4u);
  EXPECT_EQ(menu->items[0].text, "&One\tCtrl+1");
  EXPECT_EQ(menu->items[0].id, 1u);
  EXPECT_TRUE(menu->items[0].checked);
  EXPECT_TRUE(menu->items[0].grayed);
  EXPECT_TRUE(menu->items[1].separator);
  EXPECT_EQ(menu->items[2].text, "Two");
  // ID_TWO comes from the included file as (ID_ONE + 1), so 2 shows that the include was followed
  // and the expression worked out.
  EXPECT_EQ(menu->items[2].id, 2u);
  EXPECT_EQ(menu->items[3].text, "\bRight");
  // The script writes this id in hexadecimal: 0x10 is 16.
  EXPECT_EQ(menu->items[3].popup->items[0].id, 16u);

  // The script calls this menu NUMBERED, which it defines as 7, so it is found under the number 7.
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
    // Prints the script beside any failure in this round, since all the cases share the same two
    // checks.
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(parse(c.script, "M", &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(MenuResource, MalformedScriptsAreRefusedWithAReason) {
  // Ids must fit 16 bits, so 70000 is past the largest, 65535. LOOP is defined as itself, and its
  // expansion must end in a refusal and not go on for ever. The last two scripts hold a bare name
  // and nothing at all: a menu that is not there also needs a reason.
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
    // Here any reason will do; only the unsupported constructs above have their wording fixed.
    EXPECT_FALSE(error.empty());
  }
}

TEST(MenuResource, CheckMenuItemReportsThePreviousMark) {
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  // The calls build on one another. Tumble starts out checked in the script, so the first call
  // reports checked, the second finds the mark already gone, and the third reports unchecked while
  // putting it back.
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED), DWORD{MF_CHECKED});
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_UNCHECKED), DWORD{MF_UNCHECKED});
  EXPECT_EQ(CheckMenuItem(menu, IDM_TUMBLE, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  // Items in nested popups are found by command too.
  EXPECT_EQ(CheckMenuItem(menu, IDM_FAST_SHADING, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  // The return value tells only the state before the call, so the new mark is read from the item
  // itself.
  EXPECT_TRUE(standin::findMenuItem(menu, IDM_FAST_SHADING)->checked);
  // No item has id 9999. The answer is -1 as a DWORD, all bits set, which cannot be confused with
  // either mark.
  EXPECT_EQ(CheckMenuItem(menu, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  // The address of the local variable that holds the handle: not null, yet not a menu. It must be
  // refused in the same way as null.
  HMENU stranger = reinterpret_cast<HMENU>(&menu);
  EXPECT_EQ(CheckMenuItem(stranger, IDM_TUMBLE, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(CheckMenuItem(nullptr, IDM_TUMBLE, MF_CHECKED), static_cast<DWORD>(-1));
}

// The help page's menu tables name every item of the menu (the curve types
// have their own table), and its keys' table every key a menu item shows.
TEST(MenuResource, TheHelpPageNamesEveryMenuItemAndItsKey) {
  std::ifstream in(SPIRELLE_SOURCE_DIR "/docs/spirelle-help.html");
  std::stringstream page;
  page << in.rdbuf();
  const std::string all = page.str();
  // If the page could not be read, the text is empty, neither heading is found, and the assertions
  // below stop the test.
  const std::size_t from = all.find("<h2>Menu commands</h2>");
  const std::size_t keysAt = all.find("<h2>Keys</h2>");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(keysAt, std::string::npos);
  // The menu section must come before the keys' section, as its length is the difference of the
  // two positions.
  const std::string menus = all.substr(from, keysAt - from);
  // The search for the next heading starts one character on, so as not to find the Keys heading
  // again. If Keys is the last section, nothing is found and the oversized length makes substr run
  // to the end of the page.
  const std::string keys = all.substr(keysAt, all.find("<h2>", keysAt + 1) - keysAt);
  HMENU menu = LoadMenuA(nullptr, "SpirelleMenu");
  ASSERT_NE(menu, nullptr);
  // A lambda cannot name itself, so it is handed itself as self; the return type is written out
  // because the recursive call needs it before it could be deduced. The types flag is true only
  // for the items directly in the Types popup.
  const auto walk = [&](const HMENU__& popup, bool types, auto& self) -> void {
    for (const MenuItem& item : popup.items) {
      if (item.separator) continue;
      std::string label;
      // Cuts the text at the tab and drops the access-key and right-align marks: "&Open Curve
      // Data...\tCtrl+O" becomes "Open Curve Data...", and "\b&Help" becomes "Help". Without a
      // tab, find gives npos and the whole text is kept.
      for (char c : item.text.substr(0, item.text.find('\t')))
        if (c != '&' && c != '\b') label += c;
      // Within Types only "Custom..." is looked up; the other entries there are passed over for
      // both label and key.
      const bool typeItem = types && label != "Custom...";
      if (!typeItem) {
        EXPECT_NE(menus.find(label), std::string::npos) << "not in the help's menu tables: " << label;
      }
      const std::size_t tab = item.text.find('\t');
      if (tab != std::string::npos && !typeItem) {
        std::string key = item.text.substr(tab + 1);
        // Shift is dropped and the letter's case carries the difference: "Shift+N" is looked up as
        // N and its partner as n. Ctrl stays, so "Ctrl+O" must stand whole inside one kbd element.
        if (key.rfind("Shift+", 0) == 0) key = key.substr(6);
        EXPECT_NE(keys.find("<kbd>" + key + "</kbd>"), std::string::npos)
            << "not in the help's keys: " << item.text;
      }
      // A popup has had its own label checked by now, like any other item. The flag is worked out
      // afresh for each popup and not inherited from the one around it.
      if (item.popup) self(*item.popup, label == "Types", self);
    }
  };
  walk(*menu, false, walk);
}
