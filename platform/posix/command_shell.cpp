// A command line for this system is read by a POSIX shell.

#include "text/shell_words.h"

CommandShell systemShell() {
  return CommandShell::posix;
}
