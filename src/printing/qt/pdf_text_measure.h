// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include "printing/pdf/font_measure.h"

namespace cartelle {

// Measures texts as the PDF files print them: the PDF writer's own measure,
// by the name the windows and the command know it by.
class PdfTextMeasure : public FontMeasure {};

}  // namespace cartelle
