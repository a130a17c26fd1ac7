// spirelle-render's files: each one whole or not at all, all of a run or
// none, a failure never answered with 0, and the option values it reads.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/png_image.h"
#include "support/render_tool_run.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. Binary mode keeps the bytes as given, and the unnamed stream
// closes at the end of the statement, so the file is complete before the caller starts a run.
void put(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The names are sorted because directory_iterator gives them in no fixed order. Comparing the
// whole list, and not just looking for one name, is how these tests notice a temporary file left
// beside the outputs.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

using RenderOutputs = ToolFolder;

// Every write to /dev/full fails with "No space left on device". The run must end with 1, the
// status these tests expect when an output fails; 2 stands for options that are refused.
TEST_F(RenderOutputs, AFullDeviceIsAFailure) {
  const ToolRun r = runTool({"--output", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "spirelle-render: cannot write /dev/full: No space left on device\n");
}

TEST_F(RenderOutputs, OnAFullDiskEveryKindOfOutputFailsAndTheOldFileStays) {
  SmallDisk disk("render", "size=12k");
  // Without the right to mount, the case is skipped and not failed, so a run without root says
  // nothing about a full disk.
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here (needs root)";
  const struct {
    const char* option;
    const char* name;
  } cases[] = {{"--output", "keep.png"},
               {"--stations", "keep.csv"},
               {"--obj", "keep.obj"},
               {"--svg", "keep.svg"}};
  for (const auto& c : cases) {
    const std::string target = disk.path(c.name);
    put(target, "the good old file");
    // The test relies on each kind of output needing more room than the 12k disk has left at this
    // size and step count. With smaller values one could fit, and its run would end with 0.
    const ToolRun r = runTool({"--size", "400x300", "--steps", "400", c.option, target});
    EXPECT_EQ(r.status, 1) << c.option;
    EXPECT_EQ(r.err, "spirelle-render: cannot write " + target + ": No space left on device\n");
    EXPECT_EQ(slurp(target), "the good old file") << c.option;
    // The old file must be the sole name in the folder: a partly written temporary file would show
    // up here as a second one.
    EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{c.name}) << c.option;
    // Frees the room and the name for the next case, whose list of names must again hold a single
    // entry.
    fs::remove(target);
  }
}

TEST_F(RenderOutputs, OneFailedOutputLeavesEveryOtherFileOfTheRunAsItWas) {
  const std::string keep = path("keep.png"), csv = path("keep.csv");
  put(keep, "the good old picture");
  put(csv, "the good old stations");
  // Each case pairs an output that could succeed with one that cannot, in either order on the
  // command line, so the good one must wait for the bad one.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      // The mesh is refused after the picture was drawn.
      {{"--output", keep, "--step-size", "1e308", "--obj", path("x.obj")},
       "spirelle-render: station 1 has a coordinate that a mesh cannot hold (not a finite number "
       "within +-3.4e38); no mesh written\n"},
      // A folder that is not there is found before anything is drawn.
      {{"--stations", "/nonexistent/x.csv", "--output", keep},
       "spirelle-render: cannot write /nonexistent/x.csv: No such file or directory\n"},
      {{"--output", keep, "--svg", path(".")},
       "spirelle-render: cannot write " + path(".") + ": it is a folder\n"},
  };
  for (const auto& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(slurp(keep), "the good old picture");
    // x.obj must not appear, nor any temporary file, and keep.csv is still there although no case
    // in the table names it as an output.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"keep.csv", "keep.png"}));
  }
  // The disk fills while the last output is flushed: none is replaced.
  failFileStep(FileStep::flush);
  // The failure planned just above takes effect in this run. Two outputs replace old files and
  // new.svg would be a new one, so the checks below cover both an old file kept and a new one not
  // created.
  const ToolRun r = runTool({"--output", keep, "--stations", csv, "--svg", path("new.svg")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "spirelle-render: cannot write " + keep + ": No space left on device\n");
  EXPECT_EQ(slurp(keep), "the good old picture");
  EXPECT_EQ(slurp(csv), "the good old stations");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"keep.csv", "keep.png"}));
}

