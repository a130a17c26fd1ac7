// spirelle-render --keys and --command: the program's own command handling,
// driven headless, as typing and choosing menu items in the window would.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/render_tool_run.h"

namespace {

using RenderInput = ToolFolder;

std::string printed(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A key and a menu item do what the option for the same change does.
TEST_F(RenderInput, KeysAndCommandsChangeWhatTheOptionsChange) {
  const struct {
    std::vector<std::string> input, options;
  } cases[] = {
      {{"--keys", "W"}, {"--width", printed(0.3 * 1.5)}},
      {{"--command", "127"}, {"--width", printed(0.3 * 1.5)}},
      {{"--keys", "3"}, {"--type", "vortex"}},
      {{"--command", "666"}, {"--two-colour"}},
      // A type's presets raise a rebuild that the first frame step already did:
      // a random ribbon is not drawn again by a command that changes no curve.
      {{"--type", "random", "--seed", "1", "--command", "666"},
       {"--type", "random", "--seed", "1", "--two-colour"}},
      {{"--keys", "u"}, {"--light-below"}},
      {{"--command", "121"}, {"--rotate", "0,0.5235987755,0"}},
      {{"--keys", "KT"}, {"--kappa-multiplier", "1.5", "--tau-multiplier", "1.5"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> a = c.input, b = c.options;
    a.insert(a.end(), {"--size", "120x90", "--output", path("a.png"), "--stations", path("a.csv")});
    b.insert(b.end(), {"--size", "120x90", "--output", path("b.png"), "--stations", path("b.csv")});
    ASSERT_EQ(runTool(a).status, 0) << c.input[1];
    ASSERT_EQ(runTool(b).status, 0) << c.options[0];
    EXPECT_EQ(slurp(path("a.csv")), slurp(path("b.csv"))) << c.input[1];
    EXPECT_EQ(slurp(path("a.png")), slurp(path("b.png"))) << c.input[1];
  }
}

// Each input is followed by a frame step, so a rebuild falls between two
// inputs: it undoes a pan made before it and keeps one made after it.
TEST_F(RenderInput, InputsApplyInOrderWithARebuildBetween) {
  auto picture = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--size", "120x90", "--output", path("p.png")});
    EXPECT_EQ(runTool(args).status, 0);
    return slurp(path("p.png"));
  };
  const std::string moreSteps = picture({"--keys", "N"});
  EXPECT_EQ(picture({"--keys", "*", "--keys", "N"}), moreSteps);
  EXPECT_NE(picture({"--keys", "N", "--command", "116", "--keys", "*"}),
            picture({"--keys", "N", "--command", "116"}));
  EXPECT_NE(picture({"--keys", "N*"}), moreSteps);
}

TEST_F(RenderInput, ShowParamsAndAboutPrintTheirText) {
  int status = 0;
  const std::string out = printedBy(
      "--command 2 --keys Wn --command 2 --command 134 --stations " + path("s.csv"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "Spirelle: Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa "
            "Multiplier =  1.000, Tau Multiplier =  1.000\n"
            "Spirelle: Number of Steps = 83, Width =  0.450, Step Size =  0.100, Kappa "
            "Multiplier =  1.000, Tau Multiplier =  1.000\n"
            "Spirelle: Spirelle 1.2: curves from their curvature and torsion, swept into a "
            "ribbon.\n");
}

TEST_F(RenderInput, CommandsThatCannotRunHeadlessOrDoNotExistAreRefused) {
  const struct {
    const char* id;
    const char* why;
  } cases[] = {{"101", "closes the window"},
               {"135", "help viewer"},
               {"108", "Custom... opens a dialog"},
               {"110", "not the number of a menu item"},
               {"two", "not the number of a menu item"},
               {"", "not the number of a menu item"}};
  for (const auto& c : cases) {
    const ToolRun r = runTool({"--command", c.id, "--output", path("never.png")});
    EXPECT_EQ(r.status, 2) << c.id;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("never.png")));
  }
}

}  // namespace
