// A streaming PNG encoder: each row is filtered (the filter that leaves the
// smallest bytes, as PNG encoders usually choose), then deflated with fixed
// Huffman codes and matches found through a hash of the last three bytes,
// within deflate's 32 KiB window. All counts are 64-bit or size_t: no size
// PNG allows can overflow them.

#include "output/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Each entry is the CRC-32 remainder of one byte, lowest bit first, worked out at compile time.
// For n = 128, seven plain shifts leave 1 and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> crcTable = makeCrcTable();

// Does not invert the value itself: the caller starts with 0xFFFFFFFF and flips the result at the
// end, so one CRC can run on over several buffers.
std::uint32_t crc(std::uint32_t c, const unsigned char* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) c = crcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c;
}

void putBigEndian(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// The length field counts the data alone, while the CRC covers the four type letters as well. `n`
// must fit in 32 bits; `data` may be null when `n` is 0, as for IEND.
bool writeChunk(OutputFile& file, const char* type, const unsigned char* data, std::size_t n) {
  unsigned char head[8];
  putBigEndian(head, static_cast<std::uint32_t>(n));
  std::copy(type, type + 4, head + 4);
  unsigned char tail[4];
  putBigEndian(tail, crc(crc(0xFFFFFFFFu, head + 4, 4), data, n) ^ 0xFFFFFFFFu);
  return file.write(head, 8) && (n == 0 || file.write(data, n)) && file.write(tail, 4);
}

// Deflate's length and distance codes: the first value of each and how many
// extra bits follow it.
constexpr std::uint16_t lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t distanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Must stay a power of two, since `& (windowSize - 1)` turns a stream position into a slot of
// previous_.
constexpr std::size_t windowSize = 32768;
constexpr std::size_t minMatch = 3, maxMatch = 258;
constexpr int hashBits = 15;
// Bounds the candidates tried at each position, so repetitive rows stay fast at the price of
// sometimes missing a longer match.
constexpr int chainDepth = 16;
// A threshold, not a limit: it is tested after each symbol, so a chunk can run a few bytes over.
constexpr std::size_t chunkSize = 1 << 16;

// Huffman codes go out highest bit first, but putBits fills bytes from the lowest bit, so codes
// are mirrored beforehand: 0011 becomes 1100.
std::uint32_t reverseBits(std::uint32_t code, int length) {
  std::uint32_t r = 0;
  for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
  return r;
}

// The zlib stream of the picture's filtered rows, cut into IDAT chunks.
class Deflater {
 public:
  // The stream and block headers are queued here, so add() may follow any number of times, then
  // finish() once. The file must outlive this object.
  explicit Deflater(OutputFile& file)
      : file_(file), head_(std::size_t(1) << hashBits, -1), previous_(windowSize, -1) {
    pending_.reserve(chunkSize + 16);
    window_.reserve(2 * windowSize);
    pending_.push_back(0x78);  // deflate, 32 KiB window
    pending_.push_back(0x01);  // fastest level; (0x78 * 256 + 0x01) % 31 == 0
    putBits(1, 1);             // the last block, and the only one
    putBits(1, 2);             // fixed Huffman codes
  }

  void add(const unsigned char* data, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      // 5552 bytes is the most that can be summed before adlerB_ might overflow 32 bits, so the
      // costly remainders are taken once a piece instead of once a byte.
      const std::size_t piece = std::min(n - i, std::size_t(5552));
      for (std::size_t k = 0; k < piece; ++k) {
        adlerA_ += data[i + k];
        adlerB_ += adlerA_;
      }
      adlerA_ %= 65521;
      adlerB_ %= 65521;
      i += piece;
    }
    // Old history is dropped before the new row goes in, never in the middle of compress(), whose
    // indexes would shift. windowStart_ grows by the same amount, so the positions stored in head_
    // and previous_ stay valid: 40000 bytes held means 7232 dropped and windowStart_ up by 7232.
    if (window_.size() > windowSize) {
      const std::size_t drop = window_.size() - windowSize;
      window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
      windowStart_ += drop;
    }
    const std::size_t start = window_.size();
    window_.insert(window_.end(), data, data + n);
    compress(start);
  }

  bool finish() {
    // 256 is the end-of-block symbol. The last byte must then be filled up with zero bits, because
    // the Adler-32 sum starts on a byte boundary, highest byte first.
    putLiteralOrLength(256);
    if (bitCount_ > 0) putBits(0, 8 - bitCount_);
    unsigned char adler[4];
    putBigEndian(adler, (adlerB_ << 16) | adlerA_);
    pending_.insert(pending_.end(), adler, adler + 4);
    return flushChunk();
  }

  // add() returns nothing, so this is how the row loop learns that a chunk could not be written.
  bool failed() const { return file_.failed(); }

 private:
  // Keeps the top 15 bits of the product as an index into head_. It reads three bytes, so callers
  // check that these exist.
  static std::uint32_t hash(const unsigned char* p) {
    const std::uint32_t v = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    return (v * 2654435761u) >> (32 - hashBits);
  }

  // Makes `at` the newest entry of its hash chain and links it to the former newest. Slots of
  // previous_ are shared by positions 32768 apart, so an old link may be overwritten.
  void insert(std::size_t at) {
    const std::int64_t position = static_cast<std::int64_t>(windowStart_ + at);
    std::int64_t& h = head_[hash(&window_[at])];
    previous_[static_cast<std::size_t>(position) & (windowSize - 1)] = h;
    h = position;
  }

  // The longest earlier match for the bytes at `at`, among the most recent
  // positions with the same hash.
  std::size_t longestMatch(std::size_t at, std::size_t end, std::size_t& distance) const {
    const std::int64_t here = static_cast<std::int64_t>(windowStart_ + at);
    // Limits the distance to 32768 and keeps candidates inside window_. It is never below 0, so
    // the -1 of an empty chain ends the loop.
    const std::int64_t oldest =
        std::max(static_cast<std::int64_t>(windowStart_), here - std::int64_t(windowSize));
    // A match stops at the end of the row held so far, but may overlap its own source: in a run of
    // equal bytes, distance 1 can supply all 258.
    const std::size_t limit = std::min(maxMatch, end - at);
    std::size_t best = 0;
    std::int64_t candidate = head_[hash(&window_[at])];
    for (int depth = 0; depth < chainDepth && candidate >= oldest && candidate < here; ++depth) {
      const std::size_t from = static_cast<std::size_t>(candidate) - windowStart_;
      std::size_t length = 0;
      while (length < limit && window_[from + length] == window_[at + length]) ++length;
      // Candidates come newest first, so on equal lengths the nearer one stays, and its distance
      // never needs more extra bits. Different bytes can share a hash; then the length simply
      // comes out short.
      if (length > best) {
        best = length;
        distance = static_cast<std::size_t>(here - candidate);
        if (best == limit) break;
      }
      const std::int64_t next = previous_[static_cast<std::size_t>(candidate) & (windowSize - 1)];
      if (next >= candidate) break;  // the slot was reused by a newer position
      candidate = next;
    }
    return best;
  }

  // Greedy: takes the longest match found at each position without testing whether starting one
  // byte later would do better.
  void compress(std::size_t at) {
    const std::size_t end = window_.size();
    while (at < end) {
      std::size_t distance = 0, length = 0;
      if (end - at >= minMatch) length = longestMatch(at, end, distance);
      if (length >= minMatch) {
        putMatch(length, distance);
        // Positions inside the match are entered too, so later rows can match from them. The last
        // two bytes of a row are left out, having no three bytes to hash. Entering comes after the
        // search, so a position cannot find itself.
        for (std::size_t k = 0; k < length && at + k + minMatch <= end; ++k) insert(at + k);
        at += length;
      } else {
        if (end - at >= minMatch) insert(at);
        putLiteralOrLength(window_[at]);
        ++at;
      }
      if (pending_.size() >= chunkSize && !flushChunk()) return;
    }
  }

  // `value` must have no bits set above `count`. Fewer than 8 bits are left waiting between calls.
  void putBits(std::uint32_t value, int count) {
    bits_ |= std::uint64_t(value) << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
      pending_.push_back(static_cast<unsigned char>(bits_));
      bits_ >>= 8;
      bitCount_ -= 8;
    }
  }

  // The fixed code has four ranges of 8, 9, 7 and 8 bits. Literal 65 gets 0x30 + 65 = 0x71 in 8
  // bits; the end symbol 256 gets seven zero bits.
  void putLiteralOrLength(std::uint32_t v) {
    if (v <= 143)
      putBits(reverseBits(0x30 + v, 8), 8);
    else if (v <= 255)
      putBits(reverseBits(0x190 + v - 144, 9), 9);
    else if (v <= 279)
      putBits(reverseBits(v - 256, 7), 7);
    else
      putBits(reverseBits(0xC0 + v - 280, 8), 8);
  }

  // upper_bound finds the first base above the value, and the entry before it is the code. Length
  // 20 falls in base 19 (l = 12): symbol 269, then 1 in 2 extra bits. Distance 300 falls in base
  // 257: code 16, then 43 in 7 bits. Extra bits are plain numbers and are not mirrored.
  void putMatch(std::size_t length, std::size_t distance) {
    const int l =
        static_cast<int>(std::upper_bound(lengthBase, lengthBase + 29, length) - lengthBase) - 1;
    putLiteralOrLength(257 + static_cast<std::uint32_t>(l));
    if (lengthExtra[l]) putBits(static_cast<std::uint32_t>(length - lengthBase[l]), lengthExtra[l]);
    const int d = static_cast<int>(std::upper_bound(distanceBase, distanceBase + 30, distance) -
                                   distanceBase) -
                  1;
    putBits(reverseBits(static_cast<std::uint32_t>(d), 5), 5);
    if (distanceExtra[d])
      putBits(static_cast<std::uint32_t>(distance - distanceBase[d]), distanceExtra[d]);
  }

  bool flushChunk() {
    const bool ok = writeChunk(file_, "IDAT", pending_.data(), pending_.size());
    // Emptied even after a failed write, so unwritten data does not pile up.
    pending_.clear();
    return ok;
  }

  OutputFile& file_;
  std::vector<unsigned char> pending_;  // compressed bytes not yet in a chunk
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
  std::uint32_t adlerA_ = 1, adlerB_ = 0;
  std::vector<unsigned char> window_;   // the last 32 KiB of history, then the new row
  std::size_t windowStart_ = 0;         // the stream position of window_[0]
  std::vector<std::int64_t> head_;      // newest stream position for each hash
  std::vector<std::int64_t> previous_;  // the position before it with the same hash
};

