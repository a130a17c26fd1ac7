// A command line for this system is read by cmd.exe or PowerShell.

#include "platform/command_shell.h"

CommandShell systemShell() {
  return CommandShell::windows;
}
