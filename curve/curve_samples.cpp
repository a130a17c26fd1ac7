/*
 * Turns the text of a CSV file into three parallel columns, and answers what curvature or torsion
 * lies at an arc length between its rows. The file reader loads the bytes and hands them to the
 * text parser, which fills a private record and passes it over only when every line was accepted.
 * Lookups rest on what the parser guarantees: columns of equal length, and arc lengths that
 * strictly increase. The parser also keeps compact runs of line numbers, from which a lookup can
 * name the lines behind a value.
 */
#include "curve/curve_samples.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>

#include "curve/formula.h"
#include "text/shown_text.h"
#include "text/utf8.h"
#include "text/utf8_path.h"

// `values` must be one of the columns parallel to `s`. Although const, a call may write
// lastInterval, so threads must not read one object at the same time.
double CurveSamples::valueAt(const std::vector<double>& values, double at) const {
  if (values.empty()) return 0.0;
  // Not a number compares false: it gets the first value.
  if (!(at > s.front())) return values.front();
  // Past this line `at` lies strictly between the first and last sample, so there are at least two
  // samples and the search below can return neither end of the column.
  if (!(at < s.back())) return values.back();
  // The last sample at or before `at`: the last interval's start or the one
  // after it, else found by a search.
  std::size_t i = lastInterval;
  // The remembered index is checked against the size before use, since the columns are public and
  // may have been replaced since the last call.
  if (!(i + 1 < s.size() && s[i] <= at && at < s[i + 1])) {
    if (i + 2 < s.size() && s[i + 1] <= at && at < s[i + 2]) {
      i = i + 1;
    } else {
      // upper_bound gives the first sample greater than `at`: with s = 0, 1, 2 and at = 1 it is
      // index 2, so the interval starts at 1.
      i = static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), at) - s.begin()) - 1;
    }
    lastInterval = i;
  }
  const std::size_t j = i + 1;
  // The divisor is above zero because the parser refuses equal arc lengths. Between s = 2 and s =
  // 4, at = 3 gives t = 0.5, and values 10 and 20 give 15.
  const double t = (at - s[i]) / (s[j] - s[i]);
  const double rise = values[j] - values[i];
  // Two finite samples further apart than the largest double (1e308 and
  // -1e308): weighted instead, which cannot overflow between them. Every
  // other pair keeps the plain form, bit for bit.
  if (!std::isfinite(rise)) return (1.0 - t) * values[i] + t * values[j];
  return values[i] + rise * t;
}

int CurveSamples::lineOf(std::size_t sample) const {
  auto run = std::upper_bound(
      lineRuns.begin(), lineRuns.end(), sample,
      [](std::size_t k, const std::pair<std::size_t, int>& r) { return k < r.first; });
  if (run == lineRuns.begin()) return 0;
  --run;
  return run->second + static_cast<int>(sample - run->first);
}

// Chooses samples by the same end rules as valueAt, so the lines named are those the value came
// from; not a number names the first sample. It searches afresh and leaves lastInterval alone.
std::string CurveSamples::linesAt(double at) const {
  if (s.empty()) return "";
  std::size_t i = 0, j = 0;
  if (!(at > s.front())) {
    i = j = 0;
  } else if (!(at < s.back())) {
    i = j = s.size() - 1;
  } else {
    j = static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), at) - s.begin());
    i = j - 1;
    // Exactly on a sample the interpolation weight is zero, so only that sample's line counts.
    if (s[i] == at) j = i;
  }
  if (i == j) return "sample line " + std::to_string(lineOf(i));
  return "sample lines " + std::to_string(lineOf(i)) + " and " + std::to_string(lineOf(j));
}

