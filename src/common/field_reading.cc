// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/field_reading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace cartelle {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The power of ten of the leading nonzero digit of an unsigned decimal
// number, plus one: 1 for "5", 3 for "123.4", -2 for "0.005", and the
// exponent added on. from_chars leaves the value unset on a range error, and
// this tells an overflow (positive) from an underflow.
long DecimalMagnitude(std::string_view number) {
  long magnitude = 0;
  bool seen_nonzero = false;
  bool after_point = false;
  size_t i = 0;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      after_point = true;
    } else if (!seen_nonzero && number[i] == '0') {
      if (after_point) --magnitude;
    } else {
      if (!after_point) ++magnitude;
      seen_nonzero = true;
    }
  }
  if (i < number.size()) {  // 'e' or 'E' and a valid exponent follow
    const char* first = number.data() + i + 1;
    const bool negative = *first == '-';
    if (*first == '+' || negative) ++first;
    // Past a few thousand the exponent alone decides the sign of the
    // magnitude; capping it keeps the sum below from overflowing.
    constexpr long kDecisive = 1L << 40;
    long exponent = 0;
    if (std::from_chars(first, number.data() + number.size(), exponent).ec !=
            std::errc() ||
        exponent > kDecisive) {
      exponent = kDecisive;
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

}  // namespace

double ReadFieldNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when at least one digit follows it: "2e" is 2.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  std::string_view number = text.substr(start, i - start);
  const bool negative = number.front() == '-';
  // from_chars accepts no leading '+'.
  if (number.front() == '+' || negative) number.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value,
                      std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    value = DecimalMagnitude(number) > 0
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  }
  return negative ? -value : value;
}

int32_t ToInt32(double value, std::string_view too_large, Field field) {
  // Halves to the even neighbour: the rounding every program starts with,
  // which the processor does in one instruction.
  const double rounded = std::nearbyint(value);
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (!(rounded >= kMin && rounded <= kMax)) {
    throw RunError(std::string(too_large), field);
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace cartelle
