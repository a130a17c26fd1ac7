// The file calls on Windows.

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/file_failures.h"
#include "platform/temporaries.h"
#include "platform/win32.h"

namespace {

// The system's message for an error code, without its closing full stop and
// line break.
std::string reasonFor(DWORD error) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
  // through this pointer, hence the cast of &text below and the LocalFree after the copy.
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length && text ? std::string(text, length) : std::string();
  if (text) LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", so that a caller can set the reason inside
  // a sentence of its own.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  // A code without a message still gives a reason: 99999 would read "system error 99999".
  if (reason.empty()) reason = "system error " + std::to_string(error);
  return reason;
}

// Returns false so that a caller can report and leave in one statement. GetLastError() as the
// argument is read before reasonFor makes system calls that could change it.
bool failWith(DWORD error, std::string& reason) {
  reason = reasonFor(error);
  return false;
}

// The colon counts as a separator because "C:a.txt" has a drive in front of its name but no slash.
std::size_t lastSeparator(const std::string& path) {
  return path.find_last_of("/\\:");
}

std::string folderOf(const std::string& path) {
  const std::size_t cut = lastSeparator(path);
  // A bare name such as "a.txt" lies in the current folder.
  if (cut == std::string::npos) return ".";
  if (path[cut] == ':') return path.substr(0, cut + 1);
  // "\a.txt" keeps its one separator; cutting before it would leave an empty string instead of the
  // root.
  if (cut == 0) return path.substr(0, 1);
  return path.substr(0, cut);
}

HANDLE handleOf(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

// The full path, spelled as Windows compares names: without case.
std::string comparable(const std::string& path) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // When the buffer is too small, GetFullPathNameA returns the size it needs, which is not below
  // sizeof full. Such a path, or one that cannot be resolved, is compared as it was given.
  std::string s = n > 0 && n < sizeof full ? std::string(full, n) : path;
  std::replace(s.begin(), s.end(), '/', '\\');
  // The lambda takes an unsigned char because tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void deletePath(const char* path) {
  DeleteFileA(path);
}

// Ctrl-C, Ctrl-Break or a closed console: the outputs' temporary files go
// (they are open, shared for deletion, and vanish as the program ends), and
// the system's own handling then ends the program.
BOOL WINAPI removeTemporariesOnInterruption(DWORD) {
  // Windows runs this handler on a thread of its own, so it can come in the middle of any file
  // step.
  removeRememberedTemporaries(deletePath);
  return FALSE;
}

// Adds the handler once. SetConsoleCtrlHandler would otherwise enter it again for each temporary
// file created.
void watchInterruptions() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  SetConsoleCtrlHandler(removeTemporariesOnInterruption, TRUE);
}

}  // namespace

// A path where nothing exists is an answer, not a failure: the result is true and kind is absent.
// On false, reason is set and kind is left as it was.
bool examinePath(const std::string& path, PathKind& kind, std::string& resolved,
                 std::string& reason) {
  if (path.empty()) return failWith(ERROR_PATH_NOT_FOUND, reason);
  // No links are followed here; the resolved path is the path as given.
  resolved = path;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Read at once, before another system call can replace it.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      return failWith(error, reason);
    kind = PathKind::absent;
    return true;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    kind = PathKind::folder;
    return true;
  }
  // Names such as NUL and CON, and pipes, are written in place.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  // Stays the answer when the path exists but cannot be opened; it takes an open handle to show
  // that it is a device. The access of 0 above asks for no reading or writing.
  kind = PathKind::file;
  if (h != INVALID_HANDLE_VALUE) {
    if (GetFileType(h) != FILE_TYPE_DISK) kind = PathKind::device;
    CloseHandle(h);
  }
  return true;
}

