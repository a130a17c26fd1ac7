#pragma once

// A fuzz input read a byte at a time, and choices made from it.

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// The input read a byte at a time; 0 once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned next() { return at_ < size_ ? data_[at_++] : 0; }
  template <std::size_t n>
  const char* pick(const char* const (&table)[n]) {
    return table[next() % n];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzzing
