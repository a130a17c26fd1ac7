// A command line for this system is read by a POSIX shell.

#include "platform/command_shell.h"

CommandShell systemShell() {
  return CommandShell::posix;
}
