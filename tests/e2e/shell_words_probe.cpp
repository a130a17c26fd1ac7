// Prints its arguments as a command line for this system's shell, each word
// written by the program's own quoting (text/shell_words.h), or "refused:"
// and why when one cannot be written safely.

#include <cstdio>
#include <string>

#include "platform/command_shell.h"
#include "text/shell_words.h"

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string word, why;
    if (!shellWord(systemShell() == CommandShell::windows, argv[i], word, why)) {
      std::printf("refused: %s\n", why.c_str());
      return 0;
    }
    line += (line.empty() ? "" : " ") + word;
  }
  std::printf("%s\n", line.c_str());
  return 0;
}
