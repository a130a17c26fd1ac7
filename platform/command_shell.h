#pragma once

// The shell that reads a command line on this system.

enum class CommandShell {
  posix,    // sh, bash, zsh and the like
  windows,  // cmd.exe and PowerShell both
};

CommandShell systemShell();
