// The file calls on POSIX systems.

#include "platform/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/file_failures.h"
#include "platform/temporaries.h"

namespace {

std::string reasonFor(int error) {
  return std::strerror(error);
}

bool failWith(int error, std::string& reason) {
  reason = reasonFor(error);
  return false;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder's entry made durable too, so that the replacement survives a
// power cut. Some file systems cannot flush a folder; the file itself is
// already on the disk by then, so this is done as far as it can be.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Where a link that names nothing yet points: the file is made there, as
// the shell's redirection would make it, rather than in the link's place.
std::string danglingLinkTarget(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char next[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), next, sizeof next - 1);
    if (n <= 0) return path;
    next[n] = '\0';
    path = next[0] == '/' ? std::string(next) : folderOf(path) + "/" + next;
  }
  return path;
}

extern "C" void unlinkPath(const char* path) {
  ::unlink(path);
}

// An interruption removes the outputs' temporary files, then ends the
// program as the signal would have: killed by it, for whoever waits on us.
extern "C" void removeTemporariesAndEnd(int signal) {
  removeRememberedTemporaries(unlinkPath);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

// Every signal that ends the program unless it is caught: Ctrl-C, Ctrl-\,
// kill, a closed terminal, a CPU-time limit, timers, the user's signals, an
// abort and the faults. (SIGKILL cannot be caught: after it a temporary file
// stays. SIGXFSZ and SIGPIPE are answered below.)
sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
                           SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM,
                           SIGPROF, SIGSYS})
    sigaddset(&set, signal);
#ifdef SIGPOLL
  sigaddset(&set, SIGPOLL);
#endif
#ifdef SIGSTKFLT
  sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGPWR
  sigaddset(&set, SIGPWR);
#endif
#ifdef SIGRTMIN
  // The real-time signals end the program too; those the C library keeps
  // for itself lie below SIGRTMIN.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
#endif
  return set;
}

// Once, before the first temporary file. A signal that was ignored or
// caught when the program started (nohup, a sanitizer's report of a fault)
// stays so.
void watchInterruptions() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  const sigset_t ending = endingSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&ending, signal) != 1) continue;
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) ||
        before.sa_handler != SIG_DFL)
      continue;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    // One removal at a time: another signal waits until the program ends.
    action.sa_mask = ending;
    ::sigaction(signal, &action, nullptr);
  }
  // A file past the size limit (ulimit -f) and a closed pipe for the report
  // are failures of a write, answered as such, not ends of the program.
  for (const int signal : {SIGXFSZ, SIGPIPE}) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) continue;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal, &ignore, nullptr);
  }
}

}  // namespace

bool examinePath(const std::string& path, PathKind& kind, std::string& resolved,
                 std::string& reason) {
  if (path.empty()) return failWith(ENOENT, reason);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return failWith(errno, reason);
    kind = PathKind::absent;
    resolved = danglingLinkTarget(path);
    return true;
  }
  if (S_ISDIR(st.st_mode)) {
    kind = PathKind::folder;
  } else if (S_ISREG(st.st_mode)) {
    kind = PathKind::file;
  } else {
    kind = PathKind::device;
  }
  // A link is written through: the file it names is the one replaced.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return failWith(errno, reason);
  resolved = real;
  std::free(real);
  return true;
}

bool createFileBeside(const std::string& target, FileHandle& file, std::string& temporaryPath,
                      std::string& reason) {
  if (plannedFileFailure(FileStep::create)) return failWith(ENOSPC, reason);
  const std::string folder = folderOf(target);
  // A short name of its own: the target's name may already be as long as
  // the system allows.
  const std::string stem = folder + "/.spirelle-";
  struct stat st;
  const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  watchInterruptions();
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned long tag = (static_cast<unsigned long>(::getpid()) << 16) ^
                              static_cast<unsigned long>(std::time(nullptr)) ^ (++counter * 7919u);
    const std::string candidate = stem + std::to_string(tag) + ".tmp";
    // An interruption waits from the file's making until it is remembered,
    // so that its handler always finds the file to remove.
    const sigset_t interruptions = endingSignals();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &before);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int error = errno;
    if (fd >= 0) rememberTemporary(candidate);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
      if (error == EEXIST) continue;
      return failWith(error, reason);
    }
    // The replacement keeps the permissions of the file it replaces.
    if (replacing) ::fchmod(fd, st.st_mode & 07777);
    file = fd;
    temporaryPath = candidate;
    return true;
  }
  return failWith(EEXIST, reason);
}

bool openDevice(const std::string& path, FileHandle& file, std::string& reason) {
  if (plannedFileFailure(FileStep::create)) return failWith(ENOSPC, reason);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return failWith(errno, reason);
  file = fd;
  return true;
}

bool writeFile(FileHandle file, const void* data, std::size_t size, std::string& reason) {
  if (plannedFileFailure(FileStep::write, size)) return failWith(ENOSPC, reason);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const std::size_t piece = size < (1u << 30) ? size : (1u << 30);
    const ssize_t written = ::write(static_cast<int>(file), p, piece);
    if (written < 0) {
      if (errno == EINTR) continue;
      return failWith(errno, reason);
    }
    if (written == 0) return failWith(EIO, reason);
    p += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool flushFileToDisk(FileHandle file, std::string& reason) {
  if (plannedFileFailure(FileStep::flush)) return failWith(ENOSPC, reason);
  if (::fsync(static_cast<int>(file)) != 0) return failWith(errno, reason);
  return true;
}

bool closeFile(FileHandle file, std::string& reason) {
  if (plannedFileFailure(FileStep::close)) {
    ::close(static_cast<int>(file));
    return failWith(ENOSPC, reason);
  }
  // After a failed close the descriptor is gone all the same: no retry.
  if (::close(static_cast<int>(file)) != 0 && errno != EINTR) return failWith(errno, reason);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason) {
  if (plannedFileFailure(FileStep::replace)) return failWith(ENOSPC, reason);
  if (::rename(from.c_str(), to.c_str()) != 0) return failWith(errno, reason);
  forgetTemporary(from);
  flushFolder(folderOf(to));
  return true;
}

void removeFile(const std::string& path) {
  ::unlink(path.c_str());
  forgetTemporary(path);
}

namespace {

bool samePlace(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Not both there yet: the same place when the folders are one folder and
  // the names are equal.
  if (nameOf(a) != nameOf(b)) return false;
  const std::string fa = folderOf(a), fb = folderOf(b);
  if (::stat(fa.c_str(), &sa) == 0 && ::stat(fb.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return fa == fb;
}

}  // namespace

// A link that names nothing yet is taken where it points, as a file written
// to it would be.
bool sameFile(const std::string& a, const std::string& b) {
  return samePlace(danglingLinkTarget(a), danglingLinkTarget(b));
}
