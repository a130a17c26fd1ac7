#pragma once

// The one option table: every option of spirelle-render, of the window
// program and of the page's address (whose fields are the same options
// without their dashes: ?type=helix&steps=300), each once, with its name,
// its value, its help text, which programs take it, how it is read into
// OptionValues and how it is written back from them. The usage texts are
// made from it, both spellings of a value (`--steps 300` and
// `--steps=300`) are read the same, and the options that contradict each
// other are checked once (checkOptions).
//
// The way round: a command line or an address is read into OptionValues
// (readOptions), which act on the program in one place (applyOptions,
// app/apply_options.h) for the window, the page and the renderer; what a
// window shows is taken back into OptionValues (shownOptions,
// app/view_command.h) and written by the rows (writtenOptions), and Copy
// View as Command, the program's own command and the lesson's address are
// renderings of that one list.
//
// Adding an option: one row in optionTable (app/options.cpp): its name, the
// name of its value in the help (null for a switch), which programs take
// it, its help lines, a reader that checks the value and sets its field of
// OptionValues, and where it comes in a written command with a writer
// that gives its values back from that field (null: never written); then
// its effect where the field is used (applyOptions for the curve, the
// look and the window's state; the renderer's outputs in
// tools/render_tool.cpp), and, if a window's view should carry it, the
// field taken from the window in shownOptions.

#include <cstdint>
#include <string>
#include <vector>

#include "app/close_the_curve.h"
#include "curve/curve_params.h"
#include "curve/curve_samples.h"
#include "curve/curve_state.h"
#include "curve/formula.h"
#include "curve/parametric_curve.h"
#include "output/picture_files.h"

// Who takes an option (bits).
enum OptionUse : unsigned {
  forRenderer = 1,  // spirelle-render
  forWindow = 2,    // spirelle and the page
  forBoth = forRenderer | forWindow,
};

// One change of the view, in the order given.
enum class ViewChange { rotate, pan, dolly, lens, state, fitted };
struct ViewStep {
  ViewChange kind;
  double a = 0, b = 0, c = 0;  // for state and fitted: the index into viewStates
};

// A typed character or a menu command (--keys, --command).
struct ProgramInput {
  bool typed;  // a character, else a menu command
  char character;
  unsigned command;  // a menu id; 0: s* to the station nearest `at`
  double at = 0.0;
};

// What the options set. A field that an option leaves alone keeps its
// value here, which is the program's own (the type's presets, the window's
// defaults).
struct OptionValues {
  // The curve.
  CurveType type = CurveType::Pseudobaseball;
  bool hasType = false;
  bool hasSteps = false, hasStepSize = false, hasWidth = false;
  int steps = 0;
  double stepSize = 0, width = 0;
  bool hasKappaMultiplier = false, hasTauMultiplier = false;
  double kappaMultiplier = 0, tauMultiplier = 0;
  bool hasKappa = false, hasTau = false, hasCurve = false;
  Formula kappa, tau;  // compiled when read
  CurveSamples samples;
  std::string curvePath;
  // A curve given as r(t): three formulas of t over a range of t.
  bool hasX = false, hasY = false, hasZ = false, hasTRange = false;
  Formula x, y, z;
  double tFrom = 0, tTo = 0;
  bool parametric() const { return hasX || hasY || hasZ || hasTRange; }
  ParametricCurve parametricCurve() const {
    ParametricCurve c;
    c.x = x;
    c.y = y;
    c.z = z;
    c.t0 = tFrom;
    c.t1 = tTo;
    return c;
  }
  bool hasIntegrator = false;
  Integrator integrator = Integrator::specified;
  bool hasFrame = false;
  RibbonFrame frame = RibbonFrame::frenet;
  // Close the curve after so many periods (app/close_the_curve.h).
  bool hasClose = false;
  ClosingRequest close;
  bool seeded = false;
  int seed = 0;
  bool hasRandomState = false;
  RandomGenerator randomState;
  // The view, the light, the colours and the shading.
  std::vector<ViewStep> view;
  std::vector<std::string> viewStates;  // the --view texts, by ViewStep::a
  bool lightBelow = false, twoColour = false, fastShading = false;
  // Seconds that View > Grow Along the Curve takes over the whole length.
  bool hasGrowTime = false;
  double growTime = 0;
  bool outlines = true, hasOutlines = false;
  bool darkBackground = false;
  // The lesson view at start: the graphs open, Show Frame, growing (s* from
  // --at, an input).
  bool showGraphs = false, showFrame = false, growAtStart = false;
  bool tumble = true;  // the window's tumbling at start
  // Pictures for slides.
  bool transparent = false;
  double animate = 0;  // seconds; 0: one frame
  int fps = 25;
  bool hasFps = false, grow = false;
  // The renderer's window and outputs.
  int windowWidth = 640, windowHeight = 480;
  bool hasScreen = false;
  int screenWidth = 0, screenHeight = 0;
  int dpiX = 96, dpiY = 96;
  std::string output, stations, obj, svg, table;
  // The kappa and tau graphs as the Curvature and Torsion window draws them.
  std::string graphs;
  PictureFormat graphsFormat = PictureFormat::png;
  int graphsWidth = 800, graphsHeight = 500;
  PictureFormat format = PictureFormat::png;  // of --output, by its name
  int repeat = 0;
  enum class Report { none, text, json } report = Report::none;
  std::vector<ProgramInput> inputs;
  // Answered before anything else, by either program.
  bool help = false, version = false;
};