TEST_F(RenderOutputs, AllOutputsOfARunReplaceTheirFilesTogether) {
  const std::string png = path("a.png"), csv = path("a.csv"), obj = path("a.obj"),
                    svg = path("a.svg");
  // Each file starts with text that no real output has, so the checks on their beginnings below
  // prove that all four were replaced.
  for (const std::string& p : {png, csv, obj, svg}) put(p, "old");
  const ToolRun r = runTool({"--size", "64x48", "--steps", "20", "--output", png, "--stations", csv,
                             "--obj", obj, "--svg", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  const standin::Image picture = testsupport::readPng(png);
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 48);
  // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
  // "begins with"; otherwise it is npos.
  EXPECT_EQ(slurp(csv).rfind("station,", 0), 0u);
  EXPECT_EQ(slurp(obj).rfind("# Spirelle ribbon: 20 stations", 0), 0u);
  EXPECT_EQ(slurp(svg).rfind("<?xml", 0), 0u);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.csv", "a.obj", "a.png", "a.svg"}));
}

TEST_F(RenderOutputs, TwoOutputsNamingOneFileAreRefusedBeforeAnythingIsDone) {
  put(dir / "f", "old");
  // The same file is spelled in different ways: plainly, through "." and through "sub/..". In the
  // second case g does not exist yet, so two equal names must be recognised without a file to look
  // at.
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--output", path("f"), "--stations", path("f")}, "--output and --stations"},
      {{"--obj", path("g"), "--svg", (dir / "." / "g").string()}, "--obj and --svg"},
      {{"--output", path("f"), "--stations", path("x"), "--svg", (dir / "sub/../f").string()},
       "--output and --svg"},
  };
  // The third case's path goes through sub, and the system resolves sub/../f to f just when sub
  // exists.
  fs::create_directories(dir / "sub");
  for (const auto& c : cases) {
    const ToolRun r = runTool(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("spirelle-render: " + c.named + " name the same file ", 0), 0u) << r.err;
    EXPECT_EQ(slurp(dir / "f"), "old");
    // Neither g nor x may have been created, since the refusal comes before any output is begun.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"f", "sub"}));
  }
}

