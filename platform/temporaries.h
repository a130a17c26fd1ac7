#pragma once

// The temporary files of outputs not yet in place, remembered so that an
// interruption (Ctrl-C, a kill, a closed terminal or console) does not leave
// them behind: the system's handler of the interruption removes them before
// the program ends as it would have without one.

#include <string>

// From the file's creation to its replacement or removal. A file not
// remembered (more of them than there is room for) is only not removed on
// an interruption.
void rememberTemporary(const std::string& path);
void forgetTemporary(const std::string& path);

// Removes every remembered file with `remove`. Only what a signal handler may
// do: no memory is obtained, nothing is locked.
void removeRememberedTemporaries(void (*remove)(const char* path));
