#pragma once

// JPEG pictures (baseline, no chroma subsampling, quality 95: for slides,
// where a PNG would be large). The encoder wants the whole picture at once,
// so it is gathered from the rows first: 3 bytes a pixel.

#include "output/output_file.h"
#include "output/png_writer.h"

// Writes a width x height RGB picture (each 1 to 65535) into `file`. False
// when the size is not one JPEG holds, the memory for the picture is not
// there or the file failed; the file says why.
bool writeJpeg(OutputFile& file, int width, int height, const PictureRow& row);
