#pragma once

// The few steps of spirelle-render that differ between the stand-in and real
// Windows: where allocation failures are heard, what screen size the surface
// takes, and how the drawn pixels are read back.

#include <string>
#include <vector>

#include "output/png_writer.h"
#include "platform/win32.h"

class Canvas;

// From now on a failure message box is not shown but kept: its title and
// text, joined, are what lastFailure() returns (empty while none came).
void catchFailureMessages();
const std::string& lastFailure();

// The screen size the Canvas's surface takes: on the stand-in the size that
// Canvas::create will read; on Windows, whose screen is the real one, the
// size fitSurfaceToScreen gives the surface afterwards.
void useScreenSize(int width, int height);

// Gives the Canvas's surface the size useScreenSize asked for, where
// Canvas::create could not. False when that surface cannot be had (the
// memory is not there with the reserve kept, or the system refuses a bitmap
// that large); the Canvas keeps the one it had.
bool fitSurfaceToScreen(Canvas& canvas);

// Frames being timed must really reach a window, as in the window program:
// each is drawn and copied to pixels a window holds. Real Windows shows the
// window (a hidden window's copy is clipped away to nothing); the stand-in
// gives its hidden window a surface again. False when the window has no
// pixels to copy to (memory).
bool showForTiming(HWND window);

// The window's client area after a frame, width x height, read a row at a
// time as RGB bytes (row 0 at the top) while the picture is written. False
// when the pixels cannot be read.
bool clientRows(HWND window, const Canvas& canvas, int width, int height, PictureRow& rows);
