#pragma once

// One output file, written whole or not at all. It is written to a new file
// in the target's folder; every write, the flush to the disk and the close
// are checked; only then does commit() put it in the target's place in one
// step. Until then a file of the target's name is untouched, and whatever
// fails (or an OutputFile dropped before commit) removes the new file again.
//
// A target that is a device or a pipe (/dev/null, a terminal) cannot be
// replaced: it is written in place, every write still checked.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files.h"

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Starts the file for `path`. False, with problem() naming the file and
  // the reason, when it cannot be made.
  bool open(const std::string& path);

  // Append bytes or formatted text. After the first failure nothing more is
  // written and each call answers false.
  bool write(const void* data, std::size_t size);
  bool print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Refuses the file with this reason: nothing of it will replace the
  // target. (For content found unfit while it was being written.)
  void refuse(const std::string& why);

  // Everything written reaches the disk and the new file is closed; false
  // when any of it failed.
  bool finish();

  // Puts the finished file in the target's place. False when it could not.
  bool commit();

  // Removes the new file; the target stays as it was.
  void discard();

  bool failed() const { return !problem_.empty(); }
  // "cannot write PATH: REASON", or empty while all is well.
  const std::string& problem() const { return problem_; }
  const std::string& path() const { return path_; }
  // Where it goes, its links followed (once opened).
  const std::string& target() const { return target_; }

 private:
  bool fail(const std::string& reason);
  bool flushBuffer();

  std::string path_;       // as given, for messages
  std::string target_;     // where the file goes, its links followed
  std::string temporary_;  // the new file, or empty when written in place
  FileHandle file_ = noFile;
  bool finished_ = false;
  bool committed_ = false;
  std::string problem_;
  std::vector<char> buffer_;
};
