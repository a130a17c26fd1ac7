// Linux entry: the program proper starts at WinMain, as on Windows, which is
// handed its arguments as one command line, as Windows hands them.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"

int main(int argc, char** argv) {
  std::string line = joinCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}
