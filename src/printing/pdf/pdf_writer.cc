// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/pdf/pdf_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "common/message.h"
#include "common/run_error.h"
#include "common/sha256.h"
#include "common/utf8.h"

namespace cartelle {
namespace {

// Turns drawing calls into a PDF file that is sent on in order while the job runs. Content
// operators for the current page gather in content_, and closing the page sends its objects to
// body_, so finished pages are not held. Setters record the alignment, pen, fill and font; the
// font and pen operators are written just before the next mark that needs them. Calls must come
// between BeginJob and EndJob, and the first drawing call or setting opens the first page and
// fixes the paper. Fonts, resources, the page tree root and the catalog are written at the end,
// under numbers reserved earlier, because their contents depend on the whole job.
constexpr double kPointsPerUnit = 72.0 / 254.0;  // a unit: 0.1 mm
// A job of 1000 pages makes 15 full leaves and a last one of 40, so the root lists 16 kids.
constexpr size_t kLeafPages = 64;  // pages in each leaf of the page tree
constexpr char kProgram[] = "Generatore Cartelle Tombola";
// The colour space a PDF/A file's colours are meant in: sRGB, as screens
// and print shops take colours that name no space of their own.
constexpr char kOutputProfile[] = "/usr/share/color/icc/sRGB.icc";
constexpr char kOutputCondition[] = "sRGB IEC61966-2.1";

// `value` with up to two decimals, the ones that are not 0: a hundredth of
// a page unit is a micrometre.
void AppendNumber(std::string& out, double value) {
  // Rounding to whole hundredths first keeps the rest in integers: 84.6667 becomes 8467 and is
  // written as 84.67, and 2.5 becomes 250 and is written as 2.5.
  const long long hundredths = std::llround(value * 100.0);
  long long whole = hundredths / 100;
  int part = static_cast<int>(hundredths % 100);
  if (part < 0) part = -part;
  // A whole part of 0 carries no sign of its own, so -0.25 (hundredths -25) needs its minus added
  // here; -1.5 gets it from the whole part -1.
  if (hundredths < 0 && whole == 0) out += '-';
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
  if (part != 0) {
    out += '.';
    out += static_cast<char>('0' + part / 10);
    if (part % 10 != 0) out += static_cast<char>('0' + part % 10);
  }
}

void AppendInteger(std::string& out, int64_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string Reference(int32_t number) {
  return std::to_string(number) + " 0 R";
}

// A text string: plain where it is printable ASCII, else UTF-16 with its
// byte order mark, as PDF readers take any text.
std::string TextString(const std::string& text) {
  bool plain = true;
  // Bytes of a multi-byte UTF-8 character fail this test whether char is signed (they are
  // negative) or unsigned (they are above 126).
  for (const char c : text) plain = plain && c >= ' ' && c < 127;
  if (plain) {
    std::string out = "(";
    for (const char c : text) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  std::string out = "<FEFF";
  std::string_view rest = text;
  char32_t code = 0;
  char hex[16];
  while (!rest.empty()) {
    const size_t length = DecodeUtf8(rest, code);
    // An undecodable byte becomes U+FFFD and is skipped alone, so the loop always moves forward
    // and picks up again at the next byte.
    if (length == 0) {
      code = 0xfffd;
      rest.remove_prefix(1);
    } else {
      rest.remove_prefix(length);
    }
    // UTF-16 needs a surrogate pair here: U+1F600 less 0x10000 is 0xF600, which gives D83D from
    // the upper bits and DE00 from the lower ten.
    if (code >= 0x10000) {
      code -= 0x10000;
      std::snprintf(hex, sizeof hex, "%04X%04X",
                    static_cast<unsigned>(0xd800 + (code >> 10)),
                    static_cast<unsigned>(0xdc00 + (code & 0x3ff)));
    } else {
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code));
    }
    out += hex;
  }
  return out + ">";
}

// Escapes text for use between XML tags. Quotes are left as they are, so the result does not suit
// an attribute value.
std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ReadProfile() {
  std::ifstream file(kOutputProfile, std::ios::binary);
  // The extra parentheses make this a variable; without them the line would declare a function.
  std::string bytes((std::istreambuf_iterator<char>(file)),
                    std::istreambuf_iterator<char>());
  // An ICC profile's header alone is 128 bytes.
  if (!file.is_open() || bytes.size() < 128) {
    throw RunError(
        Message("Manca il profilo di colore {} per il PDF/A (pacchetto "
                "icc-profiles-free).",
                kOutputProfile));
  }
  return bytes;
}

}  // namespace

// The measure keeps a pointer back to this writer. It stays valid because the writer can be
// neither copied nor moved: body_ is a unique_ptr and the destructor is declared.
PdfWriter::PdfWriter() : measure_(this) {}

PdfWriter::~PdfWriter() = default;

// Leaves the fonts, images and page lists in place; the next BeginJob clears them. The title, the
// PDF/A choice and the face names already found outlast the job.
void PdfWriter::AbandonJob() {
  open_ = false;
  body_.reset();
}

void PdfWriter::CheckOpen() const {
  if (!open_) throw RunError(Message("Nessun lavoro di stampa aperto."));
}

// Starts from a clean state even when an earlier job was left open. font_ and named_font_ must be
// reset along with fonts_, since they point into it; texts are then skipped until a font is
// selected. open_ is set last, so a throw on the way leaves no job open.
void PdfWriter::BeginJob() {
  AbandonJob();
  body_ = std::make_unique<PdfFileBody>(
      [this](std::string_view bytes) { WriteBytes(bytes); });
  drawing_ = false;
  paper_ = ClassicLayout().paper;
  page_number_ = 1;
  leaf_ = 0;
  leaf_pages_.clear();
  leaves_.clear();
  page_count_ = 0;
  content_.clear();
  fonts_.clear();
  font_ = nullptr;
  named_font_ = nullptr;
  in_text_ = false;
  align_ = kAlignLeft;
  pen_ = "0 w";
  fill_ = false;
  images_.clear();
  body_->Start();
  catalog_ = body_->Reserve();
  pages_ = body_->Reserve();
  resources_ = body_->Reserve();
  info_ = body_->Reserve();
  open_ = true;
}

// The units are checked but not kept: the scale written at the top of each page is fixed.
void PdfWriter::SetUnits(int32_t units) {
  CheckOpen();
  CheckUnits(units);
}

void PdfWriter::SetPaper(const Paper& paper) {
  CheckOpen();
  if (drawing_) {
    throw RunError(
        Message("La carta di un lavoro di stampa si sceglie prima di "
                "disegnare."));
  }
  paper_ = paper;
}

// Does not start drawing, so the paper can still be chosen after the page number has been read.
int32_t PdfWriter::PageNumber() {
  CheckOpen();
  return page_number_;
}

void PdfWriter::StartDrawing() {
  CheckOpen();
  if (drawing_) return;
  drawing_ = true;
  BeginPage();
}

void PdfWriter::BeginPage() {
  // Page units from the top left corner, y downwards: 72/254 points each.
  content_.clear();
  // The scale is spelled out because AppendNumber would cut it to 0.28. The negative y scale with
  // the page height as offset puts the origin at the top: a height of 2970 units gives 841.89
  // points.
  content_ += "0.2834646 0 0 -0.2834646 0 ";
  AppendNumber(content_, paper_.height * kPointsPerUnit);
  content_ += " cm\n";
  // Black, in the grey space: the only ink the cards and the board take.
  content_ += "0 g 0 G\n";
  // A new page starts with a fresh graphics state, so the font and pen in force must be written
  // again before they are next used.
  font_written_ = false;
  pen_written_ = false;
  in_text_ = false;
}

void PdfWriter::EndText() {
  if (!in_text_) return;
  content_ += "ET\n";
  in_text_ = false;
}

void PdfWriter::EndPage() {
  EndText();
  // The leaf needs its number before its first page is written, as each page names its parent. It
  // must be reserved before the page takes its own number, so that the content stream can follow
  // the page directly.
  if (leaf_pages_.empty()) leaf_ = body_->Reserve();
  const int32_t page = body_->Next();
  std::string& out = body_->out();
  body_->Begin(page);
  out += "<</Type/Page/Parent ";
  AppendInteger(out, leaf_);
  out += " 0 R/Contents ";
  // Names the content stream before it exists: no other object may take a number between the page
  // and the stream below.
  AppendInteger(out, page + 1);
  out += " 0 R>>";
  body_->End();
  body_->Stream(body_->Next(), "", content_);
  leaf_pages_.push_back(page);
  ++page_count_;
  if (leaf_pages_.size() == kLeafPages) {
    body_->Begin(leaf_);
    out += "<</Type/Pages/Parent ";
    AppendInteger(out, pages_);
    out += " 0 R/Count ";
    AppendInteger(out, static_cast<int64_t>(leaf_pages_.size()));
    out += "/Kids[";
    for (const int32_t kid : leaf_pages_) {
      AppendInteger(out, kid);
      out += " 0 R ";
    }
    out += "]>>";
    body_->End();
    leaves_.push_back(leaf_);
    leaf_pages_.clear();
  }
}

// The number is checked before the open page is closed, so if the check throws, that page and
// page_number_ stay as they were.
void PdfWriter::SetPageNumber(int32_t page) {
  StartDrawing();
  CheckNextPage(page_number_, page);
  EndPage();
  BeginPage();
  page_number_ = page;
}

void PdfWriter::SelectFont(const std::string& face, int32_t size,
                           int32_t /*weight*/, int32_t /*style*/) {
  StartDrawing();
  // With no font selected, DrawText returns without a mark until a positive size is selected.
  if (size <= 0) {
    font_ = nullptr;
    return;
  }
  Font& font = FontFor(face);
  // Points to page units.
  const double font_size = size / 10.0 / kPointsPerUnit;
  // Selecting the same font and size again writes nothing new. The font operator outlives a text
  // object, so EndText does not ask for it again either.
  if (font_ != &font || font_size != font_size_) {
    font_ = &font;
    font_size_ = font_size;
    font_selection_ = "/" + font_->resource + " ";
    AppendNumber(font_selection_, font_size_);
    font_selection_ += " Tf\n";
    font_written_ = false;
  }
}

// Goes from name to file to font, so two names that lead to the same file share one font object
// and one subset. Pointers to the result stay good as more fonts are added, because std::map does
// not move its elements.
PdfWriter::Font& PdfWriter::FontFor(const std::string& face) {
  // A card selects its two faces again and again.
  if (named_font_ != nullptr && face == named_face_) return *named_font_;
  auto found_face = faces_.find(face);
  if (found_face == faces_.end()) {
    found_face = faces_.emplace(face, FindFace(face)).first;
  }
  auto found = fonts_.find(found_face->second);
  if (found == fonts_.end()) {
    // The braces evaluate in order: if the font file cannot be read, PdfFont throws before an
    // object number is taken.
    Font font{std::make_unique<PdfFont>(found_face->second), body_->Reserve(),
              "F" + std::to_string(fonts_.size() + 1)};
    found = fonts_.emplace(found_face->second, std::move(font)).first;
  }
  named_font_ = &found->second;
  named_face_ = face;
  return found->second;
}

// Uses the same size conversion as SelectFont, so widths agree with what DrawText aligns by.
// Measuring does not open a page, but it can add a font to the job, which EndJob then finds unused
// if nothing is drawn in it.
double PdfWriter::JobMeasure::Width(const std::string& face, int32_t size,
                                    const std::string& text) {
  if (!writer_->open_) return outside_job_.Width(face, size, text);
  return writer_->FontFor(face).font->Shape(text).advance * size / 10.0 /
         kPointsPerUnit;
}

void PdfWriter::SetTextAlign(int32_t align) {
  StartDrawing();
  align_ = align;
}

void PdfWriter::DrawText(int32_t x, int32_t y, const std::string& text) {
  StartDrawing();
  if (text.empty() || font_ == nullptr) return;
  const PdfFont::Run& run = font_->font->Shape(text);
  // With x 1000, a run of 2.5 ems and a font size of 84.67 units, the text is 211.67 wide: it
  // starts at 894.17 when centred and at 788.33 when right-aligned. Other align values start at x.
  double left = x;
  if (align_ == kAlignCenter) left -= run.advance * font_size_ / 2.0;
  if (align_ == kAlignRight) left -= run.advance * font_size_;
  // y names the top of the text; glyphs stand on the baseline.
  const double baseline = y + font_->font->ascent() * font_size_;
  if (!in_text_) {
    content_ += "BT\n";
    in_text_ = true;
  }
  if (!font_written_) {
    content_ += font_selection_;
    font_written_ = true;
  }
  // The page's y axis points down, which would draw glyphs upside down; the -1 turns them upright.
  // Tm sets the position outright, so texts in one text object do not depend on each other.
  content_ += "1 0 0 -1 ";
  AppendNumber(content_, left);
  content_ += ' ';
  AppendNumber(content_, baseline);
  content_ += " Tm";
  content_ += run.shown;
  content_ += '\n';
}

// Only the width is kept; strokes take the black set at the top of the page.
void PdfWriter::SetPen(int32_t /*style*/, int32_t width, int32_t /*color*/) {
  StartDrawing();
  pen_.clear();
  AppendInteger(pen_, width);
  pen_ += " w\n";
  pen_written_ = false;
}

// Any style but kHollowFill makes rectangles filled as well as stroked, both in the page's black.
void PdfWriter::SetFill(int32_t style, int32_t /*color*/) {
  StartDrawing();
  fill_ = style != kHollowFill;
}

// Path operators are not allowed inside a text object, so an open one is closed first.
void PdfWriter::StartPath() {
  StartDrawing();
  EndText();
  if (!pen_written_) {
    content_ += pen_;
    pen_written_ = true;
  }
}

void PdfWriter::DrawRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StartPath();
  // The corners may come in any order: (300, 50) and (100, 200) give "100 50 200 150 re". The
  // differences are taken in 64 bits, as two int32_t values can be further apart than an int32_t
  // holds.
  AppendInteger(content_, std::min(x1, x2));
  content_ += ' ';
  AppendInteger(content_, std::min(y1, y2));
  content_ += ' ';
  AppendInteger(content_, std::abs(static_cast<int64_t>(x2) - x1));
  content_ += ' ';
  AppendInteger(content_, std::abs(static_cast<int64_t>(y2) - y1));
  content_ += fill_ ? " re B\n" : " re S\n";
}

