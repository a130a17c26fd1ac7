// Every input of the committed fuzz corpus, played in the ordinary and the
// sanitizer builds too: what the fuzzer once found stays found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/curve_run.h"
#include "fuzz/input_sequence.h"
#include "fuzz/render_run.h"

namespace {

// Each input is read whole into memory before it is played. The folder's order is unspecified, so
// no input may rely on another having run first.
TEST(FuzzCorpus, EveryInputPlaysToAClean0) {
  // The macro must expand to a string literal, as the compiler joins it to the literal after it.
  const std::filesystem::path folder = SPIRELLE_FUZZ_CORPUS "/fuzz_inputs";
  // ASSERT ends the test here if the folder is missing; directory_iterator would otherwise throw.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives size 0, and data() may then be null.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    fuzzing::playInputs(bytes.data(), bytes.size());  // aborts on a wrong end
    ++played;
  }
  // Without this an empty folder would pass, having tested nothing.
  EXPECT_GT(played, 0);
}

TEST(FuzzCorpus, EveryRenderRunLeavesItsFilesOldOrWhole) {
  const std::filesystem::path folder = SPIRELLE_FUZZ_CORPUS "/fuzz_render_files";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode, because a platform that translates line ends would change the input.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    fuzzing::playRenderRun(bytes.data(), bytes.size());  // aborts on a file that lies
    ++played;
  }
  // Subfolders are skipped before the count, so a folder holding nothing else fails too.
  EXPECT_GT(played, 0);
}

TEST(FuzzCorpus, EveryCurveRunEndsCleanly) {
  const std::filesystem::path folder = SPIRELLE_FUZZ_CORPUS "/fuzz_render_curves";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    fuzzing::playCurveRun(bytes.data(), bytes.size());  // aborts on a wrong end
    ++played;
  }
  EXPECT_GT(played, 0);
}

}  // namespace
