#pragma once

// Words of a command line written so that a shell passes them to the program
// exactly as they are: nothing in them is expanded, split or run.

#include <string>

// For a POSIX shell: the word as it is when it has nothing a shell treats
// specially, else in single quotes, each ' written as '\''.
std::string posixShellWord(const std::string& word);

// For Windows: as it is when plain, else in double quotes as the C runtime
// splits them (backslashes before a quote or the end doubled). Inside double
// quotes cmd.exe still expands %VAR% and PowerShell $x and `, and neither can
// be told not to, so a word with a character that cannot be written safely
// for both (" % $ ` the typographic quotes PowerShell takes for ", or a
// control character) is refused: false, with `why` saying which.
bool windowsShellWord(const std::string& word, std::string& out, std::string& why);

// The one for `windows` (Windows' shells) or not (a POSIX shell). For a
// POSIX shell a word that is not UTF-8 is refused (false, with `why`): the
// copied text could not hold it.
bool shellWord(bool windows, const std::string& word, std::string& out, std::string& why);
