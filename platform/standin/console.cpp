// Answers for the command line (--help, --version): a program here always
// has its standard output.

#include <cstdio>

#include "platform/win32.h"

void writeForCommandLine(const char* text) {
  std::fputs(text ? text : "", stdout);
  std::fflush(stdout);
}
