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

std::size_t decimalLength(std::string_view text, bool signAllowed) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  if (signAllowed && i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

double decimalValue(std::string_view text) {
  // strtod reads the decimal point of the C library's locale, which a
  // toolkit may have set from the user's: write that point instead of ours.
  const char* localPoint = std::localeconv()->decimal_point;
  if (!localPoint || !*localPoint) localPoint = ".";
  std::string copy;
  copy.reserve(text.size() + 4);
  for (const char c : text) {
    if (c == '.')
      copy += localPoint;
    else
      copy += c;
  }
  return std::strtod(copy.c_str(), nullptr);
}

NumberStatus readNumber(std::string_view text, double& value) {
  const std::size_t length = decimalLength(text, true);
  if (length == 0 || length != text.size()) return NumberStatus::notANumber;
  const double v = decimalValue(text);
  // strtod also says "out of range" for subnormal results; only a value that
  // cannot be held at all is out of range here.
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  const bool nonZero = mantissa.find_first_of("123456789") != std::string_view::npos;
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

namespace {

// %.Ng with a point for the decimal point in every locale.
std::string numberWithDigits(double value, int digits) {
  char buffer[40];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  if (n <= 0 || n >= static_cast<int>(sizeof buffer)) return std::string();
  const char* const begin = buffer;
  const char* const end = buffer + n;
  // The C library writes its locale's decimal point, which may be a comma.
  const char* localPoint = std::localeconv()->decimal_point;
  if (localPoint && *localPoint && std::strcmp(localPoint, ".") != 0) {
    if (const char* at = std::strstr(buffer, localPoint)) {
      return std::string(begin, at) + "." + std::string(at + std::strlen(localPoint), end);
    }
  }
  return std::string(begin, end);
}

}  // namespace

std::string exactNumber(double value) {
  return numberWithDigits(value, 17);
}

std::string shortestNumber(double value) {
  for (int digits = 1; digits < 17; ++digits) {
    const std::string text = numberWithDigits(value, digits);
    double back = 0.0;
    if (readNumber(text, back) == NumberStatus::ok && back == value) return text;
  }
  return exactNumber(value);
}
