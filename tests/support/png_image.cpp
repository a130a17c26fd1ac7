/*
 * Decodes picture files through stb_image, whose code is compiled into this unit, and packs the
 * bytes into 32-bit pixels. The still readers fix the channel count they request, so grey or
 * palette files arrive in the same byte layout. The GIF reader loads the file into memory first
 * and splits one decoded block into frames. A failed decode yields an empty result, and a decoded
 * buffer is freed here once its pixels are copied.
 */
#include "tests/support/png_image.h"

#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>

namespace testsupport {

standin::Image readPng(const std::string& path) {
  standin::Image image;
  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (!rgb) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = standin::rgbPixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  stbi_image_free(rgb);
  return image;
}

standin::Image readPngWithAlpha(const std::string& path) {
  standin::Image image;
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!rgba) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    // The cast keeps the alpha shift unsigned: 255 << 24 does not fit a signed 32-bit int.
    image.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
  }
  stbi_image_free(rgba);
  return image;
}

std::vector<standin::Image> readGifFrames(const std::string& path, std::vector<int>* delays) {
  std::vector<standin::Image> frames;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int* frameDelays = nullptr;
  int width = 0, height = 0, count = 0, channels = 0;
  unsigned char* rgba = stbi_load_gif_from_memory(
      reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &frameDelays,
      &width, &height, &count, &channels, 4);
  if (!rgba) return frames;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (int f = 0; f < count; ++f) {
    standin::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(n);
    // Frames lie end to end at four bytes a pixel: at 10 by 5, n is 50 and frame 2 starts at byte
    // 400.
    const unsigned char* p = rgba + 4 * n * static_cast<std::size_t>(f);
    for (std::size_t i = 0; i < n; ++i, p += 4)
      image.pixels[i] = standin::rgbPixel(p[0], p[1], p[2]);
    frames.push_back(std::move(image));
    // Appends to whatever the caller's vector already holds, with 0 where the decoder gave no
    // delay list.
    if (delays) delays->push_back(frameDelays ? frameDelays[f] : 0);
  }
  stbi_image_free(rgba);
  stbi_image_free(frameDelays);
  return frames;
}

}  // namespace testsupport
