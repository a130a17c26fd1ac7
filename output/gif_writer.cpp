#include "output/gif_writer.h"

#include <array>
#include <cmath>

namespace {

void putLittle16(std::vector<unsigned char>& out, int v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// The exact colours of one frame: 0x00RRGGBB to palette index, in the order
// they are first met. A small open-addressing table: at most 256 entries.
class Palette {
 public:
  Palette() { keys_.fill(empty); }
  // The colour's index, or -1 when it would be the 257th.
  int indexOf(std::uint32_t colour) {
    if (colour == lastColour_) return lastIndex_;
    std::size_t slot = (colour * 2654435761u) >> (32 - bits);
    while (keys_[slot] != empty) {
      if (keys_[slot] == colour) return remember(colour, values_[slot]);
      slot = (slot + 1) & (size - 1);
    }
    if (colours.size() == 256) return -1;
    keys_[slot] = colour;
    values_[slot] = static_cast<unsigned char>(colours.size());
    colours.push_back(colour);
    return remember(colour, values_[slot]);
  }
  std::vector<std::uint32_t> colours;

 private:
  static constexpr int bits = 10;
  static constexpr std::size_t size = std::size_t{1} << bits;
  static constexpr std::uint32_t empty = 0xFFFFFFFFu;  // no 24-bit colour
  int remember(std::uint32_t colour, int index) {
    lastColour_ = colour;
    lastIndex_ = index;
    return index;
  }
  std::array<std::uint32_t, size> keys_;
  std::array<unsigned char, size> values_{};
  std::uint32_t lastColour_ = empty;
  int lastIndex_ = 0;
};

// Codes of varying width into the data sub-blocks of 255 bytes at most.
class CodeStream {
 public:
  explicit CodeStream(std::vector<unsigned char>& out) : out_(out) {}
  void put(int code, int width) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      byte(static_cast<unsigned char>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void finish() {
    if (count_ > 0) byte(static_cast<unsigned char>(bits_ & 0xFF));
    bits_ = 0;
    count_ = 0;
    flushBlock();
    out_.push_back(0);  // the end of the image's data
  }

 private:
  void byte(unsigned char b) {
    block_[length_++] = b;
    if (length_ == 255) flushBlock();
  }
  void flushBlock() {
    if (length_ == 0) return;
    out_.push_back(static_cast<unsigned char>(length_));
    out_.insert(out_.end(), block_, block_ + length_);
    length_ = 0;
  }
  std::vector<unsigned char>& out_;
  std::uint32_t bits_ = 0;
  int count_ = 0;
  unsigned char block_[255] = {};
  int length_ = 0;
};

// GIF's LZW: the string table of (prefix code, next index) pairs in a hash
// table of twice its largest size, emptied at every clear code.
class LzwTable {
 public:
  static constexpr int slots = 8192;
  void clear() { keys_.fill(0); }
  // The code of (prefix, index), or -1; `slot` is where it would go.
  int find(int prefix, int index, int& slot) const {
    const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8 | index) + 1;
    slot = static_cast<int>((key * 2654435761u) >> (32 - 13));
    while (keys_[slot] != 0) {
      if (keys_[slot] == key) return codes_[slot];
      slot = (slot + 1) & (slots - 1);
    }
    return -1;
  }
  void add(int slot, int prefix, int index, int code) {
    keys_[slot] = (static_cast<std::uint32_t>(prefix) << 8 | index) + 1;
    codes_[slot] = static_cast<std::uint16_t>(code);
  }

 private:
  std::array<std::uint32_t, slots> keys_{};
  std::array<std::uint16_t, slots> codes_{};
};

void compress(const std::vector<unsigned char>& indices, int minimumCodeSize,
              std::vector<unsigned char>& out) {
  out.push_back(static_cast<unsigned char>(minimumCodeSize));
  CodeStream stream(out);
  const int clearCode = 1 << minimumCodeSize, endCode = clearCode + 1;
  static LzwTable table;  // 48 KiB: kept, not on the stack
  table.clear();
  int next = endCode + 1, width = minimumCodeSize + 1;
  stream.put(clearCode, width);
  int prefix = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const int index = indices[i];
    int slot = 0;
    const int code = table.find(prefix, index, slot);
    if (code >= 0) {
      prefix = code;
      continue;
    }
    stream.put(prefix, width);
    if (next < 4096) {
      table.add(slot, prefix, index, next++);
      // The reader widens its codes once its table holds 2^width entries,
      // one code behind the writer.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      stream.put(clearCode, width);
      table.clear();
      next = endCode + 1;
      width = minimumCodeSize + 1;
    }
    prefix = index;
  }
  stream.put(prefix, width);
  // The reader adds one more entry on the last code, and may widen with it.
  if (next < 4096 && next + 1 > (1 << width) && width < 12) ++width;
  stream.put(endCode, width);
  stream.finish();
}

}  // namespace

