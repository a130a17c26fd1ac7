// A command line for this system is read by cmd.exe or PowerShell.

#include "text/shell_words.h"

CommandShell systemShell() {
  return CommandShell::windows;
}
