#pragma once

// Text from outside (a file name, a formula, a cell) as a message shows it:
// every character as typed, but control characters and the bidirectional
// controls that would reorder the rest of a line written as U+202E, so that
// nothing in it acts on the terminal or the dialog that shows it. Bytes that
// are not UTF-8 (a Windows code page's letters) are left as they are.

#include <string>

std::string shownText(const std::string& text);

// Whether shownText writes this character as U+XXXX.
bool isShownEscaped(unsigned code);
