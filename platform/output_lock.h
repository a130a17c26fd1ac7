#pragma once

// Held while a run puts its finished files in place. Two runs that write
// into the same folders at once take turns there, so that the files one run
// puts in place are always its own set, never one of each. The lock is
// advisory: it keeps Spirelle's runs apart, not other programs.

#include <string>
#include <vector>

class OutputLock {
 public:
  // Locks the folders of `targets` (each once, in one order for every run),
  // waiting for another run that holds them. A folder that cannot be locked
  // is passed over: the replacement there reports its own failure.
  explicit OutputLock(const std::vector<std::string>& targets);
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;
  ~OutputLock();

 private:
  std::vector<long long> held_;
};
