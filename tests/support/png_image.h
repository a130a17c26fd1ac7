#pragma once

// Reads a PNG file into the stand-in's pixel layout, without any toolkit.

#include <string>

#include "platform/testing.h"

namespace testsupport {

// The picture's pixels as 0xFFRRGGBB (any alpha dropped); a null image when
// the file cannot be read.
standin::Image readPng(const std::string& path);

}  // namespace testsupport
