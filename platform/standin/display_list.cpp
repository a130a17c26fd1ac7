#include "platform/standin/display_list.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "platform/win32.h"

namespace standin {
namespace {

constexpr int kTile = 64;  // a tile's side: one 64-bit word of coverage a row

// The bits of columns [from, to) of a tile, 0 <= from < to <= 64.
std::uint64_t columnBits(int from, int to) {
  // A full row is chosen apart because shifting a 64-bit value by 64 is undefined. Otherwise from
  // 3 to 6 gives (1 << 3) - 1 = 7, moved up by 3 to 0x38: bits 3, 4 and 5.
  const std::uint64_t width =
      to - from >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to - from)) - 1;
  return width << from;
}

// Rectangles that do not meet give one whose right is left of its left, or bottom above its top;
// isEmpty counts that as empty, so test the result before using it.
RECT intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Threads that resolve tiles beside the caller's, where the platform has
// them. A batch is handed to every worker at once; each takes tiles until
// none are left, then reports back.
class TilePool {
 public:
  using Job = void (*)(void* context, int item);

  static TilePool& instance() {
    // Built at the first call, so no thread starts until a resolve has enough work to share; the
    // destructor joins them at exit.
    static TilePool pool;
    return pool;
  }

  int helpers() const { return static_cast<int>(workers_.size()); }

  // job(context, i) for every i in [0, count), on the workers and here.
  void run(int count, Job job, void* context) {
    if (workers_.empty() || count < 2) {
      for (int i = 0; i < count; ++i) job(context, i);
      return;
    }
    {
      // The batch is published under the mutex, and a worker reads it only after taking the same
      // mutex and seeing batch_ change. That is why the store to next_ can be relaxed.
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = job;
      context_ = context;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      reported_ = 0;
      ++batch_;
    }
    wake_.notify_all();
    take();
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for the workers to report, not just for the items to run out: take() reads job_,
    // count_ and context_ without the lock, so a worker still in it would mix this batch with the
    // next, or use a context the caller has already left.
    finished_.wait(lock, [this] { return reported_ == static_cast<int>(workers_.size()); });
  }

  ~TilePool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex so that a worker between testing its condition and going to sleep
      // cannot miss the wake-up.
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

 private:
  TilePool() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned helpers = 0;  // a page that is not cross-origin isolated: one thread
#else
    // The processors the process may use, not all the machine has: a run
    // pinned to one processor draws its tiles alone.
    DWORD_PTR mine = 0, all = 0;
    const unsigned cores = GetProcessAffinityMask(GetCurrentProcess(), &mine, &all)
                               ? static_cast<unsigned>(std::popcount(mine))
                               : 1u;
    const unsigned helpers = cores > 1 ? std::min(cores - 1, 7u) : 0u;
#endif
    // Whatever threads can be had; none is fine too.
    try {
      workers_.reserve(helpers);
      for (unsigned i = 0; i < helpers; ++i) workers_.emplace_back([this] { work(); });
    } catch (const std::exception&) {
    }
  }

  void take() {
    // fetch_add hands an index to one thread only. The counter ends past count_, by one for each
    // thread that finds nothing left, and run() sets it back for the next batch.
    for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) job_(context_, i);
  }

  void work() {
    unsigned long seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Comparing batch numbers keeps a spurious wake-up from serving a batch twice, and lets a
        // thread that starts late still join, and report for, a batch published before it first
        // waited.
        wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
        if (stopping_) return;
        seen = batch_;
      }
      take();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reported_;
      }
      finished_.notify_one();
    }
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  Job job_ = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int reported_ = 0;
  unsigned long batch_ = 0;
  bool stopping_ = false;
};

}  // namespace

int tileHelpers() {
  return TilePool::instance().helpers();
}

}  // namespace standin

void runOnDrawingThreads(int count, void (*job)(void* context, int item), void* context) {
  standin::TilePool::instance().run(count, job, context);
}

int drawingThreads() {
  return standin::TilePool::instance().helpers() + 1;
}

