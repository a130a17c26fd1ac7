// How stand-in windows reach the screen through Qt.

#include "platform/qt/internal.h"

namespace standin {

void clientSurfaceChanged(HWND, const RECT&) {}

void pumpPlatformEvents() {}

}  // namespace standin
