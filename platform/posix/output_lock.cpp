// The folders locked with flock(2) on the folder itself: nothing is left
// behind in them, and the system lets go when the process ends.

#include "platform/output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

OutputLock::OutputLock(const std::vector<std::string>& targets) {
  std::vector<std::string> folders;
  for (const std::string& t : targets) folders.push_back(folderOf(t));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      ::close(fd);
      continue;
    }
    held_.push_back(fd);
  }
}

OutputLock::~OutputLock() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    ::flock(static_cast<int>(*it), LOCK_UN);
    ::close(static_cast<int>(*it));
  }
}
