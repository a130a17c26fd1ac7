// What a Linux user (and help2man) expects of a command: --help and
// --version on standard output with status 0, a value after an equals sign
// as well as in the next argument.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "spirelle_version.h"
#include "support/render_tool_run.h"

namespace {

namespace fs = std::filesystem;

TEST(RenderCommandLine, HelpAndVersionAnswerOnStandardOutput) {
  const struct {
    const char* args;
    std::string starts;
  } cases[] = {
      {"--help", "Usage: spirelle-render [OPTION]..."},
      {"-h", "Usage: spirelle-render [OPTION]..."},
      // The first of them wins, and nothing after it is read.
      {"--help --frob", "Usage: spirelle-render"},
      {"--version", "spirelle-render " SPIRELLE_VERSION "\n"},
      {"--version --help", "spirelle-render " SPIRELLE_VERSION "\n"},
  };
  for (const auto& c : cases) {
    int status = -1;
    const std::string out = printedBy(c.args, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.args;
    EXPECT_EQ(out.substr(0, c.starts.size()), c.starts) << c.args;
  }
  int status = -1;
  EXPECT_EQ(printedBy("--version", status), "spirelle-render " SPIRELLE_VERSION "\n");
  // Every option the help names is one the tool takes.
  const std::string help = printedBy("--help", status);
  for (const char* option : {"--type", "--steps", "--size", "--output", "--stations", "--obj",
                             "--svg", "--repeat", "--keys", "--command", "--help", "--version"})
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
}

TEST(RenderCommandLine, AValueAfterAnEqualsSignIsTheSameAsTheNextArgument) {
  standin::resetWindows();
  const fs::path dir = fs::temp_directory_path() / ("spirelle-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string apart = (dir / "apart.csv").string(), joined = (dir / "joined.csv").string();
  ASSERT_EQ(runTool({"--type", "helix", "--steps", "9", "--width", "0.5", "--stations", apart,
                     "--kappa-multiplier", "-2"})
                .status,
            0);
  // Only the first equals sign splits; a value may hold more of them or a dash.
  ASSERT_EQ(runTool({"--type=helix", "--steps=9", "--width=0.5", "--stations=" + joined,
                     "--kappa-multiplier=-2", "--keys=q=q"})
                .status,
            0);
  EXPECT_EQ(slurp(apart), slurp(joined));
  EXPECT_GT(slurp(apart).size(), 100u);
  fs::remove_all(dir);
}

// The window program's answers come before any window: with no display and
// no Qt platform named, it still answers and ends with 0.
std::string programSays(const std::string& arguments, int& status) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " SPIRELLE_PROGRAM " " + arguments;
  std::FILE* out = popen(command.c_str(), "r");
  std::string text;
  if (!out) return text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  status = pclose(out);
  return text;
}

TEST(ProgramCommandLine, HelpAndVersionAnswerWithoutAWindow) {
  int status = -1;
  EXPECT_EQ(programSays("--version", status), "spirelle " SPIRELLE_VERSION "\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char* args : {"--help", "-h", "--kappa=1 --help --frob"}) {
    const std::string help = programSays(args, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
    EXPECT_EQ(help, programUsage()) << args;
  }
  const std::string help = programUsage();
  EXPECT_EQ(help.rfind("Usage: spirelle [OPTION]...\n", 0), 0u);
  for (const char* option : {"  --kappa FORMULA ", "  --tau FORMULA ", "  --curve FILE.csv ",
                             "  --help ", "  --version "})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(ProgramCommandLine, HelpAndVersionEndTheReading) {
  ProgramOptions o;
  std::string problem;
  ASSERT_TRUE(parseProgramOptions({"--kappa", "s", "--version", "--frob"}, o, problem));
  EXPECT_TRUE(o.version && !o.help);
  ASSERT_TRUE(parseProgramOptions({"-h"}, o, problem));
  EXPECT_TRUE(o.help);
  EXPECT_FALSE(parseProgramOptions({"--version=2"}, o, problem));
  EXPECT_EQ(problem, "--version: takes no value");
  // Anything else opens the window, mistakes included (shown there).
  EXPECT_FALSE(answerCommandLine("--kappa 1"));
  EXPECT_FALSE(answerCommandLine("--frob --help"));
  EXPECT_FALSE(answerCommandLine(nullptr));
}

}  // namespace
