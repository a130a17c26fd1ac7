#pragma once

// The stand-in's menus: a tree of items that LoadMenuA fills from the resource
// script and CheckMenuItem edits; a toolkit's menu bar mirrors it.

#include <memory>
#include <string>
#include <vector>

#include "platform/standin/win32_api.h"

namespace standin {

struct MenuItem {
  std::string text;  // as in the script, with its & marks and any leading \b
  UINT id = 0;
  bool checked = false;
  bool grayed = false;
  bool separator = false;
  std::unique_ptr<HMENU__> popup;  // a popup's own items
};

}  // namespace standin

struct HMENU__ {
  std::vector<standin::MenuItem> items;
};

namespace standin {

// A file of the resource script, as embedded at build time.
struct ResourceFile {
  const char* name;
  const char* text;
};

// The script that the program's resources are compiled from: the first file
// is the script itself, the others are what it may #include.
const std::vector<ResourceFile>& programResourceFiles();

// Reads the MENU resource `name` (a string, compared without regard to case,
// or a MAKEINTRESOURCE number) out of a resource script. Returns null, with a
// reason in `error`, when the script is malformed or has no such menu.
std::unique_ptr<HMENU__> parseMenuResource(const std::vector<ResourceFile>& files, LPCSTR name,
                                           std::string* error);

// Finds the item with command id `id` in a menu or its popups (the first one,
// depth first, as Win32 does); null when there is none.
MenuItem* findMenuItem(HMENU menu, UINT id);

}  // namespace standin
