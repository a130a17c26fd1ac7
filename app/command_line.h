#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

#include "app/options.h"

// The program's own command line: the options of the option table that a
// window takes (app/options.h: the curve, its type and parameters, the
// view, the light, the colours and the shading; each also written
// --name=value), for what the window opens on, and --help and --version.
// The browser build hands it the page's address as such a line.
using ProgramOptions = OptionValues;

// The arguments of a command line, split as Windows' C runtime splits them:
// blanks between arguments, double quotes around blanks, \" for a quote.
std::vector<std::string> splitCommandLine(const char* line);
// The reverse: one line that splits back into exactly `args`.
std::string joinCommandLine(const std::vector<std::string>& args);

// The options' names in messages: on a command line (--kappa) by default,
// the fields of the page's address (kappa) once the browser's entry said so.
void nameOptionsAsAddressFields();
OptionSpelling optionSpelling();

// Reads the options; false with `problem` set (e.g. "unknown option --x",
// "--kappa: at column 7: unknown name \"sine\"").
bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options,
                         std::string& problem);

// Installs the curve the options give as a window takes it
// (applyCurveOptions, app/apply_options.h): the type and its presets, the
// parameters, the generator, the user's formulas or samples (without
// --type a formula not given is the default curve's own, "1" for kappa and
// "sin(s)" for tau; with it, the type's own). Raises rebuildPending.
void applyProgramOptions(const ProgramOptions& options);

// What WinMain does with its command line once the main window exists: the
// curve it names is shown, its Types item marked (Custom... for the user's
// own); the view, the light, the colours and the shading are set as their
// menu items and keys set them (applyOptions, app/apply_options.h), the
// view after the curve's first build. A mistake is shown in a message box
// and the window keeps its default curve.
void useCommandLine(HWND window, const char* commandLine);
void useOptionsInWindow(HWND window, const ProgramOptions& options);

// What --help prints: the usage, one line for each option.
std::string programUsage();

// What WinMain does first: --help and --version are answered for the command
// line (writeForCommandLine) and true returned, before any window exists.
// Anything else, mistakes included, is left to useCommandLine.
bool answerCommandLine(const char* commandLine);
