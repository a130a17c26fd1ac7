#include "platform/standin/surface.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/memory.h"
#include "platform/standin/polygon_fill.h"
#include "platform/testing.h"

namespace standin {

namespace {

// Surfaces from this size on are checked against the memory left; smaller
// ones fit in the reserve that every check keeps back.
constexpr std::uint64_t largeSurface = std::uint64_t(1) << 20;

// The bytes all surfaces hold, and the most they have held.
std::uint64_t heldBytes = 0;
std::uint64_t mostHeldBytes = 0;

std::uint64_t bytesOf(int width, int height) {
  return std::uint64_t(4) * std::uint64_t(width) * std::uint64_t(height);
}

}  // namespace

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) {
  other.width_ = other.height_ = 0;
}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    heldBytes -= bytesOf(width_, height_);
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    other.width_ = other.height_ = 0;
  }
  return *this;
}

Surface::~Surface() {
  heldBytes -= bytesOf(width_, height_);
}

Surface Surface::make(int width, int height, std::uint32_t pixel) {
  Surface s;
  if (width <= 0 || height <= 0) return s;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Beyond this even asking is an error (new[] would throw, not return null).
  constexpr std::size_t most = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());
  if (count > most / sizeof(std::uint32_t)) return s;
  // A large surface only when the memory is there to back it, with the
  // reserve left: Linux would grant it and end the program when it is filled.
  const std::uint64_t bytes = count * sizeof(std::uint32_t);
  if (bytes >= largeSurface && !memoryAllows(bytes)) return s;
  s.pixels_.reset(new (std::nothrow) std::uint32_t[count]);
  if (!s.pixels_) return s;
  s.width_ = width;
  s.height_ = height;
  heldBytes += bytes;
  mostHeldBytes = std::max(mostHeldBytes, heldBytes);
  if ((pixel & 0xFF) * 0x01010101u == pixel)
    std::memset(s.pixels_.get(), static_cast<int>(pixel & 0xFF), count * sizeof(std::uint32_t));
  else
    fillPixels(s.pixels_.get(), static_cast<std::int64_t>(count), pixel);
  return s;
}

void Surface::copyFrom(const Surface& other) {
  if (empty() || other.empty()) return;
  const int w = std::min(width_, other.width_);
  const int h = std::min(height_, other.height_);
  for (int y = 0; y < h; ++y)
    std::memcpy(row(y), other.row(y), static_cast<std::size_t>(w) * sizeof(std::uint32_t));
}

std::uint64_t surfaceBytes() {
  return heldBytes;
}

std::uint64_t peakSurfaceBytes() {
  return mostHeldBytes;
}

void resetSurfacePeak() {
  mostHeldBytes = heldBytes;
}

}  // namespace standin