// Picks the neighbour nearest to a + b - c. The order on ties (left, above, upper left) is fixed
// by PNG, as the decoder repeats the same choice. For 10, 20, 15 the estimate is 15, so c wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Row `current` under the five PNG filters (`above` is the row before, zero
// for the first); returns the chosen one, its bytes in `line` after the
// filter type byte.
void filterRow(const std::vector<unsigned char>& current, const std::vector<unsigned char>& above,
               std::size_t bpp, std::vector<unsigned char> (&trial)[5],
               std::vector<unsigned char>& line) {
  const std::size_t n = current.size();
  std::uint64_t cost[5] = {};
  for (std::size_t i = 0; i < n; ++i) {
    const int x = current[i];
    // `bpp` bytes back is the same channel of the pixel to the left; the first pixel has none and
    // uses 0.
    const int a = i >= bpp ? current[i - bpp] : 0;
    const int b = above[i];
    const int c = i >= bpp ? above[i - bpp] : 0;
    const int predicted[5] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
    for (int f = 0; f < 5; ++f) {
      const auto v = static_cast<unsigned char>(x - predicted[f]);
      trial[f][i] = v;
      // Bytes count by their distance from 0 as signed values, so 250 costs 6. On equal costs
      // min_element takes the lowest filter number.
      cost[f] += v < 128 ? v : 256 - v;
    }
  }
  const int best = static_cast<int>(std::min_element(cost, cost + 5) - cost);
  line[0] = static_cast<unsigned char>(best);
  std::copy(trial[best].begin(), trial[best].end(), line.begin() + 1);
}

