/*
 * Saves pictures, animations, the graphs and the station table from the program's current state.
 * Each menu command asks for a file name, hands it to a write function and shows a warning when
 * that returns false. The picture, animation and graph writers settle the format from the name
 * before they open the file. Pixels reach the encoders through a function that yields one row at a
 * time, whether they were copied from the window's canvas or drawn anew. A shared last step
 * commits a whole file or discards a partial one, with the reason for a failure passed back in a
 * string.
 */
#include "app/save_picture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/build_ribbon.h"
#include "app/lesson.h"
#include "app/picture_canvas.h"
#include "app/program.h"
#include "app/program_context.h"
#include "output/gif_writer.h"
#include "output/output_file.h"
#include "output/picture_files.h"
#include "output/png_writer.h"
#include "output/ribbon_files.h"
#include "state/program_state.h"
#include "text/shown_text.h"

namespace {

const char defaultName[] = "spirelle.png";
const char defaultAnimationName[] = "spirelle.gif";

// The Save As dialog's file types, and what each asks of the picture.
struct PictureType {
  const char* name;
  const char* pattern;
  PictureOptions options;
};
// The dialog reports the chosen row by number, so a row's options are found by its place here.
// Empty options mean the window's own size and background.
constexpr PictureType pictureTypeRows[] = {
    {"PNG picture (*.png)", "*.png", {}},
    {"PNG picture, 1920 x 1080 (*.png)", "*.png", {1920, 1080, false}},
    {"PNG picture, 3840 x 2160 (*.png)", "*.png", {3840, 2160, false}},
    {"PNG picture, transparent background (*.png)", "*.png", {0, 0, true}},
    {"JPEG picture (*.jpg)", "*.jpg;*.jpeg", {}},
    {"JPEG picture, 1920 x 1080 (*.jpg)", "*.jpg;*.jpeg", {1920, 1080, false}},
    {"JPEG picture, 3840 x 2160 (*.jpg)", "*.jpg;*.jpeg", {3840, 2160, false}},
    {"SVG drawing (*.svg)", "*.svg", {}},
};
// The rows as the dialog takes them, made by the compiler: each name and
// pattern ended by \0, then \0.
constexpr std::size_t pictureTypesLength() {
  // The 1 is for the \0 that closes the list, and each text adds one for its own. A single row
  // "ab", "*.c" would need 1 + 3 + 4 = 8.
  std::size_t length = 1;
  for (const PictureType& type : pictureTypeRows)
    length += std::char_traits<char>::length(type.name) + 1 +
              std::char_traits<char>::length(type.pattern) + 1;
  return length;
}
// This must fill exactly the length counted above. It runs at compile time, where a write past the
// array's end stops the build.
constexpr std::array<char, pictureTypesLength()> pictureTypesFilter() {
  std::array<char, pictureTypesLength()> filter{};
  std::size_t at = 0;
  for (const PictureType& type : pictureTypeRows) {
    for (const char* c = type.name; *c; ++c) filter[at++] = *c;
    filter[at++] = '\0';
    for (const char* c = type.pattern; *c; ++c) filter[at++] = *c;
    filter[at++] = '\0';
  }
  filter[at] = '\0';
  return filter;
}
constexpr std::array<char, pictureTypesLength()> pictureTypes = pictureTypesFilter();
// And what each asks of the picture, also made by the compiler: the program
// keeps the table's texts only once, in the filter.
constexpr std::array<PictureOptions, std::size(pictureTypeRows)> pictureTypesOptions() {
  std::array<PictureOptions, std::size(pictureTypeRows)> options{};
  for (std::size_t i = 0; i < options.size(); ++i) options[i] = pictureTypeRows[i].options;
  return options;
}
constexpr std::array<PictureOptions, std::size(pictureTypeRows)> pictureTypeOptions =
    pictureTypesOptions();
// The literal's own closing \0 follows the written one, which gives the double \0 that ends a
// filter list.
const char tableTypes[] = "Table of the stations (*.csv)\0*.csv\0";
const char graphsTypes[] =
    "PNG picture (*.png)\0*.png\0"
    "SVG drawing (*.svg)\0*.svg\0";
const char defaultGraphsName[] = "spirelle-graphs.png";
// saveAnimation takes row 2 as the growing curve, so the order of these rows matters.
const char animationTypes[] =
    "Animated GIF, one tumbling turn (*.gif)\0*.gif\0"
    "Animated GIF, the curve growing (*.gif)\0*.gif\0";

// The platform's Save As dialog; false when cancelled. `type` is the file
// type chosen, 1 the first.
bool askFileName(HWND window, const char* title, const char* types, const char* start,
                 const char* extension, std::string& chosen, unsigned& type) {
  // The buffer carries the suggested name in and the chosen path out.
  char path[4096] = "";
  std::snprintf(path, sizeof path, "%s", start);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window;
  dialog.lpstrFilter = types;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof path;
  dialog.lpstrTitle = title;
  // The dialog itself asks before an existing file is replaced. OFN_NOCHANGEDIR keeps browsing
  // from moving the working directory, on which relative paths depend.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  dialog.lpstrDefExt = extension;
  if (!GetSaveFileNameA(&dialog)) return false;
  chosen = path;
  type = dialog.nFilterIndex;
  return true;
}

// `was` is the verb of the sentence, so that a plural such as "graphs" can take "were".
void sayNotSaved(HWND window, const char* what, const std::string& problem,
                 const char* was = "was") {
  const std::string text =
      std::string("The ") + what + " " + was + " not saved: " + shownText(problem);
  MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
}

// Rows of 0x00RRGGBB pixels as the picture writers read them.
PictureRow rowsOf(const std::vector<std::uint32_t>& pixels, int width) {
  // The function returned holds a reference to the vector, which must therefore outlive it. Each
  // pixel becomes three bytes, red first: 0x00112233 gives 0x11, 0x22, 0x33.
  return [&pixels, width](int y, unsigned char* rgb) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      *rgb++ = static_cast<unsigned char>(row[x] >> 16);
      *rgb++ = static_cast<unsigned char>(row[x] >> 8);
      *rgb++ = static_cast<unsigned char>(row[x]);
    }
  };
}

