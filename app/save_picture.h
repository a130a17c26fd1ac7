#pragma once

#include <cstdint>
#include <string>

#include "output/output_file.h"
#include "output/picture_files.h"
#include "platform/win32.h"

// File > Save Picture...: asks for a file name in the platform's own Save As
// dialog and writes the client area as a PNG picture, as JPEG when the name
// ends in .jpg or .jpeg, or as SVG polygons when it ends in .svg, with the
// writers spirelle-render uses. The dialog's file types also offer the
// picture at 1920 x 1080 and 3840 x 2160, and a PNG with a transparent
// background. A file that cannot be written is said in a message box;
// nothing of it is left.
void savePicture(HWND window);

// What the picture is beyond its name: a size other than the window's
// (0 x 0: the window's own), a transparent background.
struct PictureOptions {
  int width = 0, height = 0;
  bool transparent = false;
};

// The options of the Save As dialog's file type `index` (1 the first).
PictureOptions pictureOptionsOfType(unsigned index);

// Writes the picture to `path` as savePicture does once a name is chosen;
// false with `problem` saying why.
bool writePicture(HWND window, const std::string& path, std::string& problem);
bool writePicture(HWND window, const std::string& path, const PictureOptions& options,
                  std::string& problem);

// File > Save Graphs...: the kappa(s) and tau(s) graphs with the cursor at
// s* and the readout, as the Curvature and Torsion window draws them at its
// size (defaultGraphsWidth x defaultGraphsHeight while it is closed): a PNG
// picture, or an SVG drawing when the name ends in .svg.
void saveGraphs(HWND window);
constexpr int defaultGraphsWidth = 800, defaultGraphsHeight = 500;
// The graphs at width x height into `file` as `format` (PNG or SVG; JPEG is
// written too); false with `problem` saying why. spirelle-render's --graphs.
bool writeGraphs(HWND window, OutputFile& file, PictureFormat format, int width, int height,
                 std::string& problem);
bool writeGraphs(HWND window, const std::string& path, int width, int height,
                 std::string& problem);

// File > Save Animation...: asks for a .gif name and writes an animated GIF
// at the window's size, 25 frames a second: one tumbling turn from the view
// shown (8 seconds) or, chosen by the dialog's second file type, the curve
// growing from its first station to its last in 8 seconds. The frames are
// the window's, as it would show them at those times.
void saveAnimation(HWND window);

// The animation's frames: how many, and what frame k shows.
constexpr int animationFps = 25;
constexpr double animationSeconds = 8.0;  // one tumbling turn

// `seconds`: the animation's length; what Save Animation writes by default,
// as long in any case as its first frames (a growing curve still ends whole).
enum class AnimationKind { turn, grow };
bool writeAnimation(HWND window, const std::string& path, AnimationKind kind,
                    std::string& problem, double seconds = animationSeconds);
int animationFrameCount(double seconds, int fps);
// The most pixels an animation may have, all its frames together: minutes
// of work at the sizes of a screen. A larger one would run for hours and
// is refused before anything is drawn or written.
constexpr std::uint64_t animationPixelLimit = std::uint64_t(1) << 34;
// Empty when `frames` frames of width x height pixels are within the
// limit; else the refusal with the figures ("the animation would be ...").
std::string animationTooLarge(int width, int height, int frames);
// The stations frame k of `frames` shows of a growing ribbon of `steps`.
int grownStations(int k, int frames, int steps);

// File > Export Table...: asks for a .csv name and writes the curve at every
// drawn station (lesson.h's stationTable, as spirelle-render --table does).
void exportTable(HWND window);
bool writeTable(const std::string& path, std::string& problem);
// The table of the first `count` stations into a started file, row by row;
// false when the file failed.
class OutputFile;
bool writeStationTable(OutputFile& file, int count);
