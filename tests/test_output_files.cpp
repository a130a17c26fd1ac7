// Output files written whole or not at all: a failure at any step leaves the
// file of that name as it was and no temporary file behind, and says which
// file and why; several outputs are replaced together or not at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "output/output_file.h"
#include "output/output_set.h"
#include "platform/files.h"
#include "platform/device_names.h"
#include "platform/output_lock.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with expected content also
// fails when the file is missing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, destroyed at the end of the statement; the text is flushed and the
// file closed before the caller's next line.
void put(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The names in a folder.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // A directory iterator gives names in no particular order; sorting lets tests compare with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

class OutputFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together give each test its own folder, even when several
    // test programs run at once.
    dir =
        fs::temp_directory_path() / ("spirelle-output-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run may have this name. Tests that
    // list the folder rely on it starting empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(OutputFiles, AFileIsInItsPlaceOnlyAfterCommit) {
  put(dir / "a.txt", "old");
  OutputFile f;
  ASSERT_TRUE(f.open(path("a.txt"))) << f.problem();
  ASSERT_TRUE(f.print("new %d\n", 1));
  // Finishing does not touch the file of that name: the old content is still read back after it,
  // and the new one appears only with commit.
  ASSERT_TRUE(f.finish());
  EXPECT_EQ(slurp(dir / "a.txt"), "old");
  ASSERT_TRUE(f.commit()) << f.problem();
  EXPECT_EQ(slurp(dir / "a.txt"), "new 1\n");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"a.txt"});
}

TEST_F(OutputFiles, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryOne) {
  const struct {
    FileStep step;
    // How much may be written before the failure strikes. With 70000 of the 200000 bytes the first
    // part goes through, so the failure meets a file that is already partly written.
    std::uint64_t afterBytes;
    const char* name;
  } cases[] = {{FileStep::create, 0, "create"},
               {FileStep::write, 0, "first write"},
               {FileStep::write, 70000, "a later write"},
               {FileStep::flush, 0, "flush"},
               {FileStep::close, 0, "close"},
               {FileStep::replace, 0, "replace"}};
  const std::string big(200000, 'x');
  for (const auto& c : cases) {
    put(dir / "keep.png", "the good old picture");
    // Set before open, so that every step, creation included, runs with the failure in place.
    failFileStep(c.step, c.afterBytes);
    OutputFile f;
    // The chain stops at the first call that reports the failure. Which call that is may differ
    // from step to step; the test asks only that one of them does.
    const bool whole = f.open(path("keep.png")) && f.write(big.data(), big.size()) && f.commit();
    EXPECT_FALSE(whole) << c.name;
    EXPECT_EQ(f.problem(), "cannot write " + path("keep.png") + ": No space left on device")
        << c.name;
    EXPECT_EQ(slurp(dir / "keep.png"), "the good old picture") << c.name;
    // f is still alive here, so the temporary file must have been removed by the failure itself
    // and not by the destructor.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"keep.png"}) << c.name;
  }
}

