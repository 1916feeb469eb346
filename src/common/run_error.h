// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <stdexcept>
#include <string>

namespace cartelle {

// The window field that a run read when it failed, so that the frame that
// reports the error can tell the user which value to correct.
enum class Field {
  kNone,
  kCardCount,  // Text2, "Numero cartelle:"
  kFace,       // Combo1, "Font:"
  kSize,       // Text4, the size of the numbers beside the font
  kOffset,     // Text5, "Scostamento verticale numeri"
  kHeader,     // Text1, "Intestazione cartelle:"
  kCutLines,   // Check1, "Linee taglio"
};

// The one error that stops a run. It is thrown where the fault occurs and
// caught only by the two frames that report it to the user: the window's
// click handler and the batch command's main.
class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message, Field field = Field::kNone)
      : std::runtime_error(message), field_(field) {}

  Field field() const { return field_; }

 private:
  Field field_;
};

}  // namespace cartelle
