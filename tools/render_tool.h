#pragma once

#include <cstdio>

// spirelle-render: draws one frame of a curve headless with the program's own
// code and writes it as a PNG, and/or the Ribbon's stations as CSV. Returns
// the exit status: 0 done, 1 an allocation or output failure, 2 bad options.
// Messages go to `err`.
int runRenderTool(int argc, char** argv, std::FILE* err);

// Reads and checks the options as runRenderTool does before anything else,
// and draws and writes nothing: 0 when they would be run, 2 (with the same
// message on `err`) when they would be refused.
int checkRenderOptions(int argc, char** argv, std::FILE* err);
