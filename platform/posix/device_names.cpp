// On POSIX systems "aux.csv" is a file like any other.

#include "platform/device_names.h"

bool isRefusedDeviceName(const std::string&, bool) {
  return false;
}
