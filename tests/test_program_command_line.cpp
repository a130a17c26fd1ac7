// The program's own command line: the curve the window opens on.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/lesson_link.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "platform/memory.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "test_program_support.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsAsWindowsDoesAndJoinsBackTheSame) {
  const struct {
    const char* line;
    Args args;
  } cases[] = {
      {"", {}},
      {"  --kappa 1\t--tau   s ", {"--kappa", "1", "--tau", "s"}},
      {"--kappa \"2 + sin(3*s)\"", {"--kappa", "2 + sin(3*s)"}},
      {"--kappa=\"2 + s\"", {"--kappa=2 + s"}},
      {"--curve C:\\data\\wire.csv", {"--curve", "C:\\data\\wire.csv"}},
      {"--curve \"C:\\my data\\\\\"", {"--curve", "C:\\my data\\"}},
      {"a\\\\\\\"b \"c\"\"d\" \"\"", {"a\\\"b", "c\"d", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(splitCommandLine(c.line), c.args);
    EXPECT_EQ(splitCommandLine(joinCommandLine(c.args).c_str()), c.args);
  }
  EXPECT_EQ(splitCommandLine(nullptr), Args{});
  const Args awkward = {"", " ", "\\", "\\\\\"", "a b\\", "\"", "tab\there", "new\nline"};
  EXPECT_EQ(splitCommandLine(joinCommandLine(awkward).c_str()), awkward);
}

TEST(CommandLine, ReadsTheOptionsOrSaysWhatIsWrong) {
  const std::string wire = testing::TempDir() + "spirelle-options-wire.csv";
  std::ofstream(wire) << "s,kappa,tau\n0,1,0\n";
  ProgramOptions o;
  std::string problem;
  ASSERT_TRUE(parseProgramOptions({"--kappa", "1", "--tau=s"}, o, problem)) << problem;
  EXPECT_TRUE(o.hasKappa && o.hasTau && !o.hasCurve);
  EXPECT_EQ(o.kappa.text(), "1");
  EXPECT_EQ(o.tau.text(), "s");

  const struct {
    Args args;
    const char* problem;
  } bad[] = {
      {{"--kappa"}, "--kappa: missing value"},
      {{"--speed", "2"}, "unknown option --speed (spirelle --help lists the options)"},
      {{"-k"}, "unknown option -k (spirelle --help lists the options)"},
      {{"wire.csv"}, "unexpected argument \"wire.csv\" (spirelle --help lists the options)"},
      // The renderer's own options are not the window's.
      {{"--output", "a.png"}, "unknown option --output (spirelle --help lists the options)"},
      {{"--steps", "0"}, "--steps: '0' is out of range: a whole number from 1 to 1000000 is wanted"},
      {{"--type", "spiral"}, "--type: unknown curve type 'spiral'"},
      {{"--help=x"}, "--help: takes no value"},
      {{"--curve", wire, "--tau", "1"},
       "--curve gives the curvature and the torsion both; leave out --tau"},
      {{"--background", "transparent"},
       "--background transparent: only pictures have a transparent background; the window's "
       "is white or black"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.problem);
    ProgramOptions kept = o;
    EXPECT_FALSE(parseProgramOptions(c.args, kept, problem));
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(kept.kappa.text(), "1");
  }
}

class ProgramCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    window = startProgram();
    ASSERT_NE(window, nullptr);
    standin::clearMessageBoxes();
  }
  void TearDown() override {
    resetProgram();
    resetCustomCurve();
  }
  HWND window = nullptr;
};

TEST_F(ProgramCommandLine, TheWindowOpensOnTheCurveGiven) {
  useCommandLine(window, "--kappa \"2 + sin(3*s)\"");
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_EQ(curveParams.kappa, formulaKappa);
  EXPECT_EQ(curveParams.tau, formulaTau);
  EXPECT_EQ(kappaFormula.text(), "2 + sin(3*s)");
  EXPECT_EQ(tauFormula.text(), "sin(s)");  // the default curve's torsion
  EXPECT_EQ(curveParams.steps, 125);
  EXPECT_TRUE(rebuildPending);
  EXPECT_EQ(markedTypeItem, IDM_TYPE_CUSTOM);
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));

  // A type chosen afterwards is that type, as ever.
  command(window, IDM_TYPE_HELIX);
  EXPECT_EQ(curveParams.kappa, helixKappa);
  EXPECT_EQ(markedTypeItem, IDM_TYPE_HELIX);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_HELIX));
}

