// The folders locked with flock(2) on the folder itself: nothing is left
// behind in them, and the system lets go when the process ends.

#include "platform/output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
  // One folder may go by several names ("." and its full path, a link): it
  // is known by its device and inode, locked once (a second flock on another
  // descriptor of it would wait for this very run), and the folders are
  // locked in the order of those numbers, the same in every run.
  struct Folder {
    dev_t device;
    ino_t inode;
    int fd;
  };
  std::vector<Folder> folders;
  for (const std::string& t : targets) {
    const int fd = ::open(folderOf(t).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      continue;
    }
    folders.push_back({st.st_dev, st.st_ino, fd});
  }
  std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
  });
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Folder& f = folders[i];
    if (i > 0 && folders[i - 1].device == f.device && folders[i - 1].inode == f.inode) {
      ::close(f.fd);
      continue;
    }
    int locked;
    do {
      locked = ::flock(f.fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      ::close(f.fd);
      continue;
    }
    held_.push_back(f.fd);
  }
}

OutputLock::~OutputLock() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    ::flock(static_cast<int>(*it), LOCK_UN);
    ::close(static_cast<int>(*it));
  }
}
