#pragma once

#include <string>
#include <vector>

#include "app/dialog_fields.h"
#include "platform/win32.h"

// What a page's fields held when the user turned to the other page; empty
// until then. A page opened again shows it instead of the curve in use.
struct CustomPageDraft {
  std::vector<std::string> fields;
};

// Keeps what a page's fields hold in its draft (when it has one), as the
// user turns to the other page.
template <typename Fields>
void keepDraft(HWND dialog, CustomPageDraft* draft, const Fields& fields) {
  if (!draft) return;
  draft->fields.clear();
  for (int field : fields) draft->fields.push_back(formulaFieldText(dialog, field));
}
