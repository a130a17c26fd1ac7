#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// The program's own command line: --kappa FORMULA, --tau FORMULA and
// --curve FILE.csv (also written --kappa=FORMULA), for the curve the window
// opens on, and --help and --version. The browser build hands it the page's address as such a line.
struct ProgramOptions {
  bool hasKappa = false, hasTau = false, hasCurve = false;
  std::string kappa, tau, curve;
  bool help = false, version = false;  // --help (-h), --version
};

// The arguments of a command line, split as Windows' C runtime splits them:
// blanks between arguments, double quotes around blanks, \" for a quote.
std::vector<std::string> splitCommandLine(const char* line);
// The reverse: one line that splits back into exactly `args`.
std::string joinCommandLine(const std::vector<std::string>& args);

// Reads the options; false with `problem` set (e.g. "unknown option --x").
bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options,
                         std::string& problem);

// Installs the curve the options give: compiles the formulas (a formula not
// given is the default curve's own, "1" for kappa and "sin(s)" for tau) or
// reads the file. On a mistake nothing changes and `problem` says what was
// wrong, e.g. `--kappa: at column 7: unknown name "sine"`.
bool applyProgramOptions(const ProgramOptions& options, std::string& problem);

// What WinMain does with its command line once the main window exists: the
// curve it names is shown, marked Types > Custom...; a mistake is shown in a
// message box and the window keeps its default curve.
void useCommandLine(HWND window, const char* commandLine);

// What --help prints: the usage, one line for each option.
std::string programUsage();

// What WinMain does first: --help and --version are answered for the command
// line (writeForCommandLine) and true returned, before any window exists.
// Anything else, mistakes included, is left to useCommandLine.
bool answerCommandLine(const char* commandLine);
