#pragma once

// The system's file calls that writing a file whole or not at all needs: a
// new file beside the one it will replace, checked writes, a flush to the
// disk, and the replacement itself. Every failure comes back with the
// system's own reason, in words.

#include <cstddef>
#include <cstdint>
#include <string>

// An open file of ours, or `noFile`.
using FileHandle = std::intptr_t;
constexpr FileHandle noFile = -1;

// What a path names now, its symbolic links followed.
enum class PathKind {
  absent,  // nothing yet: a new file would be made there
  file,    // an ordinary file
  folder,
  device,  // a terminal, pipe, socket or device such as /dev/null: written in place
};

// Looks at `path`. `resolved` is where a file written to it really goes (its
// links followed). False, with `reason`, when the system cannot say.
bool examinePath(const std::string& path, PathKind& kind, std::string& resolved,
                 std::string& reason);

// Makes a new, empty file in the folder of `target`, under a name no other
// file has, with the permissions `target` has (or a new file's, when it is
// absent). `temporaryPath` is its name.
bool createFileBeside(const std::string& target, FileHandle& file, std::string& temporaryPath,
                      std::string& reason);

// Opens an existing device or pipe for writing, in place.
bool openDevice(const std::string& path, FileHandle& file, std::string& reason);

// Writes all `size` bytes, or fails.
bool writeFile(FileHandle file, const void* data, std::size_t size, std::string& reason);

// Waits until what was written is on the disk.
bool flushFileToDisk(FileHandle file, std::string& reason);

// Closes the file; a failure here can mean that written data was lost.
bool closeFile(FileHandle file, std::string& reason);

// Puts `from` in the place of `to` in one step, replacing a file of that
// name; both are in the same folder.
bool replaceFile(const std::string& from, const std::string& to, std::string& reason);

// Removes a file, as far as it can; for clearing away a temporary one.
void removeFile(const std::string& path);

// Whether two paths name one file: the same file where it exists, else the
// same place, spelled as the system compares names.
bool sameFile(const std::string& a, const std::string& b);

// Test seam: the next call of this step fails with the system's reason for
// a full disk (a write only after `afterBytes` more bytes have been written).
enum class FileStep { create, write, flush, close, replace };
void failFileStep(FileStep step, std::uint64_t afterBytes = 0);
// Takes back every planned failure that has not happened yet.
void clearPlannedFileFailures();
