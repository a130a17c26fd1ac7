#pragma once

// JPEG pictures (baseline, no chroma subsampling, quality 95: for slides,
// where a PNG would be large). The encoder wants the whole picture at once,
// so it is gathered from the rows first: 3 bytes a pixel.

#include <string>

#include "output/output_file.h"
#include "output/png_writer.h"

// The most pixels a JPEG picture is written with: 3 bytes each, all of
// them reached by an int offset.
constexpr long long jpegMostPixels = 715827882;  // INT_MAX / 3

// Whether a width x height picture can be written as JPEG; if not, `why`
// says so, naming the limit.
bool jpegHolds(int width, int height, std::string& why);

// Writes a width x height RGB picture (each 1 to 65535, at most
// jpegMostPixels in all) into `file`. False
// when the size is not one JPEG holds, the memory for the picture is not
// there or the file failed; the file says why.
bool writeJpeg(OutputFile& file, int width, int height, const PictureRow& row);
