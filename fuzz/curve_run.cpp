/*
 * Turns one fuzz input into a command line, runs the render tool on it in this process and aborts
 * when the result breaks a rule. The first two bytes choose the options and the rest supplies up
 * to three texts for formulas, samples and the view. Files go to a scratch folder shared by all
 * runs of the process, so old outputs are deleted before a run and checked against the exit status
 * after it.
 */
#include "fuzz/curve_run.h"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tools/render_tool.h"

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps fuzzers running side by side apart. The exit handler is
// registered after the path is built, so it runs before the path is destroyed.
fs::path scratch() {
  static const fs::path folder = [] {
    std::error_code e;
    const fs::path base =
        fs::is_directory("/dev/shm", e) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path f = base / ("spirelle-fuzz-curves-" + std::to_string(::getpid()));
    fs::create_directories(f, e);
    return f;
  }();
  static const bool cleared = [] {
    return std::atexit([] {
             std::error_code ignored;
             fs::remove_all(folder, ignored);
           }) == 0;
  }();
  (void)cleared;
  return folder;
}

[[noreturn]] void wrong(const std::string& what) {
  std::fprintf(stderr, "fuzz_render_curves: %s\n", what.c_str());
  std::abort();
}

// Each table has four entries to match the modulo 4 that indexes it. With extra = 6, 6 % 4 picks
// 64x48 and (6 >> 2) % 4 picks 10 steps.
const char* const sizes[] = {"24x18", "2x2", "64x48", "1x1"};
const char* const steps[] = {"40", "10", "125", "3"};
const char* const types[] = {"pseudobaseball", "helix", "random", "ruffle"};

}  // namespace

void playCurveRun(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const unsigned mode = data[0], extra = data[1];
  // The rest of the input: up to three texts, separated by NUL bytes.
  std::vector<std::string> texts(1);
  // Once three texts exist, further NUL bytes stay inside the third.
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0 && texts.size() < 3)
      texts.emplace_back();
    else
      texts.back().push_back(static_cast<char>(data[i]));
  }
  // Missing texts become empty, so texts[0] to texts[2] can be read whatever the input's length.
  texts.resize(3);
  const fs::path root = scratch();
  const fs::path csv = root / "curve.csv";
  std::vector<std::string> args{"spirelle-render", "--screen", "96x72", "--size",
                                sizes[extra % 4], "--steps", steps[(extra >> 2) % 4]};
  switch (mode % 5) {
    case 0:
      args.insert(args.end(), {"--kappa", texts[0], "--tau", texts[1]});
      break;
    case 1:
      args.insert(args.end(), {mode & 0x80 ? "--tau" : "--kappa", texts[0]});
      break;
    case 2:
    case 3: {
      // The temporary stream closes at the end of this statement, so the samples are on file
      // before the tool runs.
      std::ofstream(csv, std::ios::binary | std::ios::trunc) << texts[0];
      args.insert(args.end(), {"--curve", csv.string()});
      break;
    }
    default:
      args.insert(args.end(), {"--type", types[(mode >> 3) % 4]});
      break;
  }
  if (mode & 0x10) args.insert(args.end(), {"--view", texts[2]});
  if (mode & 0x20) args.push_back(mode & 0x40 ? "--report=json" : "--report");
  if (extra & 0x10) args.push_back("--two-colour");
  if (extra & 0x20) args.push_back("--fast-shading");
  const char* const names[] = {"p.png", "s.csv", "m.obj", "v.svg"};
  const char* const options[] = {"--output", "--stations", "--obj", "--svg"};
  // A file from an earlier run would look like one left by a failed run.
  for (const char* name : names) fs::remove(root / name);
  // The picture is requested in every run. Bit 0x40 of extra adds --obj (i = 2), and bit 0x80 adds
  // both --stations and --svg (i = 1 and 3).
  for (int i = 0; i < 4; ++i)
    if (i == 0 || (extra & (0x40 << (i & 1))))
      args.insert(args.end(), {options[i], (root / names[i]).string()});

  // The pointers refer into the strings of args, which must not change from here until the run
  // ends.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  standin::resetWindows();
  const int status = runRenderTool(static_cast<int>(args.size()), argv.data(), sink);
  if (status != 0 && status != 1 && status != 2) wrong("exit status " + std::to_string(status));
  for (int i = 0; i < 4; ++i) {
    const bool asked = std::find(args.begin(), args.end(), options[i]) != args.end();
    const bool there = fs::exists(root / names[i]);
    if (status == 0 && asked && (!there || fs::file_size(root / names[i]) == 0))
      wrong(std::string(options[i]) + ": the run said 0 but wrote nothing");
    if (status != 0 && there) wrong(std::string(options[i]) + ": a failed run left a file");
  }
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename().string()[0] == '.') wrong("left behind: " + e.path().string());
}

}  // namespace fuzzing
