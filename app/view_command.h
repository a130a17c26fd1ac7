#pragma once

// File > Copy View as Command: the spirelle-render command line that draws
// the picture the window shows now, pixel for pixel.

#include <string>
#include <vector>

#include "platform/win32.h"

// The generator as it was just before the current ribbon was built: what a
// Random ribbon needs to be built again the same.
struct RandomGenerator;
extern RandomGenerator generatorAtLastBuild;

// The shading the Canvas has now: 0 fast, 1 pretty.
extern std::uint8_t shadingMode;

// The command's words: the renderer beside this program, then the curve
// (type or the user's formulas or samples, the five parameters, the
// generator for Random), the window (client size, screen, resolution), the
// view, the light, the colours and the shading, and --output
// spirelle-view.png.
std::vector<std::string> viewCommandWords(HWND window);
// The same joined into one line that this system's shell splits back into
// exactly those words, with nothing in them expanded. False, with `why`, when
// a word cannot be written so (on Windows, a file name with a "%", say).
bool viewCommand(HWND window, std::string& line, std::string& why);

// Raised by File > Copy View as Command: the frame step copies the command
// once the frame it describes is drawn.
extern bool viewCommandPending;

// The three values above back to their values at start-up.
void resetViewCommandState();

// Puts the command on the clipboard as text; false (and a message box) when
// the clipboard could not be had.
bool copyViewCommand(HWND window);
