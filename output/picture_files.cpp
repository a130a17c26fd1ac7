/*
 * Chooses a picture format from a file name and sends a frame's rows to the encoder for that
 * format. The rows come from a callback, so no whole picture is held here; a transparent PNG needs
 * just one RGB row as a stopover, where the key colour is turned into alpha.
 */
#include "output/picture_files.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "output/gif_writer.h"
#include "output/jpeg_writer.h"

namespace {

std::string lowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "v1.2/plot" has no extension and so ends up
  // as PNG.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

}  // namespace

PictureFormat pictureFormatFor(const std::string& path, std::string& why) {
  const std::string e = lowerExtension(path);
  if (e == "jpg" || e == "jpeg") return PictureFormat::jpeg;
  if (e == "gif") return PictureFormat::gif;
  if (e == "svg") return PictureFormat::svg;
  static const char* const videos[] = {"mp4", "webm", "avi", "mov", "mkv", "m4v", "ogv"};
  static const char* const pictures[] = {"bmp", "tif", "tiff", "webp", "ico", "heic", "avif"};
  for (const char* v : videos)
    if (e == v) {
      why = "cannot write " + path + ": no video encoder is built in; an animation is written " +
            "as an animated GIF (.gif)";
      return PictureFormat::refused;
    }
  for (const char* p : pictures)
    if (e == p) {
      why = "cannot write " + path + ": ." + e + " is not written; the formats are PNG (.png), " +
            "JPEG (.jpg, .jpeg), GIF (.gif) and SVG (.svg)";
      return PictureFormat::refused;
    }
  return PictureFormat::png;
}

bool writeFrame(OutputFile& file, PictureFormat format, int width, int height,
                const PictureRow& row, bool transparent) {
  // `transparent` has no effect on JPEG and GIF. Whatever is neither of these is written as PNG,
  // so the caller must deal with `svg` and `refused` first.
  if (format == PictureFormat::jpeg) return writeJpeg(file, width, height, row);
  if (format == PictureFormat::gif) {
    GifWriter gif;
    return gif.begin(file, width, height) && gif.addFrame(row, 0) && gif.end();
  }
  if (!transparent) return writePng(file, width, height, row);
  // A negative width would turn into a huge size here; as 0 it gets through to the PNG writer,
  // which refuses it with a message.
  std::vector<unsigned char> rgb(3 * static_cast<std::size_t>(width > 0 ? width : 0));
  return writePngWithAlpha(file, width, height, [&](int y, unsigned char* rgba) {
    row(y, rgb.data());
    for (int x = 0; x < width; ++x, rgba += 4) {
      const unsigned char* p = rgb.data() + 3 * static_cast<std::size_t>(x);
      const std::uint32_t c = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
      const bool clear = c == transparentKey;
      // A key pixel (bytes 1, 2, 3) becomes 0, 0, 0, 0, so the key colour itself does not stay in
      // the file.
      rgba[0] = clear ? 0 : p[0];
      rgba[1] = clear ? 0 : p[1];
      rgba[2] = clear ? 0 : p[2];
      rgba[3] = clear ? 0 : 255;
    }
  });
}
