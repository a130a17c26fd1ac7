// The pictures committed in docs/ are what their scripts make with today's
// spirelle-render: a change that alters them fails here until the scripts
// are run again (scripts/make-pictures, scripts/make-gallery,
// scripts/make-helices, scripts/make-closed).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/png_image.h"

namespace fs = std::filesystem;

namespace {

struct Script {
  const char* name;
  const char* folder;  // of the committed pictures, in the source tree
};

// GoogleTest finds this by argument-dependent lookup and names the script in its messages instead
// of printing the struct's bytes.
void PrintTo(const Script& script, std::ostream* os) {
  *os << "scripts/" << script.name;
}

class DocsPictures : public testing::TestWithParam<Script> {};

TEST_P(DocsPictures, AreWhatTheirScriptMakes) {
  const Script& script = GetParam();
  const fs::path drawn = fs::path(SPIRELLE_BINARY_DIR) / "docs-pictures" / script.name;
  // Pictures left by an earlier run would otherwise be compared and counted as if drawn now.
  fs::remove_all(drawn);
  // The script takes its output folder and renderer from the environment. Single quotes keep paths
  // with spaces whole, and only standard output is dropped, so the script's errors still show.
  const std::string command = std::string("OUT='") + drawn.string() + "' SPIRELLE_RENDER='" +
                              SPIRELLE_RENDER + "' '" + SPIRELLE_SOURCE_DIR + "/scripts/" +
                              script.name + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const fs::path committed = fs::path(SPIRELLE_SOURCE_DIR) / script.folder;
  int pictures = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(drawn)) {
    ++pictures;
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    const standin::Image made = testsupport::readPng(e.path().string());
    const standin::Image kept = testsupport::readPng((committed / name).string());
    ASSERT_FALSE(made.isNull());
    ASSERT_FALSE(kept.isNull()) << script.folder << "/" << name << " is not committed";
    // Sizes first: the loop below indexes both pixel arrays by the count of the drawn one.
    ASSERT_EQ(kept.width, made.width);
    ASSERT_EQ(kept.height, made.height);
    int differing = 0;
    for (std::size_t i = 0; i < made.pixels.size(); ++i)
      differing += made.pixels[i] != kept.pixels[i];
    EXPECT_EQ(differing, 0) << script.folder << "/" << name << " is no longer what scripts/"
                            << script.name << " makes: run it again";
  }
  // A script that succeeds but draws nothing would skip the loop and every check in it.
  EXPECT_GT(pictures, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DocsPictures,
                         testing::Values(Script{"make-pictures", "docs"},
                                         Script{"make-gallery", "docs/gallery"},
                                         Script{"make-helices", "docs/integrator"},
                                         Script{"make-closed", "docs/closed"}),
                         [](const testing::TestParamInfo<Script>& info) {
                           // Drops the five characters of "make-", so "make-gallery" becomes
                           // "gallery": GoogleTest allows no hyphen in a parameter's name. A new
                           // script's name needs the same prefix.
                           return std::string(info.param.name).substr(5);
                         });

}  // namespace