void PdfWriter::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StartPath();
  AppendInteger(content_, x1);
  content_ += ' ';
  AppendInteger(content_, y1);
  content_ += " m ";
  AppendInteger(content_, x2);
  content_ += ' ';
  AppendInteger(content_, y2);
  content_ += " l S\n";
}

void PdfWriter::DrawImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const std::string& image) {
  StartDrawing();
  // An image is loaded and written once per job and name; later draws refer to the same object. It
  // can go to the file in the middle of a page because the page's operators are still apart in
  // content_.
  auto found = images_.find(image);
  if (found == images_.end()) {
    const PdfImage loaded = LoadImage(image);
    const int32_t number = body_->Next();
    WriteImage(loaded, number);
    found = images_
                .emplace(image, Image{number,
                                      "I" + std::to_string(images_.size() + 1)})
                .first;
  }
  EndText();
  // The image's unit square onto the rectangle, its first row at the top.
  content_ += "q ";
  // For (100, 50) to (300, 200) the matrix is "200 0 0 -150 100 200": the top of the unit square,
  // y 1, lands at 200 - 150 = 50, the upper edge. q and Q keep this matrix from the marks that
  // follow.
  AppendInteger(content_, std::abs(static_cast<int64_t>(x2) - x1));
  content_ += " 0 0 -";
  AppendInteger(content_, std::abs(static_cast<int64_t>(y2) - y1));
  content_ += ' ';
  AppendInteger(content_, std::min(x1, x2));
  content_ += ' ';
  AppendInteger(content_, std::max(y1, y2));
  content_ += " cm/" + found->second.resource + " Do Q\n";
}

