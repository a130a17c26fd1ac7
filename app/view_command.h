#pragma once

// File > Copy View as Command: the spirelle-render command line that draws
// the picture the window shows now, pixel for pixel. It, the program's own
// command below and the lesson's address (app/lesson_link.h) are each a
// rendering of one list: the window's state taken into OptionValues
// (shownOptions) and written by the option table's rows (writtenOptions,
// app/options.h).

#include <string>
#include <vector>

#include "platform/win32.h"

// generatorAtLastBuild, shadingMode and viewCommandPending, which the
// command reads, are fields of the window's record (state/program_state.h).
#include "state/program_state.h"

#include "app/options.h"

// What the window shows, as the options that give it: the curve (type or
// the user's formulas or samples, the five parameters, the generator for
// Random), the window (client size, screen, resolution), the view, the
// light, the colours and the shading, the lesson's point (its frame and
// the grown part as keys, s* as --at), --output spirelle-view.png, and the
// lesson view and tumbling as a window opens on them. The steps as below.
OptionValues shownOptions(HWND window, bool allSteps);
// Those options as the option table's rows write them (writtenOptions).
std::vector<WrittenOption> writtenView(HWND window, bool allSteps);

// The command's words: the renderer beside this program, then the curve
// (type or the user's formulas or samples, the five parameters, the
// generator for Random), the window (client size, screen, resolution), the
// view, the light, the colours and the shading, and --output
// spirelle-view.png. Of a curve that is not a finite number further on,
// the steps are those the window draws, up to its last defined station,
// which the renderer draws too; with `allSteps` they are the curve's own,
// as a window takes them (it says so and draws the same).
std::vector<std::string> viewCommandWords(HWND window, bool allSteps = false);
// The same joined into one line that this system's shell splits back into
// exactly those words, with nothing in them expanded. False, with `why`, when
// a word cannot be written so (on Windows, a file name with a "%", say).
bool viewCommand(HWND window, std::string& line, std::string& why);

// The spirelle command that opens a window on the same view: this program,
// then those of the words above that a window takes (app/options.h: the
// curve, the view, the light, the colours and the shading; not the
// renderer's size, screen, resolution and output), with all the steps.
std::vector<std::string> programViewCommandWords(HWND window);
bool programViewCommand(HWND window, std::string& line, std::string& why);

// Puts the command on the clipboard as text; false (and a message box) when
// the clipboard could not be had.
bool copyViewCommand(HWND window);