// On success the caller owns the open handle and ends it with closeFile, then passes temporaryPath
// to replaceFile or removeFile, which take it off the remembered list.
bool createFileBeside(const std::string& target, FileHandle& file, std::string& temporaryPath,
                      std::string& reason) {
  if (plannedFileFailure(FileStep::create)) return failWith(ERROR_DISK_FULL, reason);
  const std::string folder = folderOf(target);
  const std::string separator =
      folder.back() == ':' || folder.back() == '\\' || folder.back() == '/' ? "" : "\\";
  // A short name of its own: the target's name may already be as long as
  // the system allows.
  const std::string stem = folder + separator + ".spirelle-";
  // Comes before the first file is created, so that no temporary exists without the handler.
  watchInterruptions();
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter makes attempts within one clock tick differ. With process 1234 and tick count
    // 5000, counters 1 and 2 give 80874855 and 80883286.
    const unsigned long tag = (GetCurrentProcessId() << 16) ^ GetTickCount() ^ (++counter * 7919u);
    const std::string candidate = stem + std::to_string(tag) + ".tmp";
    // CREATE_NEW fails on a name already taken, so an existing file is not overwritten.
    // FILE_SHARE_DELETE lets the interruption handler delete the file while it is open.
    HANDLE h = CreateFileA(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // A taken name is worth another try; an error such as a denied folder would only repeat.
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return failWith(error, reason);
    }
    file = reinterpret_cast<FileHandle>(h);
    temporaryPath = candidate;
    rememberTemporary(candidate);
    return true;
  }
  return failWith(ERROR_FILE_EXISTS, reason);
}

// The device must already exist and is written in place, so nothing is remembered for deletion.
bool openDevice(const std::string& path, FileHandle& file, std::string& reason) {
  if (plannedFileFailure(FileStep::create)) return failWith(ERROR_DISK_FULL, reason);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failWith(GetLastError(), reason);
  file = reinterpret_cast<FileHandle>(h);
  return true;
}

bool writeFile(FileHandle file, const void* data, std::size_t size, std::string& reason) {
  if (plannedFileFailure(FileStep::write, size)) return failWith(ERROR_DISK_FULL, reason);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile counts in a DWORD, so large data goes in pieces of at most 1 GiB: 2.5 GiB takes
    // two full pieces and a half one.
    const DWORD piece = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(handleOf(file), p, piece, &written, nullptr))
      return failWith(GetLastError(), reason);
    // A write that succeeds with no bytes would otherwise keep this loop running for ever.
    if (written == 0) return failWith(ERROR_WRITE_FAULT, reason);
    p += written;
    size -= written;
  }
  return true;
}

// Needs the handle still open, so it comes before closeFile.
bool flushFileToDisk(FileHandle file, std::string& reason) {
  if (plannedFileFailure(FileStep::flush)) return failWith(ERROR_DISK_FULL, reason);
  if (!FlushFileBuffers(handleOf(file))) return failWith(GetLastError(), reason);
  return true;
}

bool closeFile(FileHandle file, std::string& reason) {
  if (plannedFileFailure(FileStep::close)) {
    // The handle is closed even when a failure is planned, so the file can still be deleted
    // afterwards.
    CloseHandle(handleOf(file));
    return failWith(ERROR_DISK_FULL, reason);
  }
  if (!CloseHandle(handleOf(file))) return failWith(GetLastError(), reason);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason) {
  if (plannedFileFailure(FileStep::replace)) return failWith(ERROR_DISK_FULL, reason);
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so both paths must lie on one
  // volume. MOVEFILE_WRITE_THROUGH holds the return until the move has reached the disk.
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return failWith(GetLastError(), reason);
  // Reached only after a successful move; after a failure the temporary stays remembered until
  // removeFile.
  forgetTemporary(from);
  return true;
}

void removeFile(const std::string& path) {
  DeleteFileA(path.c_str());
  forgetTemporary(path);
}

// Compares the files' identities, so two hard links to one file count as the same. Both handles
// stay open until both identities are read, and FILE_FLAG_BACKUP_SEMANTICS is what lets folders be
// opened too.
bool sameFile(const std::string& a, const std::string& b) {
  HANDLE ha = CreateFileA(a.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  HANDLE hb = CreateFileA(b.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // known keeps "different files" apart from "could not tell".
  bool same = false, known = false;
  if (ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (GetFileInformationByHandle(ha, &ia) && GetFileInformationByHandle(hb, &ib)) {
      known = true;
      // A file index is unique only within its volume, hence the serial number as well.
      same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
             ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    }
  }
  if (ha != INVALID_HANDLE_VALUE) CloseHandle(ha);
  if (hb != INVALID_HANDLE_VALUE) CloseHandle(hb);
  // Where either path cannot be opened, as when an output does not exist yet, the spellings
  // decide: "C:/Out/A.txt" and "c:\out\a.TXT" match.
  return known ? same : comparable(a) == comparable(b);
}
