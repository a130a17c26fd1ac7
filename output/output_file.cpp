/*
 * Buffers output and puts a new file in its target's place only at commit(). open() picks between
 * a device, written directly, and a temporary file beside the target. write() and print() fill the
 * buffer, finish() empties it and closes the file, and commit() does the replacing. Failures pass
 * through fail() or refuse(), which keep the first reason and discard the temporary file.
 */
#include "output/output_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/device_names.h"

namespace {

// Writes reach the system in pieces of this size.
constexpr std::size_t bufferSize = 1 << 16;

}  // namespace

OutputFile::~OutputFile() {
  discard();
}

// The first failure is the one reported; the new file goes at once.
bool OutputFile::fail(const std::string& reason) {
  if (problem_.empty()) problem_ = "cannot write " + path_ + ": " + reason;
  discard();
  return false;
}

bool OutputFile::open(const std::string& path) {
  discard();
  path_ = path;
  problem_.clear();
  finished_ = committed_ = false;
  buffer_.clear();
  buffer_.reserve(bufferSize);
  PathKind kind = PathKind::absent;
  std::string reason;
  // Before anything opens it: a serial port or a printer could keep us waiting.
  if (isRefusedDeviceName(path, true)) return fail("a device, not a file");
  if (!examinePath(path, kind, target_, reason)) return fail(reason);
  if (kind == PathKind::folder) return fail("it is a folder");
  if (kind == PathKind::device) {
    // temporary_ stays empty for a device, which tells the later steps that there is nothing to
    // flush to disk, replace or remove.
    if (!openDevice(target_, file_, reason)) return fail(reason);
    return true;
  }
  if (!createFileBeside(target_, file_, temporary_, reason)) return fail(reason);
  return true;
}

bool OutputFile::flushBuffer() {
  if (buffer_.empty()) return true;
  std::string reason;
  const bool ok = writeFile(file_, buffer_.data(), buffer_.size(), reason);
  // Cleared even after a failed write, so the same bytes are not sent twice.
  buffer_.clear();
  return ok || fail(reason);
}

bool OutputFile::write(const void* data, std::size_t size) {
  if (failed() || file_ == noFile || finished_) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const std::size_t room = bufferSize - buffer_.size();
    // With 65,000 bytes buffered, a write of 1,000 puts in 536, flushes, then buffers the other
    // 464.
    const std::size_t piece = size < room ? size : room;
    buffer_.insert(buffer_.end(), p, p + piece);
    p += piece;
    size -= piece;
    if (buffer_.size() == bufferSize && !flushBuffer()) return false;
  }
  return true;
}

bool OutputFile::print(const char* format, ...) {
  char line[512];
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < 0) return fail("text could not be formatted");
  if (static_cast<std::size_t>(length) < sizeof line) return write(line, length);
  std::vector<char> longer(static_cast<std::size_t>(length) + 1);
  // The first vsnprintf used up the argument list, so it is started again. A length of 511 still
  // fits the array; 512 comes here, as the terminator needs a byte.
  va_start(args, format);
  std::vsnprintf(longer.data(), longer.size(), format, args);
  va_end(args);
  return write(longer.data(), static_cast<std::size_t>(length));
}

void OutputFile::refuse(const std::string& why) {
  // Takes the whole message as given, where fail() adds the path in front.
  if (problem_.empty()) problem_ = why;
  discard();
}

bool OutputFile::finish() {
  if (failed()) return false;
  if (finished_) return true;
  if (file_ == noFile) return fail("it was not started, or given up");
  std::string reason;
  if (!flushBuffer()) return false;
  // A device has no disk to flush to.
  if (!temporary_.empty() && !flushFileToDisk(file_, reason)) return fail(reason);
  const FileHandle file = file_;
  // Forgotten before closing, so that discard(), reached through fail(), does not close the handle
  // a second time.
  file_ = noFile;
  if (!closeFile(file, reason)) return fail(reason);
  finished_ = true;
  return true;
}

bool OutputFile::commit() {
  if (committed_) return true;
  if (!finished_ && !finish()) return false;
  if (failed()) return false;
  if (!temporary_.empty()) {
    std::string reason;
    if (!replaceFile(temporary_, target_, reason)) return fail(reason);
    // The temporary name is now gone, and a later discard() must not try to remove it.
    temporary_.clear();
  }
  committed_ = true;
  return true;
}

void OutputFile::discard() {
  if (file_ != noFile) {
    std::string ignored;
    closeFile(file_, ignored);
    file_ = noFile;
  }
  if (!temporary_.empty()) {
    removeFile(temporary_);
    temporary_.clear();
  }
  // A discarded file is no longer there to be put in place.
  if (!committed_) finished_ = false;
}
