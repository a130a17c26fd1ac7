// The folders locked with a named mutex for each (a folder cannot be locked
// as a file is): its name is made from the folder's full path, in capitals,
// as Windows compares names. The system lets go when the process ends.

#include "platform/output_lock.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string mutexName(const std::string& folder) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
  std::string name = n > 0 && n < sizeof full ? std::string(full, n) : folder;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Local\\spirelle-output-%016llx",
                static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

OutputLock::OutputLock(const std::vector<std::string>& targets) {
  std::vector<std::string> names;
  for (const std::string& t : targets) names.push_back(mutexName(folderOf(t)));
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    HANDLE m = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!m) continue;
    const DWORD waited = WaitForSingleObject(m, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
      CloseHandle(m);
      continue;
    }
    held_.push_back(reinterpret_cast<long long>(m));
  }
}

OutputLock::~OutputLock() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    HANDLE m = reinterpret_cast<HANDLE>(*it);
    ReleaseMutex(m);
    CloseHandle(m);
  }
}
