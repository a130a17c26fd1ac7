/*
 * Splits the input at NUL bytes into arguments after a fixed program name and aborts if the option
 * check returns an unexpected status.
 */
#include "fuzz/option_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/render_tool.h"

namespace fuzzing {

void playRenderOptions(const std::uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::vector<std::string> arguments{"spirelle-render"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  // Empty arguments between NULs are kept, but an empty tail adds none.
  if (!current.empty()) arguments.push_back(current);

  std::vector<char*> argv;
  // These pointers go into the strings, so arguments must not change from here on.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int status = checkRenderOptions(static_cast<int>(arguments.size()), argv.data(), sink);
  if (status != 0 && status != 2) std::abort();
}

}  // namespace fuzzing
