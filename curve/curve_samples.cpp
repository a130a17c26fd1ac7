#include "curve/curve_samples.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "curve/formula.h"

double CurveSamples::valueAt(const std::vector<double>& values, double at) const {
  if (values.empty()) return 0.0;
  // Not a number compares false: it gets the first value.
  if (!(at > s.front())) return values.front();
  if (!(at < s.back())) return values.back();
  const std::size_t j =
      static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), at) - s.begin());
  const std::size_t i = j - 1;
  return values[i] + (values[j] - values[i]) * ((at - s[i]) / (s[j] - s[i]));
}

namespace {

std::string trimmed(const std::string& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  // Spreadsheets may quote every cell.
  if (b - a >= 2 && text[a] == '"' && text[b - 1] == '"') {
    ++a;
    --b;
  }
  return text.substr(a, b - a);
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    out.push_back(trimmed(line.substr(start, comma - start)));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

bool isBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool isHeader(const std::string& line) {
  const std::vector<std::string> names = fields(line);
  return names.size() == 3 && lowered(names[0]) == "s" && lowered(names[1]) == "kappa" &&
         lowered(names[2]) == "tau";
}

// Printed back inside quotes: at most a screenful, control characters as '?'.
std::string shown(const std::string& text) {
  std::string out = text.size() > 40 ? text.substr(0, 40) + "..." : text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return "\"" + out + "\"";
}

}  // namespace

bool readCurveSamples(const std::string& text, CurveSamples& samples, std::string& error) {
  std::size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte-order mark
  CurveSamples read;
  int lineNumber = 0;
  int headerLine = 0;
  int previousLine = 0;
  std::string previousS;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (start < text.size() || lineNumber == 0) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isBlankLine(line)) continue;
    if (!headerLine) {
      if (!isHeader(line)) return fail("the header \"s,kappa,tau\" expected, found " + shown(line));
      headerLine = lineNumber;
      continue;
    }
    const std::vector<std::string> cells = fields(line);
    if (cells.size() != 3)
      return fail("3 values (s,kappa,tau) expected, found " + std::to_string(cells.size()));
    static const char* const names[] = {"s", "kappa", "tau"};
    double values[3];
    for (int i = 0; i < 3; ++i) {
      int length = 0;
      const DecimalResult r = readDecimal(cells[i].c_str(), true, length, values[i]);
      if (r == DecimalResult::tooLarge)
        return fail(std::string(names[i]) + " " + shown(cells[i]) + " is too large");
      if (r != DecimalResult::ok || static_cast<std::size_t>(length) != cells[i].size())
        return fail(std::string(names[i]) + " " + shown(cells[i]) + " is not a number");
    }
    if (!read.s.empty() && !(values[0] > read.s.back()))
      return fail("s = " + cells[0] + " is not greater than s = " + previousS + " on line " +
                  std::to_string(previousLine));
    read.s.push_back(values[0]);
    read.kappa.push_back(values[1]);
    read.tau.push_back(values[2]);
    previousS = cells[0];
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
  samples = std::move(read);
  return true;
}

bool readCurveSampleFile(const std::string& path, CurveSamples& samples, std::string& error) {
  // Only a file is read: a device or a pipe might never end.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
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
  char buffer[65536];
  bool tooLarge = false;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.append(buffer, n);
    if (static_cast<long long>(text.size()) > largestSampleFile) {
      tooLarge = true;
      break;
    }
    if (n < sizeof buffer) break;
  }
  const bool failed = std::ferror(f) != 0;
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
  if (!readCurveSamples(text, samples, error)) {
    error = path + ", " + error;
    return false;
  }
  return true;
}
