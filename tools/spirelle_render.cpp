// spirelle-render: one frame of a Spirelle curve, drawn headless, as a PNG.

#include <cstdio>
#include <new>

#include "platform/console_text.h"
#include "tools/render_tool.h"

int main(int argc, char** argv) {
  try {
    return runRenderTool(argc, argv, stderr);
  } catch (const std::bad_alloc&) {
    // The outputs' temporary files are gone by now, with the objects that held them.
    static const char message[] =
        "spirelle-render: out of memory: a block the run needed could not be obtained\n";
    writeText(stderr, message, sizeof message - 1);
    return 1;
  }
}
