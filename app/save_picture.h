#pragma once

#include <string>

#include "platform/win32.h"

// File > Save Picture...: asks for a file name in the platform's own Save As
// dialog and writes the client area as a PNG picture, or as SVG polygons
// when the name ends in .svg, with the writers spirelle-render uses. A file
// that cannot be written is said in a message box; nothing of it is left.
void savePicture(HWND window);

// Writes the client area to `path` as savePicture does once a name is
// chosen; false with `problem` saying why.
bool writePicture(HWND window, const std::string& path, std::string& problem);