int clientWidth(HWND window) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  return client.right - client.left;
}

int clientHeight(HWND window) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  return client.bottom - client.top;
}

// What the window shows: the part of the Canvas's surface that the last
// frame copied to it, as rows of 0x00RRGGBB from the top. The surface has
// the screen's size; a client area beyond it shows nothing of it.
bool clientPixels(HWND window, int& width, int& height, std::vector<std::uint32_t>& pixels) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  width = std::min<int>(client.right - client.left, program().window.canvas->screenWidth);
  height = std::min<int>(client.bottom - client.top, program().window.canvas->screenHeight);
  // A minimised window has an empty client area and ends here.
  if (width <= 0 || height <= 0) return false;
  // Copied into a bitmap of its own first: GetDIBits reads a bitmap that no
  // device context holds.
  HBITMAP copy = CreateCompatibleBitmap(program().window.canvas->memoryDC, width, height);
  if (!copy) return false;
  HDC copyDC = CreateCompatibleDC(program().window.canvas->memoryDC);
  HGDIOBJ old = SelectObject(copyDC, copy);
  BitBlt(copyDC, 0, 0, width, height, program().window.canvas->memoryDC, 0, 0, SRCCOPY);
  SelectObject(copyDC, old);
  DeleteDC(copyDC);

  const bool read =
      readBitmapPixels(program().window.canvas->memoryDC, copy, width, height, pixels);
  DeleteObject(copy);
  return read;
}

// What the window shows, or the same view drawn anew at another size or on
// a transparent background.
bool writeRaster(HWND window, OutputFile& file, PictureFormat format,
                 const PictureOptions& options, std::string& problem) {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  if (options.width <= 0 && !options.transparent) {
    if (!clientPixels(window, width, height, pixels)) {
      problem = "the window's picture could not be read";
      return false;
    }
  } else {
    // A side that was not asked for is taken from the view: options {0, 0, true} with an 800 x 600
    // view give a transparent picture of 800 x 600.
    width = options.width > 0 ? options.width : program().view.viewer.windowWidth;
    height = options.height > 0 ? options.height : program().view.viewer.windowHeight;
    PictureCanvas picture(window, *program().window.canvas, width, height, options.transparent);
    if (!picture.ok() ||
        !picture.draw(program().view.viewer, drawnStations(definedStationCount()), pixels)) {
      problem = "there is not the memory for a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels";
      return false;
    }
  }
  return writeFrame(file, format, width, height, rowsOf(pixels, width), options.transparent);
}

