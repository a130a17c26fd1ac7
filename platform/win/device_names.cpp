/*
 * Refuses every Windows device name for reading, and for writing all but NUL and CON.
 */
#include "platform/device_names.h"

bool isRefusedDeviceName(const std::string& path, bool forWriting) {
  if (!isWindowsDeviceName(path)) return false;
  if (!forWriting) return true;
  // A colon also ends the prefix, so C:nul is compared as NUL.
  const std::size_t slash = path.find_last_of("/\\:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name != "NUL" && name != "CON";
}
