#pragma once

// Reads a PNG file into the stand-in's pixel layout, without any toolkit.

#include <string>
#include <vector>

#include "platform/testing.h"

namespace testsupport {

// The picture's pixels as 0xFFRRGGBB (any alpha dropped); a null image when
// the file cannot be read.
// (JPEG and GIF files are read the same way: the first frame.)
standin::Image readPng(const std::string& path);

// The picture's pixels as 0xAARRGGBB, alpha kept (255 where it has none).
standin::Image readPngWithAlpha(const std::string& path);

// Every frame of an animated GIF as it is shown, and each one's delay in
// milliseconds; empty when the file cannot be read.
std::vector<standin::Image> readGifFrames(const std::string& path,
                                          std::vector<int>* delays = nullptr);

}  // namespace testsupport
