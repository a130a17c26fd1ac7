#pragma once

// The pixels the stand-in draws into: a window's client area and every
// bitmap. 32-bit pixels 0xFFRRGGBB, rows one after the other without gaps,
// owned by the surface. A toolkit shows them as they are (one block copy per
// row, or an image wrapped around the same memory).

#include <cstddef>
#include <cstdint>
#include <memory>

namespace standin {

class Surface {
 public:
  Surface() = default;
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Width x height pixels, every one `pixel`; an empty surface (width and
  // height 0) when the memory cannot be had, or not with the reserve kept
  // (memoryAllows).
  static Surface make(int width, int height, std::uint32_t pixel);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return !pixels_; }
  // Pixels from one row to the next.
  std::ptrdiff_t stride() const { return width_; }
  std::uint32_t* bits() { return pixels_.get(); }
  const std::uint32_t* bits() const { return pixels_.get(); }
  std::uint32_t* row(int y) { return pixels_.get() + y * stride(); }
  const std::uint32_t* row(int y) const { return pixels_.get() + y * stride(); }

  // Copies the part that both surfaces cover from `other`, top left on top left.
  void copyFrom(const Surface& other);

 private:
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<std::uint32_t[]> pixels_;
};

// A pixel of a surface for a colour 0x00BBGGRR (a COLORREF).
constexpr std::uint32_t pixelOf(std::uint32_t colour) {
  return 0xFF000000u | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

}  // namespace standin
