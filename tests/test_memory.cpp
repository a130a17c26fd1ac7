// What the memory checks count as obtainable: the machine's available
// memory, never more than the program's control group (a container's limit)
// leaves, and a block allowed only with the reserve kept back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t MB = 1000000;

class ControlGroups : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("spirelle-groups-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // With no groups at all: the machine's own figure.
    standin::setControlGroupFiles((dir / "none").string(), dir.string());
    machine = obtainableMemory();
  }
  void TearDown() override {
    standin::setControlGroupFiles("", "");
    fs::remove_all(dir);
  }
  // Files under the groups' root, as relative path and contents.
  void write(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, text] : files) {
      fs::create_directories((dir / path).parent_path());
      std::ofstream(dir / path) << text;
    }
  }
  std::uint64_t obtainableWith(const std::string& groups) {
    write({{"self-cgroup", groups}});
    standin::setControlGroupFiles((dir / "self-cgroup").string(), dir.string());
    return obtainableMemory();
  }
  fs::path dir;
  std::uint64_t machine = 0;
};

TEST_F(ControlGroups, ALimitedGroupLeavesItsLimitLessWhatItUses) {
  // Version 2: the least left in the group and the groups above it; the
  // file cache the system would drop counts as free.
  write({{"box/memory.max", "300000000\n"},
         {"box/memory.current", "250000000\n"},
         {"box/memory.stat", "anon 190000000\ninactive_file 20000000\n"},
         {"box/inner/memory.max", "max\n"},
         {"box/inner/memory.current", "100000000\n"}});
  EXPECT_EQ(obtainableWith("0::/box/inner\n"), 70 * MB);
  // The same group on a later line, after one of version 1's.
  EXPECT_EQ(obtainableWith("1:name=systemd:/\n0::/box/inner\n"), 70 * MB);
  // Version 1's memory controller, among the others; its "no limit" is a
  // huge number.
  write({{"memory/job/memory.limit_in_bytes", "9223372036854771712\n"},
         {"memory/job/memory.usage_in_bytes", "5000000\n"},
         {"memory/memory.limit_in_bytes", "120000000\n"},
         {"memory/memory.usage_in_bytes", "100000000\n"},
         {"memory/memory.stat", "cache 9\ntotal_inactive_file 30000000\n"}});
  EXPECT_EQ(obtainableWith("5:cpu,cpuacct:/\n4:memory:/job\n0::/\n"), 50 * MB);
  // A group over its limit leaves nothing.
  write({{"full/memory.max", "100\n"}, {"full/memory.current", "200\n"}});
  EXPECT_EQ(obtainableWith("0::/full\n"), 0u);
  EXPECT_FALSE(memoryAllows(1));
}

TEST_F(ControlGroups, WithoutALimitTheMachineDecides) {
  write({{"free/memory.max", "max\n"}, {"free/memory.current", "1000\n"}});
  const std::uint64_t unlimitedGroup = obtainableWith("0::/free\n");
  const std::uint64_t unreadable = obtainableWith("garbage\n0::\n");
  // The machine's figure moves a little between two readings.
  for (const std::uint64_t v : {unlimitedGroup, unreadable}) {
    EXPECT_GT(v, machine / 2);
    EXPECT_LT(v, machine * 2);
  }
}

TEST(MemoryChecks, ABlockIsAllowedOnlyWithTheReserveLeftOver) {
  const std::uint64_t obtainable = memoryReserve + 1000;
  standin::setObtainableMemory(obtainable);
  EXPECT_TRUE(memoryAllows(1000));
  EXPECT_FALSE(memoryAllows(1001));
  standin::setObtainableMemory(memoryReserve - 1);
  EXPECT_FALSE(memoryAllows(0));
  standin::setObtainableMemory(0);
}

}  // namespace