void PdfWriter::WriteImage(const PdfImage& image, int32_t number) {
  std::string dictionary = "/Type /XObject /Subtype /Image /Width " +
                           std::to_string(image.width) + " /Height " +
                           std::to_string(image.height) +
                           (image.components == 1 ? " /ColorSpace /DeviceGray"
                                                  : " /ColorSpace /DeviceRGB") +
                           " /BitsPerComponent 8";
  // A JPEG's bytes are already compressed and name their own filter; samples go through Stream as
  // page contents do.
  if (image.jpeg) {
    body_->Stream(number, dictionary + " /Filter /DCTDecode", image.bytes,
                  false);
  } else {
    body_->Stream(number, dictionary, image.bytes);
  }
}

void PdfWriter::EndJob() {
  // Gives a job in which nothing was drawn its one blank page.
  StartDrawing();
  std::string profile;
  // Read before the last page is closed, so that a missing profile stops the job before any of the
  // closing objects are written.
  if (pdfa_) profile = ReadProfile();
  EndPage();
  std::string& out = body_->out();
  // Writes the last, partly filled leaf. EndPage has already written full ones, so a job of 128
  // pages has nothing left here, while one of 130 has a leaf of 2.
  if (!leaf_pages_.empty()) {
    body_->Begin(leaf_);
    out += "<</Type/Pages/Parent " + Reference(pages_) + "/Count " +
           std::to_string(leaf_pages_.size()) + "/Kids[";
    for (const int32_t kid : leaf_pages_) out += Reference(kid) + " ";
    out += "]>>";
    body_->End();
    leaves_.push_back(leaf_);
    leaf_pages_.clear();
  }
  // Fonts wait until the last page is closed, as only then is the set of glyphs drawn complete.
  for (const auto& [file, font] : fonts_) {
    if (font.font->unused()) {
      // Selected, or measured, but nothing drawn in it: its number stays
      // taken, by nothing.
      body_->Begin(font.number);
      out += "null";
      body_->End();
    } else {
      font.font->Write(*body_, font.number, pdfa_);
    }
  }

  body_->Begin(resources_);
  out += "<</ProcSet[/PDF/Text/ImageB/ImageC]";
  if (!fonts_.empty()) {
    out += "/Font<<";
    for (const auto& [file, font] : fonts_) {
      // Leaves out the fonts whose object was written as null above.
      if (!font.font->unused()) {
        out += "/" + font.resource + " " + Reference(font.number);
      }
    }
    out += ">>";
  }
  if (!images_.empty()) {
    out += "/XObject<<";
    for (const auto& [name, image] : images_) {
      out += "/" + image.resource + " " + Reference(image.number);
    }
    out += ">>";
  }
  out += ">>";
  body_->End();

  // Count is the number of pages, not of leaves. Pages carry no size or resources of their own and
  // inherit both from this root, which is why one job has one paper.
  body_->Begin(pages_);
  out += "<</Type/Pages/Count " + std::to_string(page_count_) + "/Kids[";
  for (const int32_t leaf : leaves_) out += Reference(leaf) + " ";
  out += "]/MediaBox[0 0 ";
  AppendNumber(out, paper_.width * kPointsPerUnit);
  out += ' ';
  AppendNumber(out, paper_.height * kPointsPerUnit);
  out += "]/Resources " + Reference(resources_) + ">>";
  body_->End();

  // One reading of the clock serves both date forms, since PDF/A wants the document information
  // and the XMP metadata to agree.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char pdf_date[40];
  char xmp_date[40];
  std::strftime(pdf_date, sizeof pdf_date, "D:%Y%m%d%H%M%S+00'00'", &utc);
  std::strftime(xmp_date, sizeof xmp_date, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
  body_->Begin(info_);
  out += "<</Title " + TextString(title_) + "/Creator " + TextString(kProgram) +
         "/Producer " + TextString(kProgram) + "/CreationDate (" + pdf_date +
         ")>>";
  body_->End();

  std::string catalog_extra;
  if (pdfa_) {
    const std::string xmp =
        std::string(
            "<?xpacket begin=\"\xef\xbb\xbf\" "
            "id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "<rdf:Description rdf:about=\"\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
            "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
            "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
            "<dc:format>application/pdf</dc:format>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") +
        XmlText(title_) +
        "</rdf:li></rdf:Alt></dc:title>\n"
        "<xmp:CreatorTool>" +
        kProgram + "</xmp:CreatorTool>\n<xmp:CreateDate>" + xmp_date +
        "</xmp:CreateDate>\n<pdf:Producer>" + kProgram +
        "</pdf:Producer>\n"
        "<pdfaid:part>1</pdfaid:part>\n"
        "<pdfaid:conformance>B</pdfaid:conformance>\n"
        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>";
    const int32_t metadata = body_->Next();
    // PDF/A-1 does not allow a filter on the metadata stream, so it must stay plain text.
    body_->Stream(metadata, "/Type/Metadata/Subtype/XML", xmp, false);
    const int32_t icc = body_->Next();
    // N is the number of colour components in the profile, three for RGB.
    body_->Stream(icc, "/N 3", profile);
    catalog_extra = "/Metadata " + Reference(metadata) +
                    "/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1"
                    "/OutputConditionIdentifier(" +
                    kOutputCondition + ")/Info(" + kOutputCondition +
                    ")/DestOutputProfile " + Reference(icc) + ">>]";
  }
  // Written after the metadata and the profile because it names their objects; without PDF/A,
  // catalog_extra is empty.
  body_->Begin(catalog_);
  out += "<</Type/Catalog/Pages " + Reference(pages_) + catalog_extra + ">>";
  body_->End();

  // The file's identifier: a digest of what tells this file from others.
  const std::string id =
      Sha256Hex(title_ + pdf_date + std::to_string(page_count_) + "/" +
                std::to_string(body_->size()))
          .substr(0, 32);
  // The job counts as open until Finish returns. If it throws, AbandonJob or the next BeginJob
  // drops what is left.
  body_->Finish(catalog_, info_, id);
  open_ = false;
  body_.reset();
}

}  // namespace cartelle
