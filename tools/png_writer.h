#pragma once

#include <string>
#include <vector>

// Writes rows of RGB bytes from the top as a PNG file; false on failure.
bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgb);
