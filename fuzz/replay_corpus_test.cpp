// Every input of the committed fuzz corpus, played in the ordinary and the
// sanitizer builds too: what the fuzzer once found stays found.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/curve_run.h"
#include "fuzz/input_sequence.h"
#include "fuzz/option_run.h"
#include "fuzz/render_run.h"
#include "fuzz/slides_run.h"

namespace {

namespace fs = std::filesystem;

// Each fuzz target's corpus folder and what plays one of its inputs as the
// target does; each aborts on a wrong end.
struct Corpus {
  const char* target;
  void (*play)(const std::uint8_t* data, std::size_t size);
};
const Corpus corpora[] = {
    {"fuzz_inputs", fuzzing::playInputs},                // a clean 0
    {"fuzz_render_options", fuzzing::playRenderOptions},  // 0 or 2, nothing written
    {"fuzz_render_files", fuzzing::playRenderRun},        // files old or whole
    {"fuzz_render_curves", fuzzing::playCurveRun},        // outputs all or none
    {"fuzz_render_slides", fuzzing::playSlides},          // refused or whole, nothing left
};

void PrintTo(const Corpus& c, std::ostream* out) {
  *out << c.target;
}

class FuzzCorpus : public testing::TestWithParam<Corpus> {};

TEST_P(FuzzCorpus, EveryInputPlaysToItsEnd) {
  const Corpus& c = GetParam();
  const fs::path folder = fs::path(SPIRELLE_FUZZ_CORPUS) / c.target;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int played = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    c.play(bytes.data(), bytes.size());
    ++played;
  }
  EXPECT_GT(played, 0);
}

INSTANTIATE_TEST_SUITE_P(EachTarget, FuzzCorpus, testing::ValuesIn(corpora),
                         [](const testing::TestParamInfo<Corpus>& info) {
                           return std::string(info.param.target);
                         });

// A corpus with no row above would never be played.
TEST(FuzzCorpora, EachHasItsRow) {
  std::set<std::string> known;
  for (const Corpus& c : corpora) known.insert(c.target);
  int folders = 0;
  for (const auto& entry : fs::directory_iterator(SPIRELLE_FUZZ_CORPUS)) {
    if (!entry.is_directory()) continue;
    ++folders;
    EXPECT_TRUE(known.count(entry.path().filename().string()))
        << entry.path() << " is replayed by no row";
  }
  EXPECT_EQ(folders, static_cast<int>(known.size()));
}

}  // namespace
