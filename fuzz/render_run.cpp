/*
 * Turns a string of bytes into one command line for runRenderTool, runs it inside this process and
 * aborts when the files and the exit status disagree. The bytes are used in order: the first says
 * which old files are laid in the scratch folder, later ones pick options, output targets and
 * perhaps a planned file failure. The checks rely on the same first byte to tell a file that was
 * there before from one that was not. The scratch folder is shared by the runs of a process and
 * laid afresh for each, so runs must not overlap.
 */
#include "fuzz/render_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_bytes.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "tools/render_tool.h"

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

// Values for each option: ordinary ones, edges, and some that are refused.
const char* const types[] = {"pseudobaseball", "helix", "vortex", "phone-cord", "ruffle", "random"};
const char* const stepCounts[] = {"1", "2", "10", "125", "300", "0", "-5", "1e3", " 7", "x"};
// 1e308 is close to the largest double and 1e-320 is subnormal.
const char* const stepSizes[] = {"0.1", "0.3", "1e308", "1e-320", "0x10", "-1", "nan"};
const char* const widths[] = {"0.3", "1e300", "0", "2"};
// 1e309 is past the range of a double.
const char* const multipliers[] = {"1", "-2.5", "1e309", "1e200", "0"};
const char* const sizes[] = {"2x2", "16x12", "64x48", "40x30", "1x1", "0x5", "99999x2"};
const char* const keys[] = {"N", "n", "W", "K", "t"};
const char* const seeds[] = {"1", "65535", "65536"};
const char* const flags[] = {"--two-colour", "--fast-shading", "--light-below"};
const char* const rotations[] = {"0.3,0.2,0.1", "1e308,0,0", "1,2"};
// 1e-400 is too small for a double, even a subnormal one.
const char* const dollies[] = {"2", "-1e308", "1e-400"};

const char* const outputOptions[] = {"--output", "--stations", "--obj", "--svg"};
// Targets in the scratch folder; "link" is a symbolic link to a.png.
const char* const targets[] = {"a.png",  "b.csv",     "c.obj",     "d.svg",
                               "a.png",  "sub/e.png", "link",      "missing/x",
                               "folder", "/dev/full", "/dev/null", ""};
// The files that may exist before a run, each holding "old NAME".
const char* const existing[] = {"a.png", "b.csv", "c.obj", "d.svg", "sub/e.png"};

// A folder of this process's own, in memory where the system has such a
// place (flushing to a disk would make each run a hundred times slower).
fs::path scratch() {
  static const fs::path folder = [] {
    std::error_code e;
    const fs::path base =
        fs::is_directory("/dev/shm", e) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folders.
    return base / ("spirelle-fuzz-files-" + std::to_string(::getpid()));
  }();
  // Registered after the folder's path is built, so at exit the handler runs before that path is
  // destroyed.
  static const bool cleared = [] {
    return std::atexit([] {
             std::error_code ignored;
             fs::remove_all(folder, ignored);
           }) == 0;
  }();
  (void)cleared;
  return folder;
}

// A file that cannot be opened reads as an empty string, which passes neither whole() nor the
// comparison with "old NAME".
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Aborting runs no atexit handlers, so the scratch folder stays behind for a look at what went
// wrong.
[[noreturn]] void wrong(const std::string& what) {
  std::fprintf(stderr, "fuzz_render_files: %s\n", what.c_str());
  std::abort();
}

// Needs four bytes from `at` on. Each goes through uint8_t first, as a negative char would
// otherwise spread its sign over the higher bits.
std::uint32_t bigEndian(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) |
         (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint8_t(s[at + 3]);
}

// The size test comes first because the subtraction would wrap for an ending longer than the
// string.
bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A whole PNG: the signature, then chunks each with a right CRC, the first
// IHDR and the last IEND, ending exactly at the end of the file.
bool wholePng(const std::string& s) {
  if (s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  std::size_t at = 8;
  std::string last;
  bool first = true;
  // A chunk takes 12 bytes besides its data: length, type and CRC, four each.
  while (at + 12 <= s.size()) {
    const std::uint32_t n = bigEndian(s, at);
    // Summed in 64 bits, so that a damaged length near 2^32 cannot wrap round and pass.
    if (at + 12 + std::uint64_t(n) > s.size()) return false;
    std::uint32_t c = 0xFFFFFFFFu;
    // The CRC covers the type and the data but not the length, hence the start at + 4.
    for (std::size_t i = at + 4; i < at + 8 + n; ++i) {
      c ^= std::uint8_t(s[i]);
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    if ((c ^ 0xFFFFFFFFu) != bigEndian(s, at + 8 + n)) return false;
    last = s.substr(at + 4, 4);
    if (first && last != "IHDR") return false;
    first = false;
    at += 12 + n;
  }
  // Stray bytes too few for a chunk end the loop with `at` short of the size; a bare signature
  // leaves `last` empty. Both are refused.
  return at == s.size() && last == "IEND";
}

// A whole mesh: as many vertices, normals and faces as its first line says.
bool wholeObj(const std::string& s) {
  long stations = -1;
  if (std::sscanf(s.c_str(), "# Spirelle ribbon: %ld stations", &stations) != 1) return false;
  long v = 0, vn = 0, f = 0;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t end = s.find('\n', at);
    // A last line without its newline counts as a file cut short.
    if (end == std::string::npos) return false;
    if (s.compare(at, 2, "v ") == 0) ++v;
    if (s.compare(at, 3, "vn ") == 0) ++vn;
    if (s.compare(at, 2, "f ") == 0) ++f;
    at = end + 1;
  }
  // Each station gives two vertices and one normal, and each neighbouring pair one face: 10
  // stations need 20, 10 and 9. A single station has no face.
  return v == 2 * stations && vn == stations && f == (stations > 1 ? stations - 1 : 0);
}

// --output writes the format its name ends in: SVG for .svg, PNG for the
// targets' other names.
bool whole(const std::string& option, const std::string& name, const std::string& s) {
  if (option == "--output" && !endsWith(name, ".svg")) return wholePng(s);
  if (option == "--stations") return s.rfind("station,", 0) == 0 && endsWith(s, "\n");
  if (option == "--obj") return wholeObj(s);
  return s.rfind("<?xml", 0) == 0 && endsWith(s, "</svg>\n");
}

// Bit i of `present` lays existing[i]: 5 (binary 101) lays a.png and c.obj. Without bit 0 the link
// dangles, since a.png is absent.
void lay(const fs::path& root, unsigned present) {
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::create_directories(root / "sub");
  fs::create_directories(root / "folder");
  fs::create_symlink("a.png", root / "link");
  for (unsigned i = 0; i < std::size(existing); ++i)
    if (present & (1u << i)) std::ofstream(root / existing[i]) << "old " << existing[i];
}

// Every temporary file was cleared away.
void noneLeft(const fs::path& root) {
  // None of the names laid or targeted starts with a dot, so one that does is taken for a
  // temporary file.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename().string()[0] == '.') wrong("left behind: " + e.path().string());
}

}  // namespace