// The program started on its own, in `folder`; its process id.
pid_t startRenderer(const std::filesystem::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), SPIRELLE_RENDER);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // This environment, where under AddressSanitizer the faults stay the
  // program's own to answer; made before the fork, which may not allocate.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asanOptions = "ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                            ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) envp.push_back(*e);
  envp.push_back(asanOptions.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // As from a terminal: no signal ignored or blocked, whatever this test
    // inherited, and no core file left by the signals that would write one.
    for (int s = 1; s < NSIG; ++s) std::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (::chdir(folder.c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Every signal that ends a program and can be caught (only SIGKILL cannot):
// Ctrl-C, kill, a closed terminal, Ctrl-\, a CPU-time limit, the timers,
// the user's and the real-time signals, an abort, a trap and the faults.
TEST_F(RenderOutputs, AnInterruptedRunLeavesTheOldFilesAndNoTemporaryOnes) {
  put(dir / "keep.png", "the good old picture");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGTRAP, SIGABRT, SIGPOLL, SIGSYS, SIGSEGV, SIGBUS,
                           SIGFPE, SIGILL, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
    // Frames enough to be interrupted while drawing, its two files started.
    const pid_t pid = startRenderer(dir, {"--repeat", "1000000", "--steps", "10000", "--output",
                                          "keep.png", "--stations", "new.csv"});
    ASSERT_GT(pid, 0);
    for (int wait = 0; wait < 1000 && namesIn(dir).size() < 3; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(namesIn(dir).size(), 3u) << "the two temporary files were not started";
    ::kill(pid, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Ended by the signal, as it would have been without the clearing away.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"keep.png"}) << strsignal(signal);
    EXPECT_EQ(slurp(dir / "keep.png"), "the good old picture");
  }
}

TEST_F(RenderOutputs, NumberOptionsAreReadStrictly) {
  // The accepted values include 1e-320, which a double still holds as a subnormal number. 1e-400
  // would become zero and 1e309 infinity, so both are out of range, not quietly rounded.
  const struct {
    const char* option;
    const char* value;
    int status;
    const char* says;
  } cases[] = {
      {"--step-size", "1e-320", 0, ""},
      {"--width", ".5", 0, ""},
      {"--kappa-multiplier", "-2.5e0", 0, ""},
      {"--step-size", "1e309", 2, "'1e309' is out of range"},
      {"--kappa-multiplier", "-1e400", 2, "'-1e400' is out of range"},
      {"--dolly", "1e-400", 2, "'1e-400' is out of range"},
      {"--step-size", "0x10", 2, "'0x10' is not a positive number"},
      {"--width", " 1", 2, "' 1' is not a positive number"},
      {"--width", "1 ", 2, "'1 ' is not a positive number"},
      {"--lens", "inf", 2, "'inf' is not a positive number"},
      {"--steps", "0x10", 2, "'0x10' is not a whole number from 1 to 1000000"},
      {"--steps", "2000000", 2, "'2000000' is out of range: a whole number from 1 to 1000000"},
      {"--steps", " 12", 2, "' 12' is not a whole number"},
      {"--seed", "99999999999999999999", 2,
       "'99999999999999999999' is out of range: a whole number from 0 to 65535"},
      {"--repeat", "1.5", 2, "'1.5' is not a whole number from 1 to 1000000"},
      {"--rotate", "0,1e999,0", 2, "'0,1e999,0' is not AX,AY,AZ"},
  };
  for (const auto& c : cases) {
    const ToolRun r = runTool({c.option, c.value, "--stations", path("s.csv")});
    EXPECT_EQ(r.status, c.status) << c.option << " " << c.value << ": " << r.err;
    if (c.status != 0) {
      // The message must hold the option, a colon and the reason in a row, as in "--width: ' 1' is
      // not a positive number", so a reason given for another option does not pass.
      EXPECT_NE(r.err.find(std::string(c.option) + ": " + c.says), std::string::npos) << r.err;
    }
  }
}

}  // namespace

namespace {

// A write that fails at the system's edge is a failed run like any other:
// past the file-size limit (no SIGXFSZ), a report to a full device or to a
// pipe nobody reads (no SIGPIPE). Each ends with 1 and its reason, and the
// old file stays with nothing beside it.
TEST_F(RenderOutputs, AFileSizeLimitAndAReportThatCannotBeWrittenFailTheRunWholly) {
  const struct {
    const char* what;
    // Runs in the forked child between the fork and the exec. The limit or the redirected output
    // therefore reaches the program through execv and leaves the test process as it was.
    void (*setUp)();
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {"ulimit -f 20",
       [] {
         // RLIMIT_FSIZE counts bytes, so this is 20480 for each file. The old files are written by
         // the parent, which has no such limit.
         const rlimit small{20 * 1024, 20 * 1024};
         ::setrlimit(RLIMIT_FSIZE, &small);
       },
       {"--size", "800x600", "--output", "keep.png", "--svg", "keep.svg"},
       "spirelle-render: cannot write keep.png: File too large\n"},
      {"report > /dev/full",
       [] {
         // Descriptor 1 is standard output, where the report goes. The pictures go to ordinary
         // files, so the report alone meets the full device.
         const int full = ::open("/dev/full", O_WRONLY);
         ::dup2(full, 1);
       },
       {"--report=json", "--output", "keep.png"},
       "spirelle-render: the report could not be written: No space left on device\n"},
      {"report | a closed pipe",
       [] {
         int ends[2];
         // The read end is closed just after, and no other process has it, so the first write to
         // the pipe finds no reader. Status 126 differs from the 1 checked below, so a pipe that
         // could not be made cannot pass for the expected failure.
         if (::pipe(ends) != 0) ::_exit(126);
         ::close(ends[0]);
         ::dup2(ends[1], 1);
       },
       {"--report", "--output", "keep.png", "--svg", "keep.svg"},
       "spirelle-render: the report could not be written: Broken pipe\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(dir / "keep.png", "the good old picture");
    put(dir / "keep.svg", "the good old drawing");
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), SPIRELLE_RENDER);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The file for the error text lies beside the folder, not in it, so that the list of names
    // checked below holds the outputs alone.
    const std::string err = (dir.parent_path() / (dir.filename().string() + ".err")).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      // An ignored signal stays ignored across execv. Setting both to their default, which ends a
      // process, makes sure that the program itself prevents that and does not owe it to this
      // test's surroundings.
      for (const int s : {SIGXFSZ, SIGPIPE}) std::signal(s, SIG_DFL);
      // Opened and put in place of standard error before setUp and chdir, so that whatever the
      // child reports from here on reaches the file.
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(e, 2);
      c.setUp();
      if (::chdir(dir.c_str()) == 0) ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Being ended by SIGXFSZ or SIGPIPE would count as signalled, not exited, and the name of the
    // signal is then printed with the failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status");
    EXPECT_EQ(slurp(err), c.reason);
    EXPECT_EQ(slurp(dir / "keep.png"), "the good old picture");
    EXPECT_EQ(slurp(dir / "keep.svg"), "the good old drawing");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"keep.png", "keep.svg"}));
    // Lies outside the folder whose contents are checked, so each pass removes its own.
    fs::remove(err);
  }
}

}  // namespace
