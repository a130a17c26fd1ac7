#pragma once

// PNG pictures of any size PNG allows, written a row at a time: the encoder
// keeps a few rows and deflate's 32 KiB window, never the whole picture.

#include <functional>

#include "output/output_file.h"

// Fills `rgb` (3 * width bytes: red, green, blue) with row `y`, 0 at the top.
using PictureRow = std::function<void(int y, unsigned char* rgb)>;

// Writes a width x height RGB picture (8 bits a channel) into `file`. False
// when the size is not positive or the file failed; the file says why.
bool writePng(OutputFile& file, int width, int height, const PictureRow& row);

// The same with an alpha channel: `row` fills 4 * width bytes (red, green,
// blue, alpha; alpha 0 is transparent, 255 opaque).
bool writePngWithAlpha(OutputFile& file, int width, int height, const PictureRow& row);