TEST_F(ProgramCommandLine, ACurveFileIsReadAndNamed) {
  const std::string path = testing::TempDir() + "spirelle-wire.csv";
  std::ofstream(path) << "s,kappa,tau\n0,1,0\n10,2,1\n";
  useCommandLine(window, joinCommandLine({"--curve", path}).c_str());
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_EQ(curveParams.kappa, sampledKappa);
  EXPECT_EQ(curveSamples.kappaAt(5.0), 1.5);
  EXPECT_EQ(curveSampleName, "spirelle-wire.csv");
  EXPECT_EQ(markedTypeItem, IDM_TYPE_CUSTOM);
  std::remove(path.c_str());
}

TEST_F(ProgramCommandLine, AMistakeIsShownAndTheDefaultCurveStays) {
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"--kappa \"1 + 2*sine(s)\"", "--kappa: at column 7: unknown name \"sine\""},
      {"--kappa 1 --tau \"(s 2\"", "--tau: at column 4: \")\" expected"},
      {"--tau", "--tau: missing value"},
      {"--curve /nonexistent.csv",
       "--curve: cannot open /nonexistent.csv: No such file or directory"},
      {"--colour red", "unknown option --colour (spirelle --help lists the options)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    standin::clearMessageBoxes();
    useCommandLine(window, c.line);
    ASSERT_EQ(standin::messageBoxes().size(), 1u);
    const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(box.caption, "Spirelle");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(box.text,
              std::string(c.problem) + "\n\nSpirelle opens on its default curve instead.");
    EXPECT_EQ(curveParams.kappa, pseudobaseballKappa);
    EXPECT_EQ(curveParams.tau, pseudobaseballTau);
    EXPECT_EQ(markedTypeItem, IDM_TYPE_PSEUDOBASEBALL);
    EXPECT_TRUE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));
  }
}

TEST_F(ProgramCommandLine, NoOptionsIsTheDefaultCurve) {
  useCommandLine(window, "");
  useCommandLine(window, nullptr);
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_EQ(curveParams.kappa, pseudobaseballKappa);
  EXPECT_EQ(markedTypeItem, IDM_TYPE_PSEUDOBASEBALL);
}

}  // namespace

namespace {

// Samples that need more memory than the system could give are refused as
// the ribbon is, before they take it: a message box, the default curve.
TEST_F(ProgramCommandLine, SamplesBeyondTheMemoryLeftAreRefusedWithAMessage) {
  const std::string path = testing::TempDir() + "spirelle-many.csv";
  {
    std::ofstream out(path);
    out << "s,kappa,tau\n";
    for (int i = 0; i < 4000; ++i) out << i << ",1,0\n";
  }
  standin::setObtainableMemory(memoryReserve + 40000);
  useCommandLine(window, joinCommandLine({"--curve", path}).c_str());
  standin::setObtainableMemory(0);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "--curve: " + path +
                ", line 1026: not enough memory for more than 1024 samples (1 MiB more needed)"
                "\n\nSpirelle opens on its default curve instead.");
  EXPECT_EQ(curveParams.kappa, pseudobaseballKappa);
  EXPECT_EQ(markedTypeItem, IDM_TYPE_PSEUDOBASEBALL);
  std::remove(path.c_str());
}

}  // namespace

// The lesson's address carries each character as its UTF-8, as the page reads
// it back; a byte that is not UTF-8 as U+FFFD.
TEST(LessonLink, TheAddressCarriesTheCharactersAsTyped) {
  EXPECT_EQ(addressEncoded("2 + sin(s)"), "2%20%2B%20sin%28s%29");
  EXPECT_EQ(addressEncoded("2\u03BA+s \u00E9\U0001F600"),
            "2%CE%BA%2Bs%20%C3%A9%F0%9F%98%80");
  EXPECT_EQ(addressEncoded("s\xE9.csv"), "s%EF%BF%BD.csv");
}
