#pragma once

// Pictures for slides and documents: the format a file's name asks for, and
// a frame written in it, with the background transparent where asked.

#include <cstdint>
#include <string>

#include "output/output_file.h"
#include "output/png_writer.h"

enum class PictureFormat { png, jpeg, gif, svg, refused };

// From the name's extension, in any case: .jpg and .jpeg JPEG, .gif GIF,
// .svg SVG; video and the other picture formats, which are not written,
// `refused` with `why` saying what is (never another format under their
// name); any other name PNG.
PictureFormat pictureFormatFor(const std::string& path, std::string& why);

// The colour a background meant to be transparent is drawn in: no shade of
// the colour ramps and not the outline's, so that every pixel of it is
// background.
constexpr std::uint32_t transparentKey = 0x010203;  // as 0x00RRGGBB

// Writes a width x height frame as a single picture of `format` (png, jpeg
// or gif); with `transparent`, as PNG with alpha, pixels of transparentKey
// fully transparent. False when the file failed; the file says why.
bool writeFrame(OutputFile& file, PictureFormat format, int width, int height,
                const PictureRow& row, bool transparent);
