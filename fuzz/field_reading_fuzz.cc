// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// Reads arbitrary bytes as a field's text and checks what every later step
// relies on: the number is never NaN, text after it does not matter, blanks
// before it do not matter, a plain decimal reads as the C library reads it,
// and the 32-bit conversion either rounds half to even or throws RunError.
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/field_reading.h"
#include "common/run_error.h"
#include "fuzz_report.h"

namespace {

using cartelle::Field;
using cartelle::ReadFieldNumber;
using cartelle::RunError;
using cartelle::ToInt32;
using cartelle::fuzz::Require;

// Bit for bit, so that -0 and 0 count as different readings.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A character that could extend a number, or the blanks before one: text
// from any other character on cannot change what is read.
bool MayContinue(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' ||
         c == '+' || c == '-' || c == ' ' || c == '\t';
}

// The characters with which strtod reads more than a decimal number
// (hexadecimal, "inf", "nan", other white space) or stops at a NUL.
bool StrtodReadsDifferently(std::string_view text) {
  return text.find_first_of(std::string_view("xXiInN\n\v\f\r\0", 11)) !=
         std::string_view::npos;
}

void CheckToInt32(double value, std::string_view text) {
  const double nearest = std::nearbyint(value);  // ties to even by default
  const bool fits = std::isfinite(value) && nearest >= -2147483648.0 &&
                    nearest <= 2147483647.0;
  try {
    const int32_t converted = ToInt32(value, "Il valore", Field::kSize);
    Require(fits, "ToInt32 returned for a value outside 32 bits", text);
    Require(converted == static_cast<int32_t>(nearest),
            "ToInt32 is not the nearest integer, halves to even", text);
  } catch (const RunError& error) {
    Require(!fits, "ToInt32 threw for a value within 32 bits", text);
    Require(error.field() == Field::kSize, "RunError lost its field", text);
    Require(std::string_view(error.what()).find("Il valore") !=
                std::string_view::npos,
            "RunError does not name the value", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = ReadFieldNumber(text);
  Require(!std::isnan(value), "ReadFieldNumber gave NaN", text);

  Require(Same(ReadFieldNumber(text + "x"), value),
          "appending \"x\" changed the reading", text);
  Require(Same(ReadFieldNumber(" \t " + text), value),
          "leading blanks changed the reading", text);
  // Cut at the first and at the last character that cannot continue a
  // number: the part before it must read the same as the whole.
  for (const size_t cut : {text.find_first_not_of("0123456789.eE+- \t"),
                           text.find_last_not_of("0123456789.eE+- \t")}) {
    if (cut == std::string::npos) continue;
    Require(!MayContinue(text[cut]), "cut at a continuing character", text);
    Require(Same(ReadFieldNumber(std::string_view(text).substr(0, cut)), value),
            "text after the number changed the reading", text);
  }

  if (!StrtodReadsDifferently(text)) {
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    Require(Same(value, expected), "differs from strtod in the C locale", text);
  }

  CheckToInt32(value, text);
  if (size >= sizeof(double)) {  // any bit pattern, NaN and infinities too
    double raw = 0.0;
    std::memcpy(&raw, data, sizeof raw);
    CheckToInt32(raw, text);
  }
  return 0;
}
