// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <stdexcept>
#include <string>

namespace cartelle {

// The run value (FieldSource) that stopped a run, so that the frame that
// reports the error can tell the user which value to correct. Only the two
// numbers that become 32-bit page values can stop a run; every other text
// is accepted as it is.
enum class Field {
  kNone,
  kSize,    // the size of the numbers, in points
  kOffset,  // the numbers' vertical offset in a cell, in tenths of a mm
};

// The one error that stops a run. It is thrown where the fault occurs and
// caught only by the frames that report it to the user: a window's handler
// of the user's action, and the batch command's main and its check.
class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message, Field field = Field::kNone)
      : std::runtime_error(message), field_(field) {}

  Field field() const { return field_; }

 private:
  Field field_;
};

}  // namespace cartelle
