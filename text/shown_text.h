#pragma once

// Text from outside (a file name, a formula, a cell) as a message shows it:
// every character as typed, but control characters, the invisible ones and
// the bidirectional controls that would reorder the rest of a line written
// as U+202E, so that nothing in it acts on the terminal or the dialog that
// shows it, and each byte that is not UTF-8 (a Windows code page's letter)
// as 0xE9: the message is UTF-8 whatever it quotes.

#include <string>

std::string shownText(const std::string& text);

// Whether shownText writes this character as U+XXXX.
bool isShownEscaped(unsigned code);
