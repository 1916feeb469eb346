#include "cards/card_generator.h"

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

void CardGenerator::FillCard(CardGrid& grid) const {
  for (int row = 0; row < CardGrid::kRows; ++row) {
    for (int placed = 1; placed <= 5; ++placed) {
      for (;;) {
        DiscardPass();
        const int n = Draw();
        const int c = ColumnOf(n);
        bool rejected = !grid.CellText(row, c).empty();
        if (!rejected) {
          const std::string text = NumberText(n);
          // All three cells are compared, the current row's empty one too.
          for (int r = 0; r < CardGrid::kRows; ++r) {
            if (grid.CellText(r, c) == text) rejected = true;
          }
          if (!rejected) {
            grid.SetCellText(row, c, text);
            break;
          }
        }
      }
    }
  }
}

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
  // Formed in double: a float product could round the largest v below 1 up
  // to 90 exactly and so give 91.
  const double product = static_cast<double>(v) * 90.0;
  CheckFinite(product, "prodotto del numero estratto");
  const double n = std::floor(product) + 1.0;
  CheckFinite(n, "numero estratto");
  return static_cast<int>(n);
}

}  // namespace cartelle
