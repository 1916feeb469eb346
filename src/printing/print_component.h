// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "printing/sheet_layout.h"

namespace cartelle {

class SafeFile;

// How a job's end is joined to the commit of another file (the register of
// its cards): called once the job's pages are complete, with the job's
// finished file (null when it has none of its own, such as a job for a
// printer) and the job's own last step (handing the pages to the printer;
// nothing for a file); it puts both in place in its own order, or throws.
using JobCommit = std::function<void(SafeFile* pages,
                                     const std::function<void()>& hand_over)>;

// The print component as the program uses it: one job of pages on one paper,
// the classic layout's A4 portrait unless SetPaper says otherwise, drawn on
// the current page and sent on when the job ends. Settings (units, font,
// alignment, pen, fill) stay in force until set again.
//
// Page units: tenths of a millimetre, origin at the paper's top left corner, y
// growing downwards; an A4 page is 2100 by 2970. Positions may be negative or
// beyond the page; they are passed on unchanged and fall off the paper.
// Texts are UTF-8. Every failure throws RunError.
class PrintComponent {
 public:
  static constexpr int32_t kPageUnits = 2;  // the only units the program uses
  static constexpr int32_t kAlignCenter = 6;
  static constexpr int32_t kAlignLeft = 0;
  static constexpr int32_t kAlignRight = 2;
  static constexpr int32_t kHollowFill = 1;

  virtual ~PrintComponent() = default;

  // Opens a new job whose first page is current and empty.
  virtual void BeginJob() = 0;

  // Sets the units of every later position and line width; 2 is page units.
  virtual void SetUnits(int32_t units) = 0;

  // The paper of every page of the job, given right after SetUnits and before
  // anything is drawn or a page is turned; later it throws RunError. A job
  // that is not given one is on the classic layout's paper.
  virtual void SetPaper(const Paper& paper) = 0;

  // The current page's number, 1 for the first page of a job.
  virtual int32_t PageNumber() = 0;

  // Writing the current number plus 1 makes a new, empty page current; the
  // earlier pages stay in the job.
  virtual void SetPageNumber(int32_t page) = 0;

  // Later texts use `face` at `size` tenths of a point. The last two
  // arguments are passed as 0.
  virtual void SelectFont(const std::string& face, int32_t size, int32_t weight,
                          int32_t style) = 0;

  // kAlignCenter puts a text's horizontal centre at x, kAlignLeft its left
  // edge, kAlignRight its right edge; in all, y is the top of the text.
  virtual void SetTextAlign(int32_t align) = 0;

  // Draws `text` unchanged, a leading blank included, at (x, y) in page units
  // in the current font and alignment. The empty text draws nothing.
  virtual void DrawText(int32_t x, int32_t y, const std::string& text) = 0;

  // Later lines and outlines are `width` page units wide (10 = 1 mm), solid
  // black. Style and colour are passed as 0.
  virtual void SetPen(int32_t style, int32_t width, int32_t color) = 0;

  // kHollowFill makes later rectangles outlines only, so what was drawn
  // inside them stays visible. The second argument is passed as 0.
  virtual void SetFill(int32_t style, int32_t color) = 0;

  // The rectangle with corners (x1, y1) and (x2, y2) in page units.
  virtual void DrawRectangle(int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2) = 0;

  // The straight line from (x1, y1) to (x2, y2) in page units.
  virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;

  // Draws the image `image` names (an image file's path, loaded once for the
  // job) into the rectangle with corners (x1, y1) and (x2, y2) in page units,
  // stretched to it. An image that cannot be loaded throws RunError.
  virtual void DrawImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         const std::string& image) = 0;

  // Ends the job and sends its pages, in order, on to their destination.
  virtual void EndJob() = 0;

  // EndJob joined to another commit: `with` is given the finished pages. A
  // component without a file of its own hands its pages over in EndJob.
  virtual void EndJobWith(const JobCommit& with) {
    with(nullptr, [this] { EndJob(); });
  }

 protected:
  // The rules every component keeps: page units are the only units, and the
  // only page number that may be written is the current one plus 1. Nothing
  // in the program writes another, so any other value is a fault to report,
  // not to guess at. Both throw RunError.
  static void CheckUnits(int32_t units);
  static void CheckNextPage(int32_t current_page, int32_t page);
};

}  // namespace cartelle