// Puts a written file in place, or discards it when not all of it was
// written; a failure leaves its reason in `problem` (the writer's own, else
// the file's, else `otherwise`).
bool keepIfWhole(OutputFile& file, bool written, std::string& problem, const char* otherwise) {
  if (!written) {
    // The order goes from the most exact reason to the most general, and a reason already given is
    // kept.
    if (problem.empty()) problem = file.problem();
    if (problem.empty()) problem = otherwise;
    file.discard();
    return false;
  }
  // The commit is tried only after finish has succeeded, so a file that could not be completed is
  // not put in place.
  if (!file.finish() || !file.commit()) {
    problem = file.problem();
    return false;
  }
  return true;
}

}  // namespace

// The index counts from 1, as the dialog's does: 2 is the second row, PNG at 1920 x 1080. Zero or
// a number past the table gives the default options.
PictureOptions pictureOptionsOfType(unsigned index) {
  if (index < 1 || index > pictureTypeOptions.size()) return {};
  return pictureTypeOptions[index - 1];
}

// Halves round away from zero: 2.5 seconds at 25 frames a second are 62.5, so 63 frames. The
// result is held to 1 to 100000, so a length of zero still gives one frame.
int animationFrameCount(double seconds, int fps) {
  const long long frames = std::llround(seconds * fps);
  return frames < 1 ? 1 : frames > 100000 ? 100000 : static_cast<int>(frames);
}

// Returns an empty text when the animation fits, else the sentence to show. With a limit of 2^34
// pixels, 1920 x 1080 allows 8285 frames, and 8286 are refused.
std::string animationTooLarge(int width, int height, int frames) {
  // A size of zero or less counts as no pixels and passes this test; PictureCanvas refuses such a
  // size afterwards.
  const std::uint64_t area = static_cast<std::uint64_t>(width > 0 ? width : 0) *
                             static_cast<std::uint64_t>(height > 0 ? height : 0);
  const std::uint64_t count = static_cast<std::uint64_t>(frames > 0 ? frames : 0);
  // Dividing the limit instead of multiplying the area keeps the comparison from overflowing.
  // Rounding the quotient down does not change the answer, as the area is a whole number.
  if (count == 0 || area <= animationPixelLimit / count) return {};
  // The figure itself, where 64 bits hold it.
  const std::string pixels = area <= UINT64_MAX / count
                                 ? std::to_string(area * count)
                                 : "more than " + std::to_string(UINT64_MAX);
  return "the animation would be " + std::to_string(frames) + " frames of " +
         std::to_string(width) + " x " + std::to_string(height) + " pixels, " + pixels +
         " pixels in all, more than the " + std::to_string(animationPixelLimit) +
         " (2^34) an animation may have";
}

// Grows in even steps from 2 stations, the least that bound a panel, to all of them at the last
// frame. With 102 steps and 51 frames, k = 0 gives 2, k = 25 gives 52 and k = 50 gives 102. A
// single frame shows the whole curve.
int grownStations(int k, int frames, int steps) {
  if (frames <= 1 || steps <= 2) return steps;
  // Widened before the product, which can pass 32 bits: 100000 steps at frame 50000 come to about
  // 5 billion.
  const long long grown = 2 + static_cast<long long>(steps - 2) * k / (frames - 1);
  // The cap matters only for a k past the last frame.
  return grown > steps ? steps : static_cast<int>(grown);
}

bool writePicture(HWND window, const std::string& path, std::string& problem) {
  return writePicture(window, path, PictureOptions{}, problem);
}

bool writePicture(HWND window, const std::string& path, const PictureOptions& options,
                  std::string& problem) {
  if (!program().window.canvas || !program().window.canvas->bitmap || !program().built.ladder) {
    problem = "nothing has been drawn yet";
    return false;
  }
  const PictureFormat format = pictureFormatFor(path, problem);
  if (format == PictureFormat::refused) return false;
  // The name decides the format, not the file type picked in the dialog: a .jpg typed under the
  // transparent PNG row arrives here and is refused before the file is opened.
  if (options.transparent && format != PictureFormat::png && format != PictureFormat::svg) {
    problem = "only PNG and SVG pictures have a transparent background, not " + path;
    return false;
  }
  OutputFile file;
  if (!file.open(path)) {
    problem = file.problem();
    return false;
  }
  // The drawing counts panels where the raster path counts stations. 101 drawn stations bound 100
  // panels, hence the - 1.
  const bool written = format == PictureFormat::svg
                           ? writeSvg(file, *program().window.canvas, program().view.viewer,
                                      program().built.ladder->panels,
                                      std::min(program().built.ladder->length,
                                               drawnStations(definedStationCount()) - 1),
                                      !options.transparent, frameArrowsSvg(program().view.viewer))
                           : writeRaster(window, file, format, options, problem);
  return keepIfWhole(file, written, problem, "");
}

