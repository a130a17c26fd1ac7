#pragma once

// File names between the program's UTF-8 text and std::filesystem. A path
// made from a plain std::string is read in the C library's narrow encoding,
// which on Windows is not the program's UTF-8 (κ.csv would become Îº.csv);
// from char8_t it is UTF-8 everywhere.

#include <filesystem>
#include <string>

// False when the name cannot be a path here (bytes that are not UTF-8, on
// Windows): the caller then works with the name as it is.
inline bool utf8Path(const std::string& text, std::filesystem::path& path) noexcept {
  try {
    path = std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
    return true;
  } catch (...) {
    return false;
  }
}

inline bool utf8Text(const std::filesystem::path& path, std::string& text) noexcept {
  try {
    const std::u8string name = path.u8string();
    text.assign(reinterpret_cast<const char*>(name.data()), name.size());
    return true;
  } catch (...) {
    return false;
  }
}
