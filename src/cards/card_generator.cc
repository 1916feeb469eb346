// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "cards/card_generator.h"

#include <array>
#include <cmath>
#include <string>

#include "common/run_error.h"

namespace cartelle {
namespace {

void CheckFinite(double value, const char* what) {
  if (!std::isfinite(value)) {
    throw RunError(std::string("Errore di calcolo in virgola mobile: ") + what);
  }
}

}  // namespace

// Throws away random values until d + r < 1, where d is the fraction of the
// current second; the value that ends the loop is thrown away too. Within a
// second that takes about 1 / (1 - d) values; a second boundary between the
// two readings (d >= 1) always goes round again, and midnight between them
// (d strongly negative) always ends the loop.
void CardGenerator::DiscardPass() const {
  for (;;) {
    const float t1 = clock_.ClockSeconds();
    const float t2 = clock_.ClockSeconds();
    const float d = t2 - std::floor(t1);
    CheckFinite(d, "frazione dell'orologio");
    const float r = random_.NextRandom();
    const float s = d + r;
    if (s < 1.0f) return;
  }
}

int CardGenerator::Draw() const {
  const float v = random_.NextRandom();
  // Formed in double, where v * 90 is exact, so the floor sees the true
  // product and the largest v below 1 gives 90.
  const double product = static_cast<double>(v) * 90.0;
  CheckFinite(product, "prodotto del numero estratto");
  const double n = std::floor(product) + 1.0;
  CheckFinite(n, "numero estratto");
  if (n < 1.0 || n > 90.0) {
    std::string message = "Valore casuale fuori dall'intervallo [0, 1): ";
    message += std::to_string(v);
    throw RunError(message);
  }
  return static_cast<int>(n);
}

const std::string& CardGenerator::TextOf(int n) {
  static const std::array<std::string, 91> texts = [] {
    std::array<std::string, 91> made;
    for (int i = 1; i <= 90; ++i) made[i] = NumberText(i);
    return made;
  }();
  return texts[n];
}

}  // namespace cartelle
