#pragma once

// Typed characters and menu commands for spirelle-render, handled by the
// program's own command table exactly as in the window, each followed by
// what the next frame step does before it draws: a rebuild when one is
// pending. Nothing tumbles.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "render/canvas.h"

// ProgramInput, a --keys character or a --command menu id (read by the
// option table).
#include "app/options.h"

// The current program, a fresh one (the viewer, the light, the curve, the
// walks, Pseudobaseball marked, light on top, scroll bars centred), with
// tumbling off and nothing pending.
void startProgramInput();

// Runs the inputs in order on `window`, whose Canvas is `canvas`. Show
// Params and About write their text to `out` instead of a message box.
// False when a rebuild failed; the failure was reported as the program
// reports it.
bool runProgramInput(HWND window, Canvas& canvas, const std::vector<ProgramInput>& inputs,
                     std::FILE* out);