int gifFrameDelay(int k, int fps) {
  if (fps <= 0) return 0;
  const auto at = [fps](long long frame) { return std::llround(100.0 * frame / fps); };
  return static_cast<int>(at(k + 1LL) - at(k));
}

bool GifWriter::begin(OutputFile& file, int width, int height) {
  file_ = &file;
  width_ = width;
  height_ = height;
  frames_ = 0;
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    file.refuse("cannot write " + file.path() + ": a GIF picture is 1 to 65535 pixels each way, not " +
                std::to_string(width) + " x " + std::to_string(height));
    return false;
  }
  std::vector<unsigned char> head{'G', 'I', 'F', '8', '9', 'a'};
  putLittle16(head, width);
  putLittle16(head, height);
  head.insert(head.end(), {0x70, 0, 0});  // no global colour table
  // Loop for ever (the application extension every viewer reads).
  head.insert(head.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                           0x03, 0x01, 0x00, 0x00, 0x00});
  return file.write(head.data(), head.size());
}

bool GifWriter::addFrame(const PictureRow& row, int delay) {
  if (!file_ || file_->failed()) return false;
  const std::size_t w = static_cast<std::size_t>(width_);
  try {
    indices_.resize(w * static_cast<std::size_t>(height_));
    rgb_.resize(3 * w);
  } catch (...) {
    file_->refuse("cannot write " + file_->path() + ": not enough memory for a frame of " +
                  std::to_string(width_) + " x " + std::to_string(height_));
    return false;
  }
  Palette palette;
  for (int y = 0; y < height_; ++y) {
    row(y, rgb_.data());
    unsigned char* out = indices_.data() + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) {
      const unsigned char* p = rgb_.data() + 3 * x;
      const int index = palette.indexOf(static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
      if (index < 0) {
        file_->refuse("cannot write " + file_->path() + ": frame " + std::to_string(frames_ + 1) +
                      " has more than the 256 colours a GIF frame can hold (fewer steps, "
                      "fast shading or a PNG picture would do)");
        return false;
      }
      out[x] = static_cast<unsigned char>(index);
    }
  }
  int bits = 1;
  while ((1u << bits) < palette.colours.size()) ++bits;

  std::vector<unsigned char> out;
  // Shown for `delay`, then left in place under the next frame.
  out.insert(out.end(), {0x21, 0xF9, 0x04, 0x04});
  putLittle16(out, delay < 0 ? 0 : delay > 65535 ? 65535 : delay);
  out.insert(out.end(), {0x00, 0x00});
  out.push_back(0x2C);
  putLittle16(out, 0);
  putLittle16(out, 0);
  putLittle16(out, width_);
  putLittle16(out, height_);
  out.push_back(static_cast<unsigned char>(0x80 | (bits - 1)));  // a colour table of its own
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    const std::uint32_t c = i < palette.colours.size() ? palette.colours[i] : 0;
    out.insert(out.end(), {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                           static_cast<unsigned char>(c)});
  }
  compress(indices_, bits < 2 ? 2 : bits, out);
  ++frames_;
  return file_->write(out.data(), out.size());
}

bool GifWriter::end() {
  if (!file_ || file_->failed()) return false;
  if (frames_ == 0) {
    file_->refuse("cannot write " + file_->path() + ": the animation has no frames");
    return false;
  }
  const unsigned char trailer = 0x3B;
  return file_->write(&trailer, 1);
}