namespace {

// The result is a view into the caller's text and lives no longer than it. Blanks inside the
// quotes stay.
std::string_view trimmed(std::string_view text) {
  std::size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  // Spreadsheets may quote every cell.
  if (b - a >= 2 && text[a] == '"' && text[b - 1] == '"') {
    // Two characters are the least, so that a lone quote is not taken for both the opening and the
    // closing one.
    ++a;
    --b;
  }
  return text.substr(a, b - a);
}

// The line's cells when it has three; else false, with `count` the number it
// has. Nothing is made for the cells beyond the third, so a line of millions
// of commas costs no more than its own bytes.
bool threeCells(std::string_view line, std::string_view (&cells)[3], std::size_t& count) {
  // Commas are counted without regard to quotes: "1,5",2,3 has four cells.
  count = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
  if (count != 3) return false;
  const std::size_t first = line.find(',');
  const std::size_t second = line.find(',', first + 1);
  cells[0] = trimmed(line.substr(0, first));
  cells[1] = trimmed(line.substr(first + 1, second - first - 1));
  cells[2] = trimmed(line.substr(second + 1));
  return true;
}

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// `name` must already be in lower case. Only A to Z are folded, whatever the locale.
bool sameLowered(std::string_view text, const char* name) {
  if (text.size() != std::strlen(name)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  return true;
}

bool isHeader(std::string_view line) {
  std::string_view names[3];
  std::size_t count = 0;
  return threeCells(line, names, count) && sameLowered(names[0], "s") &&
         sameLowered(names[1], "kappa") && sameLowered(names[2], "tau");
}

// Printed back inside quotes as every message shows outside text: at most
// a screenful (40 characters).
std::string shown(std::string_view text) {
  const std::string cell(text);
  const std::size_t kept = utf8PrefixBytes(cell, 40);
  return "\"" + shownText(cell.substr(0, kept)) + (kept < cell.size() ? "..." : "") + "\"";
}

}  // namespace

bool readCurveSamples(const std::string& text, CurveSamples& samples, std::string& error,
                      SampleMemoryCheck allows) {
  std::size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte-order mark
  CurveSamples read;
  int lineNumber = 0;
  int headerLine = 0;
  int previousLine = 0;
  std::string previousS;
  // Reads lineNumber when called, so the checks after the loop set it first to the line they mean.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  // The second condition lets empty text through once, so that it counts as one blank line and
  // reaches the missing-header message.
  while (start < text.size() || lineNumber == 0) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped only after being counted, so that messages give the line an editor shows.
    if (isBlankLine(line)) continue;
    if (!headerLine) {
      if (!isHeader(line)) return fail("the header \"s,kappa,tau\" expected, found " + shown(line));
      headerLine = lineNumber;
      continue;
    }
    std::string_view cells[3];
    std::size_t count = 0;
    if (!threeCells(line, cells, count))
      return fail("3 values (s,kappa,tau) expected, found " + std::to_string(count));
    static const char* const names[] = {"s", "kappa", "tau"};
    double values[3];
    for (int i = 0; i < 3; ++i) {
      int length = 0;
      const std::string cell(cells[i].substr(0, 400));  // longer is no number anyway
      const DecimalResult r = readDecimal(cell.c_str(), true, length, values[i]);
      if (r == DecimalResult::tooLarge)
        return fail(std::string(names[i]) + " " + shown(cells[i]) + " is too large");
      // The number must fill the whole cell. One longer than 400 characters fails here too,
      // because the length read cannot exceed the part handed over.
      if (r != DecimalResult::ok || static_cast<std::size_t>(length) != cells[i].size())
        return fail(std::string(names[i]) + " " + shown(cells[i]) + " is not a number");
    }
    // Written as a negation so that not a number is refused along with equal and falling values.
    if (!read.s.empty() && !(values[0] > read.s.back()))
      return fail("s = " + std::string(cells[0]) + " is not greater than s = " + previousS +
                  " on line " + std::to_string(previousLine));
    if (read.s.size() == read.s.capacity()) {
      // The three columns grow together, each block checked before it is had.
      const std::size_t more = std::max<std::size_t>(1024, read.s.size() * 2);
      // The whole new block is asked for, not just the growth, since the old one lives until its
      // values are copied. With 8-byte doubles the first request is 3 * 8 * 1024 = 24576 bytes,
      // which a refusal rounds up to 1 MiB.
      const std::uint64_t bytes = 3 * sizeof(double) * static_cast<std::uint64_t>(more);
      if (allows && !allows(bytes))
        return fail("not enough memory for more than " + std::to_string(read.s.size()) +
                    " samples (" + std::to_string((bytes + (1 << 20) - 1) >> 20) +
                    " MiB more needed)");
      read.s.reserve(more);
      read.kappa.reserve(more);
      read.tau.reserve(more);
    }
    if (read.lineRuns.empty() ||
        lineNumber != read.lineRuns.back().second +
                          static_cast<int>(read.s.size() - read.lineRuns.back().first)) {
      // Blank lines among the samples: a run each, asked for as the samples are.
      if (read.lineRuns.size() == read.lineRuns.capacity()) {
        const std::size_t more = std::max<std::size_t>(16, read.lineRuns.size() * 2);
        const std::uint64_t bytes = sizeof(read.lineRuns[0]) * static_cast<std::uint64_t>(more);
        if (allows && !allows(bytes))
          return fail("not enough memory for more than " + std::to_string(read.s.size()) +
                      " samples (" + std::to_string((bytes + (1 << 20) - 1) >> 20) +
                      " MiB more needed)");
        read.lineRuns.reserve(more);
      }
      read.lineRuns.emplace_back(read.s.size(), lineNumber);
    }
    // Stored only after every check on the line has passed, which keeps the columns equally long.
    read.s.push_back(values[0]);
    read.kappa.push_back(values[1]);
    read.tau.push_back(values[2]);
    previousS = std::string(cells[0]);
    previousLine = lineNumber;
  }
  if (!headerLine) {
    lineNumber = 1;
    return fail("the file is empty: the header \"s,kappa,tau\" expected");
  }
  if (read.s.empty()) {
    lineNumber = headerLine + 1;
    return fail("no samples after the header");
  }
  // The only write to the caller's samples, so each failure above leaves them untouched.
  samples = std::move(read);
  return true;
}

