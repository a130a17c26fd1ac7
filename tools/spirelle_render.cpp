// spirelle-render: one frame of a Spirelle curve, drawn headless, as a PNG.

#include <cstdio>

#include "tools/render_tool.h"

int main(int argc, char** argv) {
  return runRenderTool(argc, argv, stderr);
}
