// The program's own command line: the curve the window opens on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/lesson_link.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/custom_curve.h"
#include "platform/memory.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "test_program_support.h"
#include "view/viewer_state.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsAsWindowsDoesAndJoinsBackTheSame) {
  // Backslashes stand for themselves unless a quote follows them; then each pair gives one, and an
  // odd one left over makes the quote literal. So a\\\"b is read as a\"b, and a quoted path that
  // is to end in one backslash is written with two. Inside quotes, a doubled quote gives one
  // quote, and an empty pair of quotes is an argument of its own.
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
    // Joining need not give back the same line, since spacing and quoting may differ; what must
    // survive is the list of arguments.
    EXPECT_EQ(splitCommandLine(joinCommandLine(c.args).c_str()), c.args);
  }
  EXPECT_EQ(splitCommandLine(nullptr), Args{});
  // Each of these would be lost or changed if joined with bare spaces. An empty argument would
  // vanish, a space, tab or newline could split one, and the backslash ending "a b\" would swallow
  // the closing quote if it were not doubled.
  const Args awkward = {"", " ", "\\", "\\\\\"", "a b\\", "\"", "tab\there", "new\nline"};
  EXPECT_EQ(splitCommandLine(joinCommandLine(awkward).c_str()), awkward);
}

TEST(CommandLine, ReadsTheOptionsOrSaysWhatIsWrong) {
  const std::string wire = testing::TempDir() + "spirelle-options-wire.csv";
  // The stream is a temporary, closed at the end of this statement, so the rows are on disk before
  // the options are parsed. The file exists so that the --curve case below can be refused for its
  // clash with --tau and not for a missing file.
  std::ofstream(wire) << "s,kappa,tau\n0,1,0\n";
  ProgramOptions o;
  std::string problem;
  // The two spellings of an option are mixed on purpose: the value as the next argument, and the
  // value after an equals sign.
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
    // Each mistake is parsed into a copy of good options. The copy must still hold the curvature
    // "1" afterwards, so a refused command line leaves what it was given in place.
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
    // A command line may leave formulas or samples behind, so the custom curve is reset along with
    // the program before the next test.
    resetCustomCurve();
  }
  HWND window = nullptr;
};

TEST_F(ProgramCommandLine, TheWindowOpensOnTheCurveGiven) {
  useCommandLine(window, "--kappa \"2 + sin(3*s)\"");
  EXPECT_TRUE(standin::messageBoxes().empty());
  // One formula is enough to make both functions formulas: the torsion that was not given is
  // filled in with the default curve's, as text, so the two can be evaluated and shown in the same
  // way.
  EXPECT_EQ(program().curve.curveParams.kappa, formulaKappa);
  EXPECT_EQ(program().curve.curveParams.tau, formulaTau);
  EXPECT_EQ(program().curve.kappaFormula.text(), "2 + sin(3*s)");
  EXPECT_EQ(program().curve.tauFormula.text(), "sin(s)");  // the default curve's torsion
  EXPECT_EQ(program().curve.curveParams.steps, 125);
  EXPECT_TRUE(program().frame.rebuildPending);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_CUSTOM);
  EXPECT_FALSE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));

  // A type chosen afterwards is that type, as ever.
  command(window, IDM_TYPE_HELIX);
  EXPECT_EQ(program().curve.curveParams.kappa, helixKappa);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_HELIX);
  EXPECT_TRUE(isChecked(window, IDM_TYPE_HELIX));
}

TEST_F(ProgramCommandLine, ACurveFileIsReadAndNamed) {
  const std::string path = testing::TempDir() + "spirelle-wire.csv";
  std::ofstream(path) << "s,kappa,tau\n0,1,0\n10,2,1\n";
  useCommandLine(window, joinCommandLine({"--curve", path}).c_str());
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_EQ(program().curve.curveParams.kappa, sampledKappa);
  // The samples are joined by straight lines: halfway between curvature 1 at s = 0 and 2 at s = 10
  // it is 1.5.
  EXPECT_EQ(program().curve.curveSamples.kappaAt(5.0), 1.5);
  EXPECT_EQ(program().curve.curveSampleName, "spirelle-wire.csv");
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_CUSTOM);
  std::remove(path.c_str());
}

