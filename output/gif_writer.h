#pragma once

// Animated GIF pictures: frame after frame into one OutputFile, each frame
// with a colour table of its own that holds its colours exactly (a GIF frame
// holds at most 256). The frame's pixels are kept as palette indices while
// it is compressed, one byte a pixel; nothing else of the picture is kept.

#include <cstdint>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "output/png_writer.h"

class GifWriter {
 public:
  // Starts a picture of width x height pixels (each 1 to 65535) that loops
  // for ever. False when the size is not one a GIF can hold or the file
  // failed; the file says why.
  bool begin(OutputFile& file, int width, int height);

  // Adds the next frame, shown for `delay` hundredths of a second; `row`
  // gives its RGB rows as for writePng. False when the frame has more than
  // 256 colours (the file is refused, naming the frame) or the file failed.
  bool addFrame(const PictureRow& row, int delay);

  // Ends the picture. False when the file failed or no frame was added.
  bool end();

  int frames() const { return frames_; }

 private:
  OutputFile* file_ = nullptr;
  int width_ = 0, height_ = 0;
  int frames_ = 0;
  std::vector<unsigned char> indices_, rgb_;
};

// The hundredths of a second frame `k` of an animation at `fps` frames a
// second is shown, so that the frames' start times add up to k / fps
// rounded to the hundredth.
int gifFrameDelay(int k, int fps);
