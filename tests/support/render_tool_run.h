#pragma once

// Runs spirelle-render in this process (its status and what it wrote to its
// error stream) or as its own program (what it printed), in a folder of the
// test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tools/render_tool.h"

struct ToolRun {
  int status;
  std::string err;
};

inline ToolRun runTool(std::vector<std::string> args) {
  args.insert(args.begin(), "spirelle-render");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&buffer, &size);
  const int status = runRenderTool(static_cast<int>(argv.size()), argv.data(), err);
  std::fclose(err);
  ToolRun r{status, std::string(buffer, size)};
  std::free(buffer);
  return r;
}

#ifdef SPIRELLE_RENDER
// The standard output of the built program; `status` is its exit status.
inline std::string printedBy(const std::string& arguments, int& status) {
  std::FILE* out = popen((std::string(SPIRELLE_RENDER) + " " + arguments).c_str(), "r");
  std::string text;
  if (!out) {
    status = -1;
    return text;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  status = pclose(out);
  return text;
}
#endif

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ToolFolder : public testing::Test {
 protected:
  void SetUp() override {
    standin::resetWindows();
    dir = std::filesystem::temp_directory_path() /
          ("spirelle-tool-" + std::to_string(::getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};