TEST_F(ProgramCommandLine, AMistakeIsShownAndTheDefaultCurveStays) {
  // Columns count from 1 within the formula and not within the command line: in "1 + 2*sine(s)"
  // the name starts at column 7, and in "(s 2" the 2 stands at column 4, where the bracket should
  // have closed.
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
    // Cleared on every round, so that exactly one box per mistake can be asked for.
    standin::clearMessageBoxes();
    useCommandLine(window, c.line);
    ASSERT_EQ(standin::messageBoxes().size(), 1u);
    const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(box.caption, "Spirelle");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(box.text,
              std::string(c.problem) + "\n\nSpirelle opens on its default curve instead.");
    // Both functions are checked because of the second case: its curvature is good and its torsion
    // is not, and the good half must not be taken over alone.
    EXPECT_EQ(program().curve.curveParams.kappa, pseudobaseballKappa);
    EXPECT_EQ(program().curve.curveParams.tau, pseudobaseballTau);
    EXPECT_EQ(markedTypeItem(), IDM_TYPE_PSEUDOBASEBALL);
    EXPECT_TRUE(isChecked(window, IDM_TYPE_PSEUDOBASEBALL));
  }
}

TEST_F(ProgramCommandLine, NoOptionsIsTheDefaultCurve) {
  useCommandLine(window, "");
  useCommandLine(window, nullptr);
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_EQ(program().curve.curveParams.kappa, pseudobaseballKappa);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_PSEUDOBASEBALL);
}

}  // namespace

namespace {

// Samples that need more memory than the system could give are refused as
// the ribbon is, before they take it: a message box, the default curve.
TEST_F(ProgramCommandLine, SamplesBeyondTheMemoryLeftAreRefusedWithAMessage) {
  const std::string path = testing::TempDir() + "spirelle-many.csv";
  {
    // The inner block closes the stream, so the rows are all written out before the window opens
    // the file.
    std::ofstream out(path);
    out << "s,kappa,tau\n";
    for (int i = 0; i < 4000; ++i) out << i << ",1,0\n";
  }
  standin::setObtainableMemory(memoryReserve + 40000);
  useCommandLine(window, joinCommandLine({"--curve", path}).c_str());
  // Set back before the checks, because a failing ASSERT leaves the test at once and would carry
  // the limit into later tests.
  standin::setObtainableMemory(0);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "--curve: " + path +
                ", line 1026: not enough memory for more than 1024 samples (1 MiB more needed)"
                "\n\nSpirelle opens on its default curve instead.");
  EXPECT_EQ(program().curve.curveParams.kappa, pseudobaseballKappa);
  EXPECT_EQ(markedTypeItem(), IDM_TYPE_PSEUDOBASEBALL);
  std::remove(path.c_str());
}

}  // namespace

// The lesson's address carries each character as its UTF-8, as the page reads
// it back; a byte that is not UTF-8 as U+FFFD.
TEST(LessonLink, TheAddressCarriesTheCharactersAsTyped) {
  EXPECT_EQ(addressEncoded("2 + sin(s)"), "2%20%2B%20sin%28s%29");
  EXPECT_EQ(addressEncoded("2\u03BA+s \u00E9\U0001F600"),
            "2%CE%BA%2Bs%20%C3%A9%F0%9F%98%80");
  // The byte E9 opens a three-byte UTF-8 sequence, and the full stop after it cannot continue one.
  // The byte alone is therefore replaced by U+FFFD, which is EF BF BD in UTF-8, and the rest of
  // the name is kept.
  EXPECT_EQ(addressEncoded("s\xE9.csv"), "s%EF%BF%BD.csv");
}

