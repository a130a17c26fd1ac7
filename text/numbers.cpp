#include "text/numbers.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

NumberStatus readNumber(std::string_view text, double& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool nonZero = false;
  std::size_t point = std::string_view::npos;
  for (; i < n; ++i) {
    if (isDigit(text[i])) {
      ++digits;
      nonZero = nonZero || text[i] != '0';
    } else if (text[i] == '.' && point == std::string_view::npos) {
      point = i;
    } else {
      break;
    }
  }
  if (digits == 0) return NumberStatus::notANumber;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < n && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return NumberStatus::notANumber;
  }
  if (i != n) return NumberStatus::notANumber;

  // strtod reads the decimal point of the C library's locale, which a
  // toolkit may have set from the user's: write that point instead of ours.
  std::string copy(text);
  const char* localPoint = std::localeconv()->decimal_point;
  if (point != std::string_view::npos && localPoint && std::strcmp(localPoint, ".") != 0)
    copy.replace(point, 1, localPoint);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return NumberStatus::notANumber;
  // strtod also says "out of range" for subnormal results; only a value that
  // cannot be held at all is out of range here.
  if (std::isinf(v) || (v == 0.0 && nonZero)) return NumberStatus::outOfRange;
  value = v;
  return NumberStatus::ok;
}

NumberStatus readWholeNumber(std::string_view text, long long lowest, long long highest,
                             long long& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  if (i == text.size()) return NumberStatus::notANumber;
  // The magnitude, held at a ceiling past every long long.
  constexpr unsigned long long ceiling = 1ULL << 63;
  unsigned long long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return NumberStatus::notANumber;
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    magnitude = magnitude > (ceiling - digit) / 10 ? ceiling + 1 : magnitude * 10 + digit;
  }
  long long v = 0;
  if (negative) {
    if (magnitude > ceiling) return NumberStatus::outOfRange;
    v = magnitude == ceiling ? (-9223372036854775807LL - 1) : -static_cast<long long>(magnitude);
  } else {
    if (magnitude >= ceiling) return NumberStatus::outOfRange;
    v = static_cast<long long>(magnitude);
  }
  if (v < lowest || v > highest) return NumberStatus::outOfRange;
  value = v;
  return NumberStatus::ok;
}

std::string exactNumber(double value) {
  char buffer[40];
  const int n = std::snprintf(buffer, sizeof buffer, "%.17g", value);
  std::string text(buffer, n > 0 && n < static_cast<int>(sizeof buffer) ? n : 0);
  // The C library writes its locale's decimal point, which may be a comma.
  const char* localPoint = std::localeconv()->decimal_point;
  if (localPoint && std::strcmp(localPoint, ".") != 0) {
    const std::size_t at = text.find(localPoint);
    if (at != std::string::npos) text.replace(at, std::strlen(localPoint), ".");
  }
  return text;
}
