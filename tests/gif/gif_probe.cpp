// Writes an animated GIF with the program's writer from raw frames, for a
// decoder that is not the program's to read back: gif_probe OUT.gif WIDTH
// HEIGHT FRAME.rgb... (each frame WIDTH x HEIGHT pixels of three bytes,
// rows top down). Frame k is shown for 5 + k hundredths of a second.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/gif_writer.h"
#include "output/output_file.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: gif_probe OUT.gif WIDTH HEIGHT FRAME.rgb...\n");
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  OutputFile file;
  GifWriter gif;
  if (!file.open(argv[1]) || !gif.begin(file, width, height)) {
    std::fprintf(stderr, "gif_probe: %s\n", file.problem().c_str());
    return 1;
  }
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
  for (int k = 4; k < argc; ++k) {
    std::ifstream in(argv[k], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != rowBytes * static_cast<std::size_t>(height)) {
      std::fprintf(stderr, "gif_probe: %s is not %d x %d pixels\n", argv[k], width, height);
      return 1;
    }
    const auto row = [&](int y, unsigned char* rgb) {
      bytes.copy(reinterpret_cast<char*>(rgb), rowBytes, rowBytes * static_cast<std::size_t>(y));
    };
    if (!gif.addFrame(row, 5 + (k - 4))) {
      std::fprintf(stderr, "gif_probe: %s\n", file.problem().c_str());
      return 1;
    }
  }
  if (!gif.end() || !file.finish() || !file.commit()) {
    std::fprintf(stderr, "gif_probe: %s\n", file.problem().c_str());
    return 1;
  }
  return 0;
}
