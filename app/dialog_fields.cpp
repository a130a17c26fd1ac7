/*
 * Copies a dialog field's text into a string through a temporary buffer, sized for formulas from
 * their length limit.
 */
#include "app/dialog_fields.h"

#include <vector>

#include "curve/formula.h"

std::string dialogFieldText(HWND dialog, int id, std::size_t bufferSize) {
  std::vector<char> text(bufferSize, '\0');
  const UINT n = GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
  // A failed read gives n = 0, so it looks the same as an empty field.
  return std::string(text.data(), n < text.size() ? n : 0);
}

std::string formulaFieldText(HWND dialog, int id) {
  return dialogFieldText(dialog, id, 4 * (Formula::maxLength + 1) + 1);
}