namespace {

bool readSampleFile(const std::string& path, CurveSamples& samples, std::string& error,
                    SampleMemoryCheck allows) {
  // Only a file is read: a device or a pipe might never end.
  std::error_code ec;
  std::filesystem::path name;
  // A path that cannot be converted skips the kind and size checks; fopen still tries it as given.
  const bool named = utf8Path(path, name);
  const std::filesystem::file_status status =
      named ? std::filesystem::status(name, ec) : std::filesystem::file_status();
  // A missing path passes on purpose: fopen then fails and errno supplies the reason.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = path + " is not a file";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  const std::uintmax_t size = named ? std::filesystem::file_size(name, ec) : 0;
  // The size serves only to reserve the text in one block. The limit is enforced on the bytes
  // really read, as the size may be unknown or change meanwhile.
  if (!ec && size > 0 && size <= static_cast<std::uintmax_t>(largestSampleFile)) {
    const std::uint64_t bytes = static_cast<std::uint64_t>(size) + 1;
    if (allows && !allows(bytes)) {
      std::fclose(f);
      error =
          path + ": not enough memory to read the file (" + std::to_string(bytes >> 20) + " MiB)";
      return false;
    }
    text.reserve(static_cast<std::size_t>(bytes));
  }
  char buffer[65536];
  bool tooLarge = false;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.append(buffer, n);
    if (static_cast<long long>(text.size()) > largestSampleFile) {
      tooLarge = true;
      break;
    }
    // A short read means the end or an error; ferror tells which.
    if (n < sizeof buffer) break;
  }
  const bool failed = std::ferror(f) != 0;
  // Saved before fclose, which may change errno.
  const int reason = errno;
  std::fclose(f);
  if (failed) {
    error = "cannot read " + path + ": " + std::strerror(reason);
    return false;
  }
  if (tooLarge) {
    error = path + ": the file is larger than 64 MB";
    return false;
  }
  if (!readCurveSamples(text, samples, error, allows)) {
    error = path + ", " + error;
    return false;
  }
  return true;
}

}  // namespace

bool readCurveSampleFile(const std::string& path, CurveSamples& samples, std::string& error,
                         SampleMemoryCheck allows) {
  try {
    return readSampleFile(path, samples, error, allows);
  } catch (const std::bad_alloc&) {
    // What the checks could not foresee.
    error = path + ": not enough memory to read the samples";
    return false;
  }
}

// Goes by the wording, so the memory messages above must keep this phrase.
bool isMemoryRefusal(const std::string& error) {
  return error.find("not enough memory") != std::string::npos;
}