// How a value is given.
enum class OptionValue {
  none,      // a switch: --two-colour
  required,  // --steps 300 or --steps=300
  optional,  // --report or --report=json (only after an equals sign)
};

// Where an option comes in a written command, in this order; options of
// one place in the table's order.
enum class WrittenAt {
  curve,       // the type, the formulas, the file, r(t)
  parameters,  // steps, step size, width, the multipliers
  generator,   // the random walk's generator
  stepping,    // the integrator and the frame
  window,      // the renderer's window: its size, the screen, the resolution
  view,        // the viewer
  look,        // the light, the colours, the shading, the background
  keys,        // characters typed
  point,       // the lesson's point s*
  output,      // the renderer's files and reports
  lesson,      // the lesson view at start
  tumbling,    // tumbling at start
  never,       // not written
};

// One value of an option as its row gives it back from OptionValues, which
// writtenOptions writes as text.
struct WrittenValue {
  enum class Kind {
    word,            // `word`: a name, on or off; "" for a switch
    text,            // `text`: a formula, a file name, a view
    number,          // x, in the digits that read back to it
    whole,           // a
    pair,            // a, `between`, b: 640x480, 96,96
    numbers,         // x,y
    numberAndWhole,  // x,a
    typed,           // the characters typed among `inputs`
  } kind = Kind::word;
  const char* word = "";
  const std::string* text = nullptr;
  double x = 0, y = 0;
  int a = 0, b = 0;
  char between = ',';
  const std::vector<ProgramInput>* inputs = nullptr;
};

struct OptionRow;
struct WrittenOption {
  const OptionRow* row;
  std::string value;  // empty for a switch
};

struct OptionRow {
  const char* name;       // "--steps"
  OptionValue value;      // how its value is given
  const char* valueName;  // the value in the help: "N"; null for a switch
  unsigned use;           // OptionUse bits
  const char* group;      // the usage's heading it comes under: "Curve"
  // Its help, lines joined by '\n'; the first line follows the name, the
  // others are indented under it. Null: not listed (a second spelling).
  const char* help;
  // Checks the value (empty for a switch or an optional value left out,
  // with `given` false) and sets its fields; false with `why` set, without
  // the option's name.
  bool (*read)(const std::string& value, bool given, OptionValues& values, std::string& why);
  bool endsReading;  // --help, --version: what follows is not looked at
  // Where it comes in a written command, and its n-th value as written
  // from OptionValues (a switch's as an empty word): false when the values
  // give no n-th. Null: never written.
  WrittenAt writtenAt;
  bool (*write)(const OptionValues& values, std::size_t n, WrittenValue& value);
};

const std::vector<OptionRow>& optionTable();

// "specified" or "accurate", as --integrator and the page's address write it.
const char* integratorOptionName(Integrator integrator);
bool readIntegratorName(const std::string& name, Integrator& integrator);
// The row of a name ("--steps", or an alias such as "-h"); null when none.
const OptionRow* findOption(const std::string& name);

// How the options were written, for the messages: on a command line
// (`--steps: ...`) or as the fields of the page's address (`steps: ...`).
enum class OptionSpelling { commandLine, address };
// An option's name as the user wrote it: "--steps" or "steps".
std::string optionLabel(const std::string& name, OptionSpelling spelling);

// Reads the arguments (no program name) for the programs of `use`; false
// with `problem` set, naming the option ("--steps: '0' is out of range:
// ..."). --help and --version end the reading. The contradictions are
// checked too (checkOptions).
bool readOptions(const std::vector<std::string>& args, unsigned use, OptionValues& values,
                 std::string& problem, OptionSpelling spelling = OptionSpelling::commandLine);
// The options together; false with `problem` set when they contradict
// (--curve with --kappa or --tau, r(t) with either, or r(t) with a part
// missing).
bool checkOptions(const OptionValues& values, std::string& problem,
                  OptionSpelling spelling = OptionSpelling::commandLine);

// The option lines of a usage text for the programs of `use`, by heading
// ("Curve:", then one line per option, its help aligned in a column). With
// `headings` false the lines come without headings, in the table's order.
std::string optionsUsage(unsigned use, bool headings = true);

class Viewer;
// Changes `viewer` by the options' view steps (--rotate, --pan, --dolly,
// --lens, --view), in the order given.
void applyViewSteps(const OptionValues& values, Viewer& viewer);

// The options `values` give, as the rows write them, in their written
// order (WrittenAt, then the table's).
std::vector<WrittenOption> writtenOptions(const OptionValues& values);
// Those of `written` whose rows the programs of `use` all take, as words
// after `first` (a program): "--steps", "300", "--light-below", ...
std::vector<std::string> optionWords(const std::vector<WrittenOption>& written, unsigned use,
                                     const std::string& first = std::string());

// The names of the options for the programs of `use`, in the table's order
// ("--type", "--steps", ...), aliases left out.
std::vector<std::string> optionNames(unsigned use);