// RGB (3 channels) or RGB with alpha (4).
bool writePngChannels(OutputFile& file, int width, int height, int channels,
                      const PictureRow& row) {
  if (width <= 0 || height <= 0) {
    file.refuse("cannot write " + file.path() + ": a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels has no pixels");
    return false;
  }
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char header[13];
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header + 4, static_cast<std::uint32_t>(height));
  header[8] = 8;   // bits a channel
  header[9] = channels == 4 ? 6 : 2;  // RGB with alpha, RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // not interlaced
  if (!file.write(signature, 8) || !writeChunk(file, "IHDR", header, 13)) return false;

  const std::size_t rowBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(width);
  std::vector<unsigned char> current(rowBytes), above(rowBytes, 0), line(rowBytes + 1);
  std::vector<unsigned char> trial[5];
  for (auto& t : trial) t.resize(rowBytes);
  Deflater deflater(file);
  for (int y = 0; y < height && !deflater.failed(); ++y) {
    row(y, current.data());
    filterRow(current, above, static_cast<std::size_t>(channels), trial, line);
    deflater.add(line.data(), line.size());
    // The filters predict from unfiltered bytes, so the raw row becomes `above`. `current` now
    // holds an older row, which the callback must overwrite completely.
    std::swap(current, above);
  }
  // The compressed stream has to be closed before IEND, which ends the file.
  if (deflater.failed() || !deflater.finish()) return false;
  return writeChunk(file, "IEND", nullptr, 0);
}

}  // namespace

bool writePng(OutputFile& file, int width, int height, const PictureRow& row) {
  return writePngChannels(file, width, height, 3, row);
}

bool writePngWithAlpha(OutputFile& file, int width, int height, const PictureRow& row) {
  return writePngChannels(file, width, height, 4, row);
}