void playRenderRun(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const fs::path root = scratch();
  const unsigned present = in.next();
  lay(root, present);

  // A small screen: clearing a full one's surface would be most of a run.
  std::vector<std::string> args{"spirelle-render", "--screen", "96x72"};
  for (unsigned n = in.next() % 10; n > 0; --n) {
    switch (in.next() % 11) {
      case 0:
        args.insert(args.end(), {"--type", in.pick(types)});
        break;
      case 1:
        args.insert(args.end(), {"--steps", in.pick(stepCounts)});
        break;
      case 2:
        args.insert(args.end(), {"--step-size", in.pick(stepSizes)});
        break;
      case 3:
        args.insert(args.end(), {"--width", in.pick(widths)});
        break;
      case 4:
        args.insert(args.end(), {"--kappa-multiplier", in.pick(multipliers)});
        break;
      case 5:
        args.insert(args.end(), {"--size", in.pick(sizes)});
        break;
      case 6:
        args.insert(args.end(), {"--keys", in.pick(keys)});
        break;
      case 7:
        args.insert(args.end(), {"--seed", in.pick(seeds)});
        break;
      case 8:
        args.push_back(in.pick(flags));
        break;
      case 9:
        args.insert(args.end(), {"--rotate", in.pick(rotations)});
        break;
      default:
        args.insert(args.end(), {"--dolly", in.pick(dollies)});
        break;
    }
  }
  // The last target given for each output option is the one it writes.
  std::map<std::string, std::string> target;
  for (unsigned n = in.next() % 6; n > 0; --n) {
    const std::string option = in.pick(outputOptions);
    const std::string name = in.pick(targets);
    // An empty name is passed on as it is; joined to the root it would name the scratch folder
    // instead.
    const std::string path = name.empty() || name[0] == '/' ? name : (root / name).string();
    args.insert(args.end(), {option, path});
    target[option] = name;
  }
  // 1 to 5 plan a failure at steps 0 to 4; 0, 6 and 7 leave the run undisturbed.
  const unsigned failure = in.next() % 8;
  if (failure >= 1 && failure <= 5)
    failFileStep(static_cast<FileStep>(failure - 1), std::uint64_t(in.next()) * 4099);

  // The pointers lead into the strings of `args`, which must not change or grow until the run is
  // over. The closing null is not counted in the argument count, as in main.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  standin::resetWindows();
  const int status = runRenderTool(static_cast<int>(args.size()), argv.data(), sink);
  // A planned failure that this run never reached must not strike the next one.
  clearPlannedFileFailures();

  if (status != 0 && status != 1 && status != 2) wrong("exit status " + std::to_string(status));
  noneLeft(root);
  if (!fs::is_directory(root / "folder")) wrong("the folder was replaced");
  for (const auto& [option, name] : target) {
    if (name.empty() || name == "/dev/null") continue;
    // These can never be written, so only a status of 0 is wrong, and there is no file to compare
    // afterwards.
    const bool cannot = name == "missing/x" || name == "folder" || name == "/dev/full";
    if (cannot && status == 0)
      wrong(option + " " + name + " cannot be written, yet the run said 0");
    if (cannot) continue;
    // Writing to the link has to show in a.png, so that is the file examined.
    const std::string real = name == "link" ? "a.png" : name;
    const fs::path file = root / real;
    bool before = false;
    for (unsigned i = 0; i < std::size(existing); ++i)
      before = before || (real == existing[i] && (present & (1u << i)));
    // Old text fails whole(), so a success that left the old file alone is caught. So are two
    // options of different formats on one file, say --obj and --stations both on b.csv: one
    // content cannot satisfy both. After a failure, a file laid before must still hold its old
    // text and an absent one must still be absent.
    if (status == 0) {
      if (!fs::exists(file) || !whole(option, real, slurp(file)))
        wrong(option + " " + name + ": the run said 0 but the file is not a whole new one");
    } else if (before ? slurp(file) != "old " + real : fs::exists(file)) {
      wrong(option + " " + name + ": the run failed (" + std::to_string(status) +
            ") but the file changed");
    }
  }
}

}  // namespace fuzzing
