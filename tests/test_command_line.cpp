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
#include "app/options.h"
#include "spirelle_version.h"
#include "view/viewer.h"
#include "view/viewer_state.h"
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

// The help's lines for the options: an option's line begins with two blanks
// and its name (and the name of its value); its help follows on that line.
std::vector<std::string> optionLines(const std::string& help) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < help.size()) {
    std::size_t end = help.find('\n', at);
    if (end == std::string::npos) end = help.size();
    const std::string line = help.substr(at, end - at);
    if (line.rfind("  -", 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// What the program prints is held to the option table's facts: every option
// a window takes, in the table's order, with its value and the start of its
// help, and none of the renderer's own; the three ways of asking say the
// same.
TEST(ProgramCommandLine, HelpAndVersionAnswerWithoutAWindow) {
  int status = -1;
  EXPECT_EQ(programSays("--version", status), "spirelle " SPIRELLE_VERSION "\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string help = programSays("--help", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char* args : {"-h", "--kappa=1 --help --frob"}) {
    EXPECT_EQ(programSays(args, status), help) << args;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
  }
  EXPECT_EQ(help.rfind("Usage: spirelle [OPTION]...\n", 0), 0u);

  std::vector<const OptionRow*> listed;
  for (const OptionRow& row : optionTable())
    if ((row.use & forWindow) && row.help) listed.push_back(&row);
  const std::vector<std::string> lines = optionLines(help);
  ASSERT_EQ(lines.size(), listed.size()) << help;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const OptionRow& row = *listed[i];
    std::string start = std::string("  ") + row.name;
    if (row.valueName) start += std::string(" ") + row.valueName;
    EXPECT_EQ(lines[i].rfind(start + " ", 0), 0u) << lines[i];
    const std::string text = row.help;
    const std::string firstWord = text.substr(0, text.find(' '));
    if (firstWord.find('%') == std::string::npos) {
      EXPECT_NE(lines[i].find(firstWord, start.size()), std::string::npos) << lines[i];
    }
  }
  for (const char* window : {"--type", "--steps", "--step-size", "--width", "--kappa-multiplier",
                             "--tau-multiplier", "--kappa", "--tau", "--curve", "--view",
                             "--seed", "--two-colour", "--fast-shading", "--light-below"})
    EXPECT_NE(help.find(std::string("\n  ") + window + " "), std::string::npos) << window;
  for (const char* rendererOnly : {"--output", "--size", "--repeat", "--keys", "--report"})
    EXPECT_EQ(help.find(std::string("  ") + rendererOnly), std::string::npos) << rendererOnly;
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

// What the rows write of what they read: the same words, in the written
// order, for the programs each rendering is for; an option not given is not
// written (but the renderer's size and resolution, which always are).
TEST(OptionTable, WritesEachOptionAsItWasRead) {
  const std::string view = viewerStateText(Viewer(4.0));
  const struct {
    unsigned use;
    std::vector<std::string> args;
  } cases[] = {
      {forRenderer,
       {"--type", "helix", "--kappa", "2 + sin(3*s)", "--steps", "300", "--step-size", "0.25",
        "--width", "0.5", "--kappa-multiplier", "-1.5", "--tau-multiplier", "2",
        "--random-state", "12,3", "--integrator", "accurate", "--frame", "bishop", "--size",
        "320x200", "--screen", "800x600", "--dpi", "120,96", "--view", view, "--light-below",
        "--two-colour", "--fast-shading", "--outlines", "off", "--background", "black", "--keys",
        "fg", "--at", "1.5", "--output", "a.png"}},
      {forRenderer,
       {"--type", "random", "--tau", "s", "--seed", "7", "--frame", "bishop-closed", "--close",
        "4,3", "--size", "640x480", "--dpi", "96,96", "--background", "transparent", "--output",
        "a.gif", "--animate", "2", "--fps", "10", "--animation", "grow", "--stations", "s.csv",
        "--table", "t.csv", "--obj", "m.obj", "--svg", "v.svg", "--graphs", "g.png", "--repeat",
        "3", "--report=json"}},
      {forRenderer,
       {"--kappa", "s", "--tau", "1", "--size", "640x480", "--dpi", "96,96", "--report"}},
      {forWindow,
       {"--x", "cos(t)", "--y", "sin(t)", "--z", "t/4", "--t-range", "0,8", "--outlines", "on",
        "--grow-time", "4", "--show-graphs", "--show-frame", "--grow", "--tumble", "off"}},
      {forBoth, {"--steps", "40", "--view", "reset-640x480", "--view", view, "--at", "0.5"}},
  };
  for (const auto& c : cases) {
    OptionValues o;
    std::string problem;
    ASSERT_TRUE(readOptions(c.args, c.use, o, problem)) << problem;
    EXPECT_EQ(optionWords(writtenOptions(o), c.use), c.args) << c.args[0];
  }
}

}  // namespace
