#pragma once

#include <cstdio>

// spirelle-render: draws one frame of a curve headless with the program's own
// code and writes it as a PNG, and/or the Ribbon's stations as CSV. Returns
// the exit status: 0 done, 1 an allocation or output failure, 2 bad options.
// Messages go to `err`.
int runRenderTool(int argc, char** argv, std::FILE* err);