TEST_F(OutputFiles, ADroppedFileLeavesNothingBehind) {
  {
    // The inner block ends f's life without a commit, so the destructor has to remove what was
    // begun.
    OutputFile f;
    ASSERT_TRUE(f.open(path("never.csv")));
    f.print("half of it");
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

TEST_F(OutputFiles, ARealFullDiskIsReportedAndTheOldFileSurvives) {
  // The picture written below is 300000 bytes and the disk holds 64 KiB, so space truly runs out
  // in the middle, without an injected failure.
  SmallDisk disk("full", "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here (needs root)";
  put(disk.path("keep.png"), "the good old picture");
  OutputFile f;
  ASSERT_TRUE(f.open(disk.path("keep.png"))) << f.problem();
  const std::string big(300000, 'x');
  // The result is ignored on purpose of the check after it: a caller that looks only at commit
  // must still learn of a failed write.
  f.write(big.data(), big.size());
  EXPECT_FALSE(f.commit());
  EXPECT_EQ(f.problem(), "cannot write " + disk.path("keep.png") + ": No space left on device");
  EXPECT_EQ(slurp(disk.path("keep.png")), "the good old picture");
  EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{"keep.png"});
}

TEST_F(OutputFiles, DevicesAreWrittenInPlaceAndTheirFailuresReported) {
  OutputFile full;
  // /dev/full opens normally and answers each write with "no space left". As the text may wait in
  // a buffer, print is not checked and the failure has to show by commit at the latest.
  ASSERT_TRUE(full.open("/dev/full")) << full.problem();
  full.print("anything");
  EXPECT_FALSE(full.commit());
  EXPECT_EQ(full.problem(), "cannot write /dev/full: No space left on device");

  OutputFile null;
  ASSERT_TRUE(null.open("/dev/null")) << null.problem();
  null.print("anything");
  EXPECT_TRUE(null.commit()) << null.problem();
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  // Renaming a finished temporary file over /dev/null would leave a regular file there, and a run
  // as root could do that. The node must still be a character device.
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
}

TEST_F(OutputFiles, WhatCannotBeWrittenIsNamedWithTheSystemsReason) {
  fs::create_directories(dir / "folder");
  const struct {
    std::string path, problem;
  } cases[] = {
      {path("folder"), "cannot write " + path("folder") + ": it is a folder"},
      {path("missing/x.csv"),
       "cannot write " + path("missing/x.csv") + ": No such file or directory"},
      {"", "cannot write : No such file or directory"},
  };
  for (const auto& c : cases) {
    OutputFile f;
    EXPECT_FALSE(f.open(c.path));
    EXPECT_EQ(f.problem(), c.problem);
    // A file that never opened must not commit either, so a caller who missed the failed open is
    // still told.
    EXPECT_FALSE(f.commit());
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"folder"});
}

TEST_F(OutputFiles, AReplacementKeepsThePermissionsAndGoesThroughALink) {
  put(dir / "real.csv", "old");
  // Mode 0640 differs from the 0644 a new file gets under the usual umask 022, so a replacement
  // that did not carry the old mode over would show.
  fs::permissions(dir / "real.csv",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(dir / "real.csv", dir / "link.csv");
  OutputFile f;
  ASSERT_TRUE(f.open(path("link.csv")));
  f.print("new");
  ASSERT_TRUE(f.commit()) << f.problem();
  // A rename onto link.csv would replace the link itself and leave real.csv with its old text; the
  // link has to be followed first.
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(slurp(dir / "real.csv"), "new");
  EXPECT_EQ(fs::status(dir / "real.csv").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(OutputFiles, SeveralOutputsAreReplacedAllOrNone) {
  put(dir / "a", "old a");
  put(dir / "b", "old b");
  {
    OutputFile a, b;
    ASSERT_TRUE(a.open(path("a")) && b.open(path("b")));
    a.print("new a");
    // Marks b as unfit with a reason of the caller's own. commitAll must give back that text and
    // hold back a as well, although nothing is wrong with a.
    b.refuse("b is unfit");
    std::string problem;
    EXPECT_FALSE(commitAll({&a, &b}, problem));
    EXPECT_EQ(problem, "b is unfit");
  }
  EXPECT_EQ(slurp(dir / "a"), "old a");
  EXPECT_EQ(slurp(dir / "b"), "old b");
  {
    OutputFile a, b;
    ASSERT_TRUE(a.open(path("a")) && b.open(path("b")));
    a.print("new a");
    b.print("new b");
    // Both files are written by now, so the failure strikes inside commitAll. a comes first in the
    // list and meets it first, which is why the message names a.
    failFileStep(FileStep::flush);
    std::string problem;
    EXPECT_FALSE(commitAll({&a, &b}, problem));
    EXPECT_EQ(problem, "cannot write " + path("a") + ": No space left on device");
  }
  EXPECT_EQ(slurp(dir / "a"), "old a");
  EXPECT_EQ(slurp(dir / "b"), "old b");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a", "b"}));
  {
    OutputFile a, b;
    ASSERT_TRUE(a.open(path("a")) && b.open(path("b")));
    a.print("new a");
    b.print("new b");
    std::string problem;
    EXPECT_TRUE(commitAll({&a, &b}, problem)) << problem;
  }
  EXPECT_EQ(slurp(dir / "a"), "new a");
  EXPECT_EQ(slurp(dir / "b"), "new b");
}

TEST_F(OutputFiles, TwoNamesForOneFileAreFoundBeforeAnythingIsWritten) {
  put(dir / "there", "x");
  // A hard link has no target to follow: only the device and inode show that it is the same file
  // as "there".
  fs::create_hard_link(dir / "there", dir / "hard");
  fs::create_symlink(dir / "there", dir / "soft");
  // The target is relative to the link's own folder and does not exist yet, so there is no inode
  // to compare; the two names match only if the link's text is followed.
  fs::create_symlink("new.png", dir / "dangling");
  // "sub/.." leads back only if sub exists.
  fs::create_directories(dir / "sub");
  const struct {
    std::string a, b;
    bool distinct;
  } cases[] = {
      {path("f"), path("f"), false},
      {path("f"), (dir / "." / "f").string(), false},
      {path("f"), (dir / "sub" / ".." / "f").string(), false},
      {path("there"), path("hard"), false},
      {path("there"), path("soft"), false},
      {path("new.png"), path("dangling"), false},
      {path("f"), path("g"), true},
      {path("f"), path("sub/f"), true},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(outputsAreDistinct({{"--output", c.a}, {"--stations", c.b}}, problem), c.distinct)
        << c.a << " / " << c.b;
    // The message quotes the second path as it was given, not as resolved: for "there" and "soft"
    // it ends with the path of "soft".
    if (!c.distinct) {
      EXPECT_EQ(problem, "--output and --stations name the same file " + c.b +
                             "; give each output its own file");
    }
  }
}

}  // namespace

namespace {

// Whether a lock of `folder` (flock(2) on the folder itself) is being waited
// for: the kernel lists a waiting request in /proc/locks as "->" before the
// device and inode of what it waits on.
bool aLockOfItIsWaitedFor(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  // Written as the kernel writes it, device numbers in hex and inode in decimal: device 8:1 with
  // inode 1234 becomes " 08:01:1234 ". The spaces at both ends keep inode 123 from matching 1234.
  char id[64];
  std::snprintf(id, sizeof id, " %02x:%02x:%llu ", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  // Opened afresh on each call, so a caller that polls sees the locks of that moment.
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(id) != std::string::npos) return true;
  return false;
}

// A run's set while another holds the folder: it waits (seen waiting for the
// lock, none of its files there yet), then goes in whole.
TEST_F(OutputFiles, ASetWaitsForAnotherRunThatIsPuttingItsFilesInTheSameFolder) {
  OutputFile a, b;
  ASSERT_TRUE(a.open(path("a.png")) && a.print("mine") && b.open(path("b.svg")) && b.print("mine"));
  // Declared outside the block because it may be joined only after the lock is released; a join
  // inside would wait for a thread that is itself waiting for the lock.
  std::thread other;
  {
    // Held until the end of the block. Only the folder of the path matters; x.png is never
    // created.
    const OutputLock held({path("x.png")});
    other = std::thread([&] {
      std::string problem;
      EXPECT_TRUE(commitAll({&a, &b}, problem)) << problem;
    });
    // Until it waits, or has gone in without waiting.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool waiting = false;
    // Three ways out: the waiter is seen, b.svg is there because the set went in without waiting,
    // or ten seconds have passed. The checks after the loop tell them apart.
    while (!(waiting = aLockOfItIsWaitedFor(dir)) && !fs::exists(dir / "b.svg") &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // These checks must not return early: leaving the test with the thread still joinable would
    // end the whole program through std::terminate.
    EXPECT_TRUE(waiting) << "the other run did not wait for the folder";
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    EXPECT_FALSE(fs::exists(dir / "b.svg"));
  }
  other.join();
  EXPECT_EQ(slurp(dir / "a.png"), "mine");
  EXPECT_EQ(slurp(dir / "b.svg"), "mine");
}

// One folder by two names ("x" and "x/.") is locked once: a second lock on
// it would wait for the run itself, for ever.
TEST_F(OutputFiles, AFolderByTwoNamesIsLockedOnce) {
  // A join has no time limit. The promise gives the test something it can wait for with one.
  std::promise<void> unlocked;
  std::future<void> done = unlocked.get_future();
  // A flock lock belongs to one opening of the folder, so a second opening conflicts even within
  // the same thread. The two paths name their folder as "dir" and "dir/.", which a comparison of
  // plain text would take for two folders.
  std::thread run([&] {
    { const OutputLock held({path("a.png"), (dir / "." / "b.svg").string()}); }
    unlocked.set_value();
  });
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "the run waits for its own lock of one folder\n");
    // The stuck thread can be neither joined nor destroyed, so the process ends at once without
    // running destructors. stderr is unbuffered, so the message is already out.
    std::_Exit(1);
  }
  run.join();
}

// Any name the system takes can be written: the new file's own name is short.
TEST_F(OutputFiles, ANameAsLongAsTheSystemAllowsCanBeWritten) {
  // 255 bytes is the usual limit for one name, and ".png" is counted in each length. A temporary
  // name made by adding six characters to the target's would already be too long at 250.
  for (const std::size_t length : {242u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".png";
    OutputFile f;
    ASSERT_TRUE(f.open(path(name))) << length << ": " << f.problem();
    ASSERT_TRUE(f.print("long"));
    ASSERT_TRUE(f.finish() && f.commit()) << f.problem();
    EXPECT_EQ(slurp(dir / name), "long");
  }
}

}  // namespace

namespace {

// Only the last part of the path counts, up to its first dot and without spaces before it:
// "prn.tar.gz" and "lpt1 .txt" are devices, "con/x.csv" is not. COM and LPT need exactly one
// digit, so COM10 and LPT are ordinary names. The superscript one, C2 B9 in UTF-8, counts as a
// digit; C2 B4, an accent, does not.
TEST(DeviceNames, WindowsReservedNamesAreKnownWithAnyCaseExtensionAndFolder) {
  const struct {
    const char* path;
    bool device;
  } cases[] = {
      {"CON", true},         {"aux.csv", true},     {"C:\\data\\Com1.png", true},
      {"nul", true},         {"prn.tar.gz", true},  {"LPT9", true},
      {"lpt1 .txt", true},   {"COM1.", true},       {"x/conin$", true},
      {"COM\xC2\xB9", true}, {"COM0", true},        {"COM10", false},
      {"console.csv", false}, {"auxiliary", false}, {"wire.csv", false},
      {"con/x.csv", false},  {"", false},           {"LPT", false},
      {"lpt0.png", true},    {"C:\\com0", true},    {"COM\xC2\xB4", false},
      // \\?\ hands the name to the file system as it is.
      {"\\\\?\\Z:\\data\\con.png", false}, {"\\\\?\\C:\\NUL", false},
      {"\\\\?\\UNC\\server\\share\\aux", false}, {"\\\\?\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWindowsDeviceName(c.path), c.device) << c.path;
}

}  // namespace
