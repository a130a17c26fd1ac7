/*
 * Gathers a picture's rows into one block of memory, then has stb_image_write encode it, its
 * output passing through a callback into the OutputFile. The size is checked before memory is
 * asked for, and each refusal is recorded in the file. The callback cannot report a failed write,
 * so the result is read from the file's state at the end.
 */
#include "output/jpeg_writer.h"

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// stb_image_write subsamples the chroma at 90 and below; staying above that keeps coloured edges
// sharp.
constexpr int quality = 95;

void toFile(void* context, void* data, int size) {
  auto* file = static_cast<OutputFile*>(context);
  if (size > 0) file->write(data, static_cast<std::size_t>(size));
}

// 715830025 as 715,830,025.
std::string grouped(long long n) {
  std::string digits = std::to_string(n);
  // Works from the right, so a comma put in never shifts the places still to come: nine digits get
  // one at 6, then at 3, and stop at 0.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

bool jpegHolds(int width, int height, std::string& why) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    why = "a JPEG picture is 1 to 65535 pixels each way, not " + std::to_string(width) + " x " +
          std::to_string(height);
    return false;
  }
  // The encoder finds a pixel's bytes by an int offset into the picture.
  const long long pixels = static_cast<long long>(width) * height;
  // 26755 x 26755 is 715,830,025 and refused, though each side alone is allowed.
  if (pixels > jpegMostPixels) {
    why = "a JPEG picture holds at most 715,827,882 pixels (26754 x 26754, for one), not " +
          std::to_string(width) + " x " + std::to_string(height) + " (" + grouped(pixels) +
          " pixels)";
    return false;
  }
  return true;
}

bool writeJpeg(OutputFile& file, int width, int height, const PictureRow& row) {
  std::string why;
  if (!jpegHolds(width, height, why)) {
    file.refuse("cannot write " + file.path() + ": " + why);
    return false;
  }
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
  std::vector<unsigned char> pixels;
  try {
    pixels.resize(rowBytes * static_cast<std::size_t>(height));
  } catch (...) {
    file.refuse("cannot write " + file.path() + ": not enough memory to gather a JPEG picture of " +
                std::to_string(width) + " x " + std::to_string(height) + " pixels");
    return false;
  }
  for (int y = 0; y < height; ++y) row(y, pixels.data() + rowBytes * static_cast<std::size_t>(y));
  // A failed write has already left its reason in the file; the encoder's refusal is added only
  // when there is none.
  if (!stbi_write_jpg_to_func(toFile, &file, width, height, 3, pixels.data(), quality) &&
      !file.failed())
    file.refuse("cannot write " + file.path() + ": the JPEG encoder refused the picture");
  return !file.failed();
}
