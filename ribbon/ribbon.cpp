// buildRibbon: the build, and the message box a failed allocation shows.

#include "ribbon/ribbon.h"

#include "platform/memory.h"

namespace {

// The message box holds the caller until it is dismissed, and SendMessageA returns only after the
// window procedure has handled WM_DESTROY. The false is passed straight on by buildRibbon.
bool reportFailure(HWND window, const char* text) {
  MessageBoxA(window, text, "Memory Problems!", MB_ICONWARNING | MB_OK);
  SendMessageA(window, WM_DESTROY, 0, 0);
  return false;
}

}  // namespace

bool buildRibbon(HWND window, int steps, double stepSize, double width, CurveFunction kappa,
                 CurveFunction tau) {
  // Must come before makeRibbon, which calls the advice on each block before writing to it.
  setBlockAdvice(adviseLargeBlock);
  switch (makeRibbon(steps, stepSize, width, kappa, tau, memoryAllows)) {
    case RibbonFailure::ribbon:
      return reportFailure(window, "Failure in Ribbon Allocation!");
    case RibbonFailure::ladder:
      return reportFailure(window, "Failure in Ladder Allocation!");
    case RibbonFailure::none:
      break;
  }
  return true;
}