namespace {

// The page's reading of its address, as its help says: fields between "&",
// each name=value (or a name alone, a switch), every %XX the byte it
// stands for and "+" a plus; each becomes --name=value of the window's
// command line.
std::vector<std::string> addressArguments(const std::string& query) {
  const auto decoded = [](const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A percent sign counts as an escape only with two hex digits behind it; otherwise it is
      // copied as it stands. The casts matter because isxdigit is undefined for negative values,
      // which a plain char may hold for bytes above 7F.
      if (text[i] == '%' && i + 2 < text.size() &&
          std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  };
  std::vector<std::string> args;
  std::size_t at = query.rfind('?', 0) == 0 ? 1 : 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string field = query.substr(at, end - at);
    // Moved on before the empty field is skipped, or the loop would stay on it. For "a=1&b" the
    // fields start at 0 and 4; after "b" the position becomes 6, past the length 5, and the loop
    // ends.
    at = end + 1;
    if (field.empty()) continue;
    // The text is split at the raw "&" and "=" first and decoded afterwards, so an escaped "&" or
    // "=" inside a value, such as a file name, stays part of that value. Later equals signs belong
    // to the value too.
    const std::size_t equals = field.find('=');
    if (equals == std::string::npos)
      args.push_back("--" + decoded(field));
    else
      args.push_back("--" + decoded(field.substr(0, equals)) + "=" +
                     decoded(field.substr(equals + 1)));
  }
  return args;
}

// What the window shows and would draw next, as far as the link is to
// carry it.
struct Shown {
  std::string type, kappa, tau, view;
  int steps = 0;
  double stepSize = 0, width = 0, kappaMultiplier = 0, tauMultiplier = 0;
  int generator = 0, integrator = 0, frame = 0;
  bool lightBelow = false, twoColour = false, outlines = false, tumbles = false;
  int shading = 0;
  std::string query;
  standin::Image picture;
};

Shown shownNow(HWND window) {
  Shown s;
  const CurveParams& p = program().curve.curveParams;
  s.type = std::to_string(markedTypeItem());
  s.kappa = p.kappa == formulaKappa ? program().curve.kappaFormula.text() : "";
  s.tau = p.tau == formulaTau ? program().curve.tauFormula.text() : "";
  if (p.kappa == sampledKappa) s.kappa = program().curve.curveSamplePath;
  s.steps = p.steps;
  s.stepSize = p.stepSize;
  s.width = p.width;
  s.kappaMultiplier = p.kappaMultiplier;
  s.tauMultiplier = p.tauMultiplier;
  // Packs the generator into one number for comparing, the state above the low 16 bits and the
  // counter in them: state 1946 with counter 3 gives 127533059. It is the generator noted at the
  // last build, since building a Random ribbon moves the current one on.
  s.generator = program().window.generatorAtLastBuild.state << 16 |
                program().window.generatorAtLastBuild.counter;
  s.integrator = static_cast<int>(program().curve.integrator);
  s.frame = static_cast<int>(program().curve.frame);
  s.view = viewerStateText(program().view.viewer);
  s.lightBelow = program().view.light.y < 0;
  s.twoColour = program().window.canvas->twoColour;
  s.outlines = program().window.canvas->outlines;
  s.shading = program().window.shadingMode;
  s.tumbles = program().frame.tumbling;
  s.query = lessonQuery(window);
  // Takes what is on the window now, so a caller draws first; drawStill does that.
  s.picture = standin::clientImage(window);
  return s;
}

// A frame drawn without the tumbling's turn, which would differ from one
// window to the other.
void drawStill(HWND window) {
  const bool tumbles = program().frame.tumbling;
  program().frame.tumbling = false;
  // Asks for a frame even when nothing has changed, so the picture compared is drawn without a
  // turn. The tumbling flag is put back after the step, because the link has to report the real
  // one.
  program().frame.redrawPending = true;
  frameStep(window);
  program().frame.tumbling = tumbles;
}

// Each field the link carries, set as the user sets it: the link written,
// read back by a new window as the page reads its address, gives the same
// curve, view, marks and picture, and the same link again. Only the
// window's own options are in it (the renderer's size, screen, resolution
// and output are not), and tumble=off only while the tumbling is stopped.
TEST(LessonLink, EachFieldComesBackAsItself) {
  // The name holds characters with a meaning in an address (space, plus, ampersand, equals, hash,
  // percent) and one outside ASCII, so it comes back whole only if each is escaped.
  const std::string samples = testing::TempDir() + "spirelle wire+1 \u00E9&k=2#%20.csv";
  std::ofstream(samples) << "s,kappa,tau\n0,1,0\n4,2,1\n8,1,0.5\n";
  const struct {
    const char* name;
    const char* line;  // the window's command line, or null
    std::vector<UINT> commands;
    const char* keys;
  } cases[] = {
      {"nothing changed", nullptr, {}, ""},
      {"a type", nullptr, {IDM_TYPE_HELIX}, ""},
      {"a gallery type", nullptr, {}, "9"},
      {"formulas", "--kappa \"2 + sin(3*s)\" --tau \"s/4 - 1e-3\"", {}, ""},
      {"formulas with characters to escape",
       "--kappa \"(1 + s/10)*2 - 1e-3*s*s\" --tau \"0.5+0*s\"",
       {},
       ""},
      {"samples", nullptr, {}, ""},
      {"steps", nullptr, {}, "NNn"},
      {"width and step size", nullptr, {}, "WWs"},
      {"multipliers", nullptr, {}, "Kkkt"},
      {"the Random type and its generator", nullptr, {IDM_TYPE_RANDOM}, "N"},
      {"the view", nullptr, {IDM_WIDE_ANGLE, IDM_X_ROTATE, IDM_Y_ROTATE}, "++*L"},
      {"the light below", nullptr, {}, "u"},
      {"two colours", nullptr, {IDM_TWO_COLOR}, ""},
      {"fast shading", nullptr, {}, "o"},
      {"outlines off", nullptr, {IDM_OUTLINES}, ""},
      {"the accurate integrator", nullptr, {}, "a"},
      {"the rotation-minimising ribbon", nullptr, {IDM_BISHOP_RIBBON}, ""},
      {"the ribbon closed", nullptr, {IDM_CLOSE_RIBBON}, "e"},
      {"tumbling stopped", nullptr, {IDM_TUMBLE}, ""},
      {"tumbling stopped and started again", nullptr, {IDM_TUMBLE, IDM_TUMBLE}, ""},
      {"all at once",
       "--kappa \"1 + s/10\"",
       {IDM_TWO_COLOR, IDM_OUTLINES, IDM_TUMBLE},
       "NWKtuoa+L"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = startProgram();
    ASSERT_NE(window, nullptr);
    standin::clearMessageBoxes();
    if (std::string(c.name) == "samples")
      useCommandLine(window, joinCommandLine({"--curve", samples}).c_str());
    else if (c.line)
      useCommandLine(window, c.line);
    drawStill(window);
    for (UINT id : c.commands) command(window, id);
    // Keys act in order and truncate as they go: "NNn" takes 125 steps to 187, then 280, then back
    // down to 186, and the link must carry that last number.
    for (const char* k = c.keys; *k; ++k) typeKey(window, *k);
    drawStill(window);
    const Shown written = shownNow(window);
    ASSERT_TRUE(standin::messageBoxes().empty()) << standin::messageBoxes()[0].text;
    // The first window is gone before the second one starts, so what the two have in common can
    // have come only through the query and the samples file.
    resetProgram();
    resetCustomCurve();

    const std::vector<std::string> args = addressArguments(written.query);
    for (const std::string& a : args)
      for (const char* renderers : {"--size", "--screen", "--dpi", "--output"})
        EXPECT_NE(a.rfind(std::string(renderers) + "=", 0), 0u) << written.query;
    const bool tumbleField = std::find(args.begin(), args.end(), "--tumble=off") != args.end();
    EXPECT_EQ(tumbleField, !written.tumbles) << written.query;

    window = startProgram();
    ASSERT_NE(window, nullptr);
    standin::clearMessageBoxes();
    useCommandLine(window, joinCommandLine(args).c_str());
    drawStill(window);
    EXPECT_TRUE(standin::messageBoxes().empty()) << written.query << "\n"
                                                 << standin::messageBoxes()[0].text;
    const Shown read = shownNow(window);
    EXPECT_EQ(read.type, written.type);
    EXPECT_EQ(read.kappa, written.kappa);
    EXPECT_EQ(read.tau, written.tau);
    EXPECT_EQ(read.steps, written.steps);
    EXPECT_EQ(read.stepSize, written.stepSize);
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.kappaMultiplier, written.kappaMultiplier);
    EXPECT_EQ(read.tauMultiplier, written.tauMultiplier);
    // The generator travels with the Random type; any other curve's window
    // seeds it from the time of day, as every window does.
    if (written.query.find("random-state=") != std::string::npos)
      EXPECT_EQ(read.generator, written.generator);
    else
      EXPECT_EQ(std::string(c.name).find("Random"), std::string::npos);
    EXPECT_EQ(read.integrator, written.integrator);
    EXPECT_EQ(read.frame, written.frame);
    EXPECT_EQ(read.view, written.view);
    EXPECT_EQ(read.lightBelow, written.lightBelow);
    EXPECT_EQ(read.twoColour, written.twoColour);
    EXPECT_EQ(read.outlines, written.outlines);
    EXPECT_EQ(read.shading, written.shading);
    EXPECT_EQ(read.tumbles, written.tumbles);
    // Writing the link again from the window that read it must give the same text, which also
    // catches a value rounded on the way.
    EXPECT_EQ(read.query, written.query);
    EXPECT_TRUE(read.picture == written.picture);
    resetProgram();
    resetCustomCurve();
  }
  std::remove(samples.c_str());
}

}  // namespace
