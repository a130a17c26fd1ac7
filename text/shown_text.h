#pragma once

// Text from outside (a file name, a formula, a cell) as a message shows it:
// every character as typed, but control characters, the bidirectional
// controls that would reorder the rest of a line, and bytes that are not
// UTF-8 written as U+202E or 0xE9, so that nothing in it acts on the
// terminal or the dialog that shows it.

#include <string>

std::string shownText(const std::string& text);
