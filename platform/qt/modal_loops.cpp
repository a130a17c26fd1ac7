// The user's modal loops in the Qt widgets: an open menu, a scroll bar's
// button held down.

#include "platform/qt/qt_layer.h"

namespace standin::qt {

bool menuOpen() {
  return false;
}

bool scrollBarHeld() {
  return false;
}

}  // namespace standin::qt