void savePicture(HWND window) {
  std::string path;
  unsigned type = 1;
  if (!askFileName(window, "Save Picture", pictureTypes.data(), defaultName, "png", path, type))
    return;  // cancelled
  std::string problem;
  if (!writePicture(window, path, pictureOptionsOfType(type), problem))
    sayNotSaved(window, "picture", problem);
}

bool writeAnimation(HWND window, const std::string& path, AnimationKind kind,
                    std::string& problem, double seconds) {
  if (!program().window.canvas || !program().window.canvas->bitmap || !program().built.ladder ||
      !program().built.ribbon) {
    problem = "nothing has been drawn yet";
    return false;
  }
  const PictureFormat format = pictureFormatFor(path, problem);
  if (format == PictureFormat::refused) return false;
  if (format != PictureFormat::gif) {
    problem = "an animation is written as an animated GIF: the name must end in .gif";
    return false;
  }
  // The same cut as in clientPixels: the client area, but no more of it than the canvas covers.
  const int width =
      std::min(clientWidth(window), static_cast<int>(program().window.canvas->screenWidth));
  const int height =
      std::min(clientHeight(window), static_cast<int>(program().window.canvas->screenHeight));
  // Checked before the file is opened or a frame drawn. When the size is fine this also empties
  // `problem`, so that keepIfWhole does not take an older text for this run's reason.
  problem = animationTooLarge(width, height, animationFrameCount(seconds, animationFps));
  if (!problem.empty()) return false;
  OutputFile file;
  if (!file.open(path)) {
    problem = file.problem();
    return false;
  }
  PictureCanvas picture(window, *program().window.canvas, width, height, false);
  GifWriter gif;
  // From here on `written` carries the state: once it is false, no further frame is added and the
  // file is not ended as a GIF.
  bool written = picture.ok() && gif.begin(file, width, height);
  // The frames the window shows at 1/25 s steps: the view turned as each
  // frame step turns it, from the view shown now.
  Viewer view = program().view.viewer;
  const int frames = animationFrameCount(seconds, animationFps);
  const double dt = 1.0 / animationFps;
  std::vector<std::uint32_t> pixels;
  for (int k = 0; written && k < frames; ++k) {
    int stations = drawnStations(definedStationCount());
    // A growing animation keeps the view still. In a turning one, frame 0 is the view as it stands
    // and frame k has turned by k steps, so when the frames make one whole turn the last stops a
    // step short and the loop does not show the first view twice. Only the copy of the view turns,
    // not the window's.
    if (kind == AnimationKind::grow)
      stations = grownStations(k, frames, definedStationCount());
    else if (k > 0)
      view.rotate(0.0, dt * tumbleRate, 0.0);
    // The growing ribbon carries the frame at its end.
    std::optional<FrameAtStation> riding;
    // Station numbers start at 0, so the last of the stations drawn is one less than their count:
    // 2 stations put the frame at station 1. The object lives until the end of this pass, and so
    // through the draw.
    if (kind == AnimationKind::grow) riding.emplace(stations - 1);
    if (!picture.draw(view, stations, pixels)) {
      problem = "the frames could not be drawn";
      written = false;
      break;
    }
    // The GIF writer is not given `problem`; a failure here is explained by the file's own reason
    // or by the closing words below.
    written = gif.addFrame(rowsOf(pixels, width), gifFrameDelay(k, animationFps));
  }
  written = written && gif.end();
  return keepIfWhole(file, written, problem, "the animation could not be drawn");
}

