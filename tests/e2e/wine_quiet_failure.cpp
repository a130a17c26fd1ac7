// spirelle-render reports an allocation failure on stderr and exits; the
// program's own code shows it in a message box. The tool must hear the box
// and answer it at once, on Windows as on the stand-in, or an unattended run
// would wait for a person. Prints what was heard; the answers must match the
// expected transcript on both platforms.

#include <cstdio>

#include "tools/headless_window.h"

int main() {
  catchFailureMessages();
  const int first = MessageBoxA(nullptr, "Failure in Ribbon Allocation!", "Memory Problems!",
                                MB_OK | MB_ICONWARNING);
  std::printf("answered %d, heard \"%s\"\n", first, lastFailure().c_str());
  catchFailureMessages();
  std::printf("after a new start, heard \"%s\"\n", lastFailure().c_str());
  const int second = MessageBoxA(nullptr, "Failure in Bitmap Allocation!", "Memory Problems!",
                                 MB_OK | MB_ICONWARNING);
  std::printf("answered %d, heard \"%s\"\n", second, lastFailure().c_str());
  return 0;
}
