#include "platform/device_names.h"

namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The name without folders, its extension and the blanks and dots that
// Windows drops at its end.
std::string baseName(const std::string& path, bool& hasExtension) {
  const std::size_t slash = path.find_last_of("/\\:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find('.');
  hasExtension = false;
  if (dot != std::string::npos) {
    hasExtension = name.find_first_not_of(". ", dot) != std::string::npos;
    name.resize(dot);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) c = upper(c);
  return name;
}

}  // namespace

bool isWindowsDeviceName(const std::string& path) {
  // After \\?\ the name goes to the file system as it is, never to a
  // device: \\?\C:\data\con.png is a file called con.png.
  if (path.compare(0, 4, "\\\\?\\") == 0) return false;
  bool hasExtension = false;
  const std::string name = baseName(path, hasExtension);
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" ||
      name == "CONOUT$")
    return true;
  if (name.size() < 4 || (name.compare(0, 3, "COM") != 0 && name.compare(0, 3, "LPT") != 0))
    return false;
  const std::string digit = name.substr(3);
  // 0 to 9, or a superscript one, two or three (in UTF-8 and in the Windows
  // code page).
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
         digit == "\xC2\xB2" || digit == "\xC2\xB3" || digit == "\xB9" || digit == "\xB2" ||
         digit == "\xB3";
}