namespace standin {

bool DisplayList::fitTiles(const Surface& surface) {
  if (surface.width() == width_ && surface.height() == height_ && !done_.empty()) return true;
  try {
    const int tilesX = (surface.width() + kTile - 1) / kTile;
    const int tilesY = (surface.height() + kTile - 1) / kTile;
    const std::size_t tiles = static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesY);
    done_.assign(tiles, 0);
    slot_.assign(tiles, -1);
    work_.reserve(tiles);
    binStart_.reserve(tiles + 1);
    width_ = surface.width();
    height_ = surface.height();
    tilesX_ = tilesX;
    tilesY_ = tilesY;
  } catch (const std::bad_alloc&) {
    done_.clear();
    width_ = height_ = 0;
    return false;
  }
  return true;
}

void DisplayList::reset() {
  ops_.clear();
  points_.clear();
  // The counts are positions in ops_, so they must go to zero together with it; a count left over
  // would make a tile skip new ops.
  std::fill(done_.begin(), done_.end(), 0u);
}

void DisplayList::discard() {
  reset();
}

bool DisplayList::fillRect(const Surface& surface, const RECT& area, std::uint32_t pixel) {
  if (isEmpty(area)) return true;
  if (!ops_.empty() && (surface.width() != width_ || surface.height() != height_)) return false;
  if (!fitTiles(surface)) return false;
  // All of the surface: nothing before it shows any more.
  if (area.left <= 0 && area.top <= 0 && area.right >= width_ && area.bottom >= height_) reset();
  try {
    ops_.push_back(Op{false, 0, 0, area, area, PolygonStyle{true, pixel, false, 0, false}});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

RECT DisplayList::reachOf(const POINT* points, int count, const RECT& clip) {
  long long left = points[0].x, top = points[0].y, right = left, bottom = top;
  for (int i = 1; i < count; ++i) {
    left = std::min<long long>(left, points[i].x);
    top = std::min<long long>(top, points[i].y);
    right = std::max<long long>(right, points[i].x);
    bottom = std::max<long long>(bottom, points[i].y);
  }
  // The fill stays left of and above its right and bottom points; the
  // outline reaches them.
  return RECT{static_cast<LONG>(std::max<long long>(left, clip.left)),
              static_cast<LONG>(std::max<long long>(top, clip.top)),
              static_cast<LONG>(std::min<long long>(right + 1, clip.right)),
              static_cast<LONG>(std::min<long long>(bottom + 1, clip.bottom))};
}

bool DisplayList::polygon(const Surface& surface, const POINT* points, int count, const RECT& clip,
                          const PolygonStyle& style) {
  if (count < 2 || isEmpty(clip)) return true;  // it draws nothing
  if (!ops_.empty() && (surface.width() != width_ || surface.height() != height_)) return false;
  if (!fitTiles(surface)) return false;
  const RECT reach = reachOf(points, count, clip);
  if (isEmpty(reach)) return true;
  if (points_.size() + static_cast<std::size_t>(count) > 0x7FFFFFFFu || ops_.size() >= 0x7FFFFFFFu)
    return false;
  try {
    ops_.push_back(Op{true, static_cast<int>(points_.size()), count, clip, reach, style});
    points_.insert(points_.end(), points, points + count);
  } catch (const std::bad_alloc&) {
    if (!ops_.empty() && ops_.back().polygon &&
        ops_.back().firstPoint == static_cast<int>(points_.size()))
      ops_.pop_back();
    return false;
  }
  return true;
}

bool DisplayList::quadrilaterals(const Surface& surface, const POINT* points, const COLORREF* fills,
                                 int count, const RECT& clip, std::uint32_t outline,
                                 bool ownOutline) {
  if (count <= 0 || isEmpty(clip)) return true;  // it draws nothing
  if (!ops_.empty() && (surface.width() != width_ || surface.height() != height_)) return false;
  if (!fitTiles(surface)) return false;
  const auto more = static_cast<std::size_t>(count);
  if (points_.size() + 4 * more > 0x7FFFFFFFu || ops_.size() + more > 0x7FFFFFFFu) return false;
  try {
    // Grown as push_back grows, so that batch after batch costs no more.
    if (ops_.capacity() < ops_.size() + more)
      ops_.reserve(std::max(ops_.size() + more, 2 * ops_.capacity()));
    if (points_.capacity() < points_.size() + 4 * more)
      points_.reserve(std::max(points_.size() + 4 * more, 2 * points_.capacity()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Room for all of them is had: nothing below asks for memory.
  for (int k = 0; k < count; ++k) {
    const POINT* quad = points + 4 * static_cast<std::size_t>(k);
    const RECT reach = reachOf(quad, 4, clip);
    if (isEmpty(reach)) continue;
    const std::uint32_t fill = pixelOf(fills[k]);
    ops_.push_back(Op{true, static_cast<int>(points_.size()), 4, clip, reach,
                      PolygonStyle{true, fill, true, ownOutline ? fill : outline, false}});
    points_.insert(points_.end(), quad, quad + 4);
  }
  return true;
}

void DisplayList::drawTile(Surface& surface, int item) const {
  const int tile = work_[static_cast<std::size_t>(item)];
  const int tx = tile % tilesX_, ty = tile / tilesX_;
  const RECT area{tx * kTile, ty * kTile, std::min(tx * kTile + kTile, width_),
                  std::min(ty * kTile + kTile, height_)};
  const int rows = area.bottom - area.top;
  const std::uint64_t whole = columnBits(0, area.right - area.left);
  std::uint64_t covered[kTile] = {};
  // One bit a row: set once the row is covered from side to side, so that
  // a shape is checked only against the rows still open.
  const std::uint64_t allRows = columnBits(0, rows);
  std::uint64_t fullRows = 0;
  std::uint32_t* const bits = surface.bits();
  const int stride = static_cast<int>(surface.stride());
  const Binned* const first = binned_.data() + binStart_[static_cast<std::size_t>(item)];
  const Binned* it = binned_.data() + binStart_[static_cast<std::size_t>(item) + 1];
  while (it != first) {
    const Binned& entry = *--it;
    // The shapes of a bin lie far apart in the list: what the next ones
    // need is asked for ahead, their records sixteen entries on and their
    // points eight (their records asked for eight entries before).
    if (it - first >= 16) __builtin_prefetch(&ops_[it[-16].op]);
    if (it - first >= 8) __builtin_prefetch(points_.data() + ops_[it[-8].op].firstPoint);
    const std::uint64_t columns = columnBits(entry.left, entry.right);
    const std::uint64_t shapeRows = columnBits(entry.top, entry.bottom);
    bool hidden = true;
    for (std::uint64_t open = shapeRows & ~fullRows; open != 0 && hidden; open &= open - 1)
      hidden = (covered[std::countr_zero(open)] & columns) == columns;
    if (hidden) continue;
    const Op& op = ops_[entry.op];
    const RECT reach{area.left + entry.left, area.top + entry.top, area.left + entry.right,
                     area.top + entry.bottom};
    if (!op.polygon) {
      for (int y = reach.top; y < reach.bottom; ++y) {
        std::uint64_t& word = covered[y - area.top];
        std::uint64_t open = columns & ~word;
        if (open == 0) continue;
        word |= columns;
        std::uint32_t* const line = bits + static_cast<std::ptrdiff_t>(y) * stride + area.left;
        if (open == columns)
          fillPixels(line + (reach.left - area.left), reach.right - reach.left,
                     op.style.fillPixel);
        else
          fillOpenPixels(line, open, op.style.fillPixel);
      }
    } else {
      const RECT clip = intersect(op.clip, area);
      const PixelSurface pixels{bits,
                                stride,
                                static_cast<int>(clip.left),
                                static_cast<int>(clip.top),
                                static_cast<int>(clip.right),
                                static_cast<int>(clip.bottom),
                                covered,
                                static_cast<int>(area.left),
                                static_cast<int>(area.top)};
      drawPolygonUnder(pixels, points_.data() + op.firstPoint, op.count, op.style);
    }
    // Only the shape's own rows can have filled up. A tile drawn over
    // everywhere takes nothing from older shapes.
    for (std::uint64_t open = shapeRows & ~fullRows; open != 0; open &= open - 1) {
      const int y = std::countr_zero(open);
      if (covered[y] == whole) fullRows |= std::uint64_t{1} << y;
    }
    if (fullRows == allRows) return;
  }
}

// Everything recorded, drawn first to last on the whole surface: where there
// is no memory to sort it into tiles. Right for a tile already resolved too,
// since every shape sets its pixels whatever they held.
void DisplayList::drawInOrder(Surface& surface, const RECT& area) const {
  const int stride = static_cast<int>(surface.stride());
  for (const Op& op : ops_) {
    const RECT clip = intersect(op.clip, area);
    if (isEmpty(clip) || isEmpty(intersect(op.bounds, area))) continue;
    if (!op.polygon) {
      for (LONG y = clip.top; y < clip.bottom; ++y)
        fillPixels(surface.row(static_cast<int>(y)) + clip.left, clip.right - clip.left,
                   op.style.fillPixel);
    } else {
      const PixelSurface pixels{surface.bits(), stride, static_cast<int>(clip.left),
                                static_cast<int>(clip.top), static_cast<int>(clip.right),
                                static_cast<int>(clip.bottom)};
      drawPolygon(pixels, points_.data() + op.firstPoint, op.count, op.style);
    }
  }
}

void DisplayList::resolve(Surface& surface) {
  resolve(surface, RECT{0, 0, surface.width(), surface.height()});
}

void DisplayList::resolve(Surface& surface, const RECT& wanted) {
  if (ops_.empty()) return;
  if (surface.empty() || surface.width() != width_ || surface.height() != height_) {
    // The surface was made anew under the list: what it held is gone.
    reset();
    return;
  }
  const RECT area = intersect(wanted, RECT{0, 0, width_, height_});
  if (isEmpty(area)) return;
  const int tx0 = area.left / kTile, tx1 = (area.right - 1) / kTile;
  const int ty0 = area.top / kTile, ty1 = (area.bottom - 1) / kTile;
  const auto size = static_cast<std::uint32_t>(ops_.size());
  std::uint32_t oldest = size;
  work_.clear();
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      const int t = ty * tilesX_ + tx;
      if (done_[static_cast<std::size_t>(t)] >= size) continue;
      slot_[static_cast<std::size_t>(t)] = static_cast<int>(work_.size());
      work_.push_back(t);
      oldest = std::min(oldest, done_[static_cast<std::size_t>(t)]);
    }
  if (work_.empty()) return;

  // A short list (a few large shapes, little drawn over) is drawn sooner in
  // order, on the whole tiles read, than sorted into them.
  constexpr std::uint32_t worthTiles = 1000;
  if (size <= worthTiles) {
    drawInOrder(surface, RECT{tx0 * kTile, ty0 * kTile, std::min((tx1 + 1) * kTile, width_),
                              std::min((ty1 + 1) * kTile, height_)});
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx) done_[static_cast<std::size_t>(ty * tilesX_ + tx)] = size;
    for (int t : work_) slot_[static_cast<std::size_t>(t)] = -1;
    if (std::all_of(done_.begin(), done_.end(), [size](std::uint32_t d) { return d >= size; }))
      reset();
    return;
  }

  // Each shape into the bins of the tiles it touches that do not hold it
  // yet: counted first, so that the bins are one block.
  const std::size_t items = work_.size();
  binStart_.assign(items + 1, 0);
  const auto eachTile = [&](std::uint32_t i, auto&& action) {
    const RECT& b = ops_[i].bounds;
    const int bx0 = std::max<int>(b.left / kTile, tx0);
    const int bx1 = std::min<int>((b.right - 1) / kTile, tx1);
    const int by0 = std::max<int>(b.top / kTile, ty0);
    const int by1 = std::min<int>((b.bottom - 1) / kTile, ty1);
    for (int ty = by0; ty <= by1; ++ty)
      for (int tx = bx0; tx <= bx1; ++tx) {
        const std::size_t t = static_cast<std::size_t>(ty * tilesX_ + tx);
        if (done_[t] <= i) {
          const LONG left = tx * kTile, top = ty * kTile;
          action(static_cast<std::size_t>(slot_[t]),
                 Binned{i, static_cast<std::uint8_t>(std::max(b.left, left) - left),
                        static_cast<std::uint8_t>(std::max(b.top, top) - top),
                        static_cast<std::uint8_t>(std::min<LONG>(b.right, left + kTile) - left),
                        static_cast<std::uint8_t>(std::min<LONG>(b.bottom, top + kTile) - top)});
        }
      }
  };
  // A long list is binned in parts on the helpers too: each part counts its
  // shapes into the bins, then, from where the parts before it end, places
  // them, so that every bin holds its shapes oldest first as one pass would.
  constexpr std::uint32_t worthParts = 32768;
  const std::uint32_t parts =
      size - oldest >= worthParts && TilePool::instance().helpers() > 0
          ? std::min<std::uint32_t>(kParts,
                                    static_cast<std::uint32_t>(TilePool::instance().helpers()) + 1)
          : 1;
  try {
    partFill_.assign(static_cast<std::size_t>(parts) * (items + 1), 0);
  } catch (const std::bad_alloc&) {
    drawInOrder(surface, RECT{0, 0, width_, height_});
    for (int t : work_) slot_[static_cast<std::size_t>(t)] = -1;
    reset();
    return;
  }
  struct Binning {
    const decltype(eachTile)* tiles;
    std::uint32_t oldest, size, parts;
    std::size_t items;
    std::uint32_t* fill;          // per part: a count, then a place, per bin
    std::uint64_t reach[kParts];  // the pixels the part's shapes may touch
    Binned* binned;
    std::uint32_t from(std::uint32_t part) const {
      return oldest + static_cast<std::uint32_t>(std::uint64_t{size - oldest} * part / parts);
    }
  } binning{&eachTile, oldest, size, parts, items, partFill_.data(), {}, nullptr};
  const auto count = [](void* b, int part) {
    auto& w = *static_cast<Binning*>(b);
    std::uint32_t* const counts = w.fill + static_cast<std::size_t>(part) * (w.items + 1);
    std::uint64_t reach = 0;
    const auto p = static_cast<std::uint32_t>(part);
    for (std::uint32_t i = w.from(p); i < w.from(p + 1); ++i)
      (*w.tiles)(i, [&](std::size_t k, const Binned& entry) {
        ++counts[k];
        reach += static_cast<std::uint32_t>(entry.right - entry.left) *
                 static_cast<std::uint32_t>(entry.bottom - entry.top);
      });
    w.reach[part] = reach;
  };
  const auto place = [](void* b, int part) {
    auto& w = *static_cast<Binning*>(b);
    std::uint32_t* const places = w.fill + static_cast<std::size_t>(part) * (w.items + 1);
    const auto p = static_cast<std::uint32_t>(part);
    for (std::uint32_t i = w.from(p); i < w.from(p + 1); ++i)
      (*w.tiles)(i, [&](std::size_t k, const Binned& entry) { w.binned[places[k]++] = entry; });
  };
  TilePool::instance().run(static_cast<int>(parts), count, &binning);
  // The bins' starts, and where each part's shapes go in each bin.
  std::uint64_t reach = 0;
  for (std::uint32_t part = 0; part < parts; ++part) reach += binning.reach[part];
  for (std::size_t k = 0; k < items; ++k) {
    std::uint32_t at = binStart_[k];
    for (std::uint32_t part = 0; part < parts; ++part) {
      std::uint32_t& slot = partFill_[part * (items + 1) + k];
      const std::uint32_t here = slot;
      slot = at;
      at += here;
    }
    binStart_[k + 1] = at;
  }
  bool binnedAll = true;
  try {
    // Room to spare, so that a frame a little busier than the last does
    // not ask for memory again.
    const std::size_t total = binStart_[items];
    if (binned_.size() < total) {
      binned_.clear();
      binned_.resize(total + total / 2);
    }
  } catch (const std::bad_alloc&) {
    binnedAll = false;
  }
  if (!binnedAll) {
    drawInOrder(surface, RECT{0, 0, width_, height_});
    for (int t : work_) slot_[static_cast<std::size_t>(t)] = -1;
    reset();
    return;
  }
  binning.binned = binned_.data();
  TilePool::instance().run(static_cast<int>(parts), place, &binning);

  struct Context {
    const DisplayList* list;
    Surface* surface;
  } context{this, &surface};
  // Little to draw is drawn sooner here than the helpers could be woken and
  // the list's memory shared with them: many small shapes (a long thin
  // Helix) are as little as a few large ones. Decided by the pixels the
  // shapes reach, about four windows' worth, not by their number.
  constexpr std::uint64_t worthHelpers = 4000000;
  if (reach < worthHelpers) {
    for (std::size_t k = 0; k < items; ++k) drawTile(surface, static_cast<int>(k));
  } else {
    TilePool::instance().run(
      static_cast<int>(items),
      [](void* c, int item) {
        const auto* ctx = static_cast<const Context*>(c);
        ctx->list->drawTile(*ctx->surface, item);
      },
      &context);
  }
  for (int t : work_) {
    done_[static_cast<std::size_t>(t)] = size;
    slot_[static_cast<std::size_t>(t)] = -1;
  }
  if (std::all_of(done_.begin(), done_.end(), [size](std::uint32_t d) { return d >= size; }))
    reset();
}

}  // namespace standin
