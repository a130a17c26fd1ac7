// spirelle-render's pictures for slides, large ones included:
// PNG, JPEG, GIF (still and animated) and SVG at sizes up to the largest
// window, with the accurate integrator, without outlines, on a transparent
// background. A size past what a format holds is refused before anything is
// drawn; every picture that is drawn stays within a memory bound (at most
// 2^26 pixels over all the frames of an animation), so that a run that grows
// past the fuzzer's memory limit is a finding. After each run the exit status is 0, 1 or 2,
// no temporary file is left, and a run that said 0 wrote a whole file of the
// format its name asks for.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_bytes.h"
#include "fuzz/slides_run.h"
#include "platform/testing.h"
#include "tools/render_tool.h"

namespace {

namespace fs = std::filesystem;

using fuzzing::Bytes;

struct Size {
  const char* text;
  long long pixels;
};

// Small ones mostly; large ones at each format's edges; some the JPEG
// encoder cannot hold (refused before drawing), and some refused outright.
const Size sizes[] = {
    {"64x48", 64 * 48},           {"2x2", 4},
    {"320x240", 320 * 240},       {"2x32767", 2 * 32767},
    {"32767x2", 32767 * 2},       {"32767x64", 32767 * 64},
    {"4096x4096", 4096 * 4096},   {"8192x8192", 8192LL * 8192},
    {"26754x16", 26754 * 16},     {"26755x26755", 26755LL * 26755},
    {"32767x21847", 32767LL * 21847}, {"32767x32767", 32767LL * 32767},
    {"0x5", 0},                   {"32768x2", 0},
};
constexpr long long drawnBound = 1LL << 26;
constexpr long long jpegBound = 715827882;

const char* const extensions[] = {".png", ".jpg", ".gif", ".svg", ".JPEG"};
const char* const types[] = {"helix", "vortex", "phone-cord", "ruffle", "pseudobaseball"};
const char* const stepCounts[] = {"2", "40", "125", "2000"};
const char* const durations[] = {"0.1", "0.2", "1", "0"};
const char* const rates[] = {"10", "25", "50", "5"};

fs::path scratch() {
  static const fs::path folder = [] {
    std::error_code e;
    const fs::path base =
        fs::is_directory("/dev/shm", e) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("spirelle-fuzz-slides-" + std::to_string(::getpid()));
  }();
  return folder;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] void wrong(const std::string& what) {
  std::fprintf(stderr, "fuzz_render_slides: %s\n", what.c_str());
  std::abort();
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The file's first and last bytes are those of its format.
bool whole(const std::string& extension, const std::string& s) {
  if (extension == ".png")
    return s.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && endsWith(s, "IEND\xAE\x42\x60\x82");
  if (extension == ".jpg" || extension == ".JPEG")
    return s.rfind("\xFF\xD8\xFF", 0) == 0 && endsWith(s, "\xFF\xD9");
  if (extension == ".gif") return s.rfind("GIF89a", 0) == 0 && endsWith(s, "\x3B");
  return s.rfind("<?xml", 0) == 0 && endsWith(s, "</svg>\n");
}

}  // namespace

namespace fuzzing {

void playSlides(const std::uint8_t* data, std::size_t size) {
  // The folder's name is made first, so that it outlives the clearing.
  static const bool cleared = [] {
    scratch();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratch(), ignored);
    });
    return true;
  }();
  (void)cleared;
  Bytes in(data, size);
  const fs::path root = scratch();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::create_directories(root);

  const std::string extension = in.pick(extensions);
  const Size& picture = sizes[in.next() % std::size(sizes)];
  const bool animated = extension == ".gif" && in.next() % 2;
  const char* const duration = in.pick(durations);
  const char* const rate = in.pick(rates);
  // Within the bound: what is drawn (the frames of an animation together)
  // and what the JPEG encoder refuses before drawing.
  const bool jpeg = extension == ".jpg" || extension == ".JPEG";
  const long long frames =
      animated ? 1 + static_cast<long long>(std::atof(duration) * std::atof(rate)) : 1;
  if (!(jpeg && picture.pixels > jpegBound) && picture.pixels * frames > drawnBound) return;

  const std::string target = (root / ("slide" + extension)).string();
  std::vector<std::string> args{"spirelle-render", "--size", picture.text, "--output", target};
  if (animated) args.insert(args.end(), {"--animate", duration, "--fps", rate});
  for (unsigned n = in.next() % 6; n > 0; --n) {
    switch (in.next() % 7) {
      case 0:
        args.insert(args.end(), {"--integrator", in.next() % 2 ? "accurate" : "specified"});
        break;
      case 1:
        args.insert(args.end(), {"--background", in.next() % 2 ? "transparent" : "white"});
        break;
      case 2:
        args.insert(args.end(), {"--outlines", in.next() % 2 ? "off" : "on"});
        break;
      case 3:
        args.insert(args.end(), {"--animation", in.next() % 2 ? "grow" : "turn"});
        break;
      case 4:
        args.insert(args.end(), {"--type", in.pick(types)});
        break;
      case 5:
        args.insert(args.end(), {"--steps", in.pick(stepCounts)});
        break;
      default:
        args.push_back("--two-colour");
        break;
    }
  }

  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  standin::resetWindows();
  const int status = runRenderTool(static_cast<int>(args.size()), argv.data(), sink);

  if (status != 0 && status != 1 && status != 2) wrong("exit status " + std::to_string(status));
  if (jpeg && picture.pixels > jpegBound && status != 1)
    wrong(std::string(picture.text) + " as JPEG: status " + std::to_string(status) + ", not 1");
  for (const auto& e : fs::directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.') wrong("left behind: " + name);
    if (name != "slide" + extension) wrong("an unexpected file: " + name);
  }
  if (status == 0 && !whole(extension, slurp(target)))
    wrong(std::string(picture.text) + " " + extension + ": the run said 0, the file is not whole");
  if (status != 0 && fs::exists(target)) wrong("a failed run wrote " + target);
}

}  // namespace fuzzing