bool writeGraphs(HWND window, OutputFile& file, PictureFormat format, int width, int height,
                 std::string& problem) {
  if (stationCount() == 0) {
    problem = "nothing has been drawn yet";
    return false;
  }
  if (width < 1 || height < 1 || width > 32767 || height > 32767) {
    problem = "the graphs cannot be " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels";
    return false;
  }
  // Tested here as well because this overload takes the format from its caller and sees no file
  // name.
  if (format != PictureFormat::png && format != PictureFormat::svg &&
      format != PictureFormat::jpeg) {
    problem = "the graphs are written as PNG or SVG: the name must end in .png or .svg";
    return false;
  }
  HDC windowDC = GetDC(window);
  HDC dc = CreateCompatibleDC(windowDC);
  // Made to match the window's device context, not the new memory one: that still holds its
  // initial monochrome bitmap, and a match for it would have no colours.
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(windowDC, width, height) : nullptr;
  ReleaseDC(window, windowDC);
  bool written = false;
  // Without a dc the bitmap is null too, so this one test covers both failures.
  if (bitmap) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (format == PictureFormat::svg) {
      const std::string svg = curvatureGraphsSvg(dc, width, height);
      // Printed through "%s" so that a percent sign in the drawing is not read as a format.
      file.print("%s", svg.c_str());
      written = !file.failed();
      SelectObject(dc, old);
    } else {
      paintCurvatureGraphs(dc, width, height);
      // GetDIBits reads a bitmap that no device context holds.
      SelectObject(dc, old);
      std::vector<std::uint32_t> pixels;
      const bool read = readBitmapPixels(dc, bitmap, width, height, pixels);
      for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
      written = read && writeFrame(file, format, width, height, rowsOf(pixels, width), false);
    }
    // Both branches have taken the bitmap out of the dc by now; a bitmap still selected cannot be
    // deleted.
    DeleteObject(bitmap);
  }
  if (dc) DeleteDC(dc);
  if (!bitmap && problem.empty())
    problem = "there is not the memory for a picture of " + std::to_string(width) + " x " +
              std::to_string(height) + " pixels";
  return written;
}

bool writeGraphs(HWND window, const std::string& path, int width, int height,
                 std::string& problem) {
  const PictureFormat format = pictureFormatFor(path, problem);
  if (format == PictureFormat::refused) return false;
  // Refused before the file is opened, so a wrong ending does not touch the path.
  if (format != PictureFormat::png && format != PictureFormat::svg &&
      format != PictureFormat::jpeg) {
    problem = "the graphs are written as PNG or SVG: the name must end in .png or .svg";
    return false;
  }
  OutputFile file;
  if (!file.open(path)) {
    problem = file.problem();
    return false;
  }
  const bool written = writeGraphs(window, file, format, width, height, problem);
  return keepIfWhole(file, written, problem, "the graphs could not be drawn");
}

void saveGraphs(HWND window) {
  std::string path;
  unsigned type = 1;
  if (!askFileName(window, "Save Graphs", graphsTypes, defaultGraphsName, "png", path, type))
    return;  // cancelled
  // At the size the graphs' window shows them.
  int width = defaultGraphsWidth, height = defaultGraphsHeight;
  if (program().graphs.curvatureWindow) {
    RECT client{0, 0, 0, 0};
    GetClientRect(program().graphs.curvatureWindow, &client);
    // While the graphs' window is minimised its client area is empty, and the default size stands.
    if (client.right > 0 && client.bottom > 0) {
      width = client.right;
      height = client.bottom;
    }
  }
  std::string problem;
  if (!writeGraphs(window, path, width, height, problem)) sayNotSaved(window, "graphs", problem, "were");
}

void saveAnimation(HWND window) {
  std::string path;
  unsigned type = 1;
  if (!askFileName(window, "Save Animation", animationTypes, defaultAnimationName, "gif", path,
                   type))
    return;  // cancelled
  std::string problem;
  // Type 2 is the growing curve and any other the turn; the length is left at its default.
  if (!writeAnimation(window, path, type == 2 ? AnimationKind::grow : AnimationKind::turn,
                      problem))
    sayNotSaved(window, "animation", problem);
}

bool writeStationTable(OutputFile& file, int count) {
  bool written = file.print("%s", stationTableHeader);
  std::string row;
  // The table ends at `count`, at a failed write or at the first station that yields no row; the
  // last of these is not treated as a failure.
  for (int i = 0; written && i < count && stationTableRow(i, row); ++i)
    written = file.write(row.data(), row.size());
  return written && !file.failed();
}

bool writeTable(const std::string& path, std::string& problem) {
  // The table stops at whichever comes first, the last defined station or the last one the build
  // stored.
  const int count = std::min(definedStationCount(), stationCount());
  if (!program().built.ribbon || count <= 0) {
    problem = "nothing has been drawn yet";
    return false;
  }
  OutputFile file;
  if (!file.open(path)) {
    problem = file.problem();
    return false;
  }
  // The rows are written while the arguments are evaluated, so keepIfWhole sees the file with the
  // whole table already in it.
  return keepIfWhole(file, writeStationTable(file, count), problem,
                     "the table could not be written");
}

void exportTable(HWND window) {
  std::string path;
  unsigned type = 1;
  if (!askFileName(window, "Export Table", tableTypes, "spirelle-table.csv", "csv", path, type))
    return;  // cancelled
  std::string problem;
  if (!writeTable(path, problem)) sayNotSaved(window, "table", problem);
}
