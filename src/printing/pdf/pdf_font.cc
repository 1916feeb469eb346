// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "printing/pdf/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/utf8.h"

namespace cartelle {
namespace {

// Finds a system font for a face name, turns texts into PDF glyph strings and embeds the glyphs
// they used. FindFace gives the file and index from which PdfFont opens the font and reads its
// metrics. Shape returns the text-showing operator and the advance of a text, caches them, and
// notes each glyph with its characters in used_. Write builds the subset, the widths and the
// Unicode map from used_, so it must follow the last Shape whose result is drawn: a glyph first
// met later would be missing from the file.
constexpr size_t kMaxRuns = 4096;  // texts kept shaped, per font

// Lets unique_ptr release fontconfig's objects with the library's own function, also when FindFace
// throws.
struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Writes exactly four digits, the highest first: 0x2B7 gives "02B7". Bits above the low 16 are
// dropped.
void AppendHex4(std::string& out, uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kDigits[(value >> shift) & 15];
}

// A number of font units as thousandths of an em, as PDF fonts measure.
std::string Thousandths(double units, unsigned int per_em) {
  char text[32];
  // 1139 units at 2048 per em give "556.152". 1024 give "500.000", which the stripping below turns
  // into "500": it stops at the point, so the zeros of the whole part stay.
  std::snprintf(text, sizeof text, "%.3f", units * 1000.0 / per_em);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  // A tiny negative value rounds to "-0.000", which the stripping leaves as "-0".
  if (out == "-0") out = "0";
  return out;
}

// A name as a PDF name object's characters: only the printable ones that
// delimit nothing.
std::string NameCharacters(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c > ' ' && c < 127 &&
        std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos) {
      out += c;
    }
  }
  // A face without a usable name still needs something after the subset tag.
  return out.empty() ? std::string("Font") : out;
}

// Characters beyond 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
// D83D and DE00.
void AppendUtf16(std::string& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    AppendHex4(out, 0xd800 + (code >> 10));
    AppendHex4(out, 0xdc00 + (code & 0x3ff));
  } else {
    AppendHex4(out, code);
  }
}

}  // namespace

// Asks for a regular, upright, scalable face. Fontconfig also offers substitutes for a name it
// does not have, so the throw at the end means that no face in the list has a usable format, not
// that the name is unknown.
FaceFile FindFace(const std::string& face) {
  FcConfig* config = FcConfigGetCurrent();
  const std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // The whole sorted list is needed, not just the best match, because the best match may have a
  // format the loop must pass over.
  const std::unique_ptr<FcFontSet, FontSetFree> sorted(
      FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
  // The windows take only outline faces in a font file of their own kind,
  // never Type 1: the first such is the face they show.
  for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) {
      continue;
    }
    const std::string_view kind(reinterpret_cast<const char*>(format));
    if (kind != "TrueType" && kind != "CFF") continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Fontconfig keeps the instance of a variable font in the high 16 bits of the index. Only the
    // low ones, the face's position in its file, are kept: 0x20001 gives 1.
    return FaceFile{reinterpret_cast<const char*>(file), index & 0xffff};
  }
  throw RunError(Message(
      "Nessun carattere del sistema per {}: servono caratteri TrueType o "
      "OpenType.",
      QuotedValue(face)));
}

// Opens the file twice: with HarfBuzz, kept for shaping and subsetting, and with FreeType, closed
// again once metrics and licence are read. The destructor does not run if this throws, so each
// failure path releases by hand what is open by then.
PdfFont::PdfFont(const FaceFile& file) {
  blob_ = hb_blob_create_from_file_or_fail(file.path.c_str());
  if (blob_ != nullptr) {
    face_ = hb_face_create(blob_, static_cast<unsigned int>(file.index));
  }
  // HarfBuzz answers an unreadable font with a face without glyphs rather than with null, so a
  // count of 0 covers both failures below.
  glyph_count_ = face_ != nullptr ? hb_face_get_glyph_count(face_) : 0;
  FT_Library library = nullptr;
  FT_Face ft_face = nullptr;
  // The order matters: each test relies on the ones before it, and FreeType's face is looked at
  // only once it has opened.
  if (glyph_count_ == 0 || FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, file.path.c_str(), file.index, &ft_face) != 0 ||
      !FT_IS_SFNT(ft_face) || !FT_IS_SCALABLE(ft_face)) {
    // This also closes any face opened from the library, so ft_face needs no release of its own.
    if (library != nullptr) FT_Done_FreeType(library);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
    throw RunError(
        Message("Il carattere {} non si legge.", QuotedValue(file.path)));
  }
  units_per_em_ = hb_face_get_upem(face_);
  font_ = hb_font_create(face_);
  // With the scale equal to the em, HarfBuzz reports positions in font units, which Shape and
  // Thousandths then divide by units_per_em_.
  hb_font_set_scale(font_, static_cast<int>(units_per_em_),
                    static_cast<int>(units_per_em_));
  buffer_ = hb_buffer_create();
  hb_blob_t* cff = hb_face_reference_table(face_, HB_TAG('C', 'F', 'F', ' '));
  hb_blob_t* glyf = hb_face_reference_table(face_, HB_TAG('g', 'l', 'y', 'f'));
  // Decides how Write embeds the font: as a bare CFF table, or as a whole TrueType file when there
  // is a glyf table.
  cff_ = hb_blob_get_length(cff) > 0 && hb_blob_get_length(glyf) == 0;
  hb_blob_destroy(cff);
  hb_blob_destroy(glyf);

  const char* name = FT_Get_Postscript_Name(ft_face);
  postscript_name_ = NameCharacters(name != nullptr ? name : "");
  ascender_ = ft_face->ascender;
  descender_ = ft_face->descender;
  // Both tables belong to ft_face, so everything wanted from them is read before FT_Done_Face.
  const auto* os2 =
      static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft_face, FT_SFNT_OS2));
  const auto* post = static_cast<const TT_Postscript*>(
      FT_Get_Sfnt_Table(ft_face, FT_SFNT_POST));
  // A face that asks for its typographic metrics has its lines measured by
  // them, in the windows too.
  constexpr FT_UShort kUseTypoMetrics = 1 << 7;
  // FreeType gives version 0xffff when the font has no OS/2 table.
  if (os2 != nullptr && os2->version != 0xffff &&
      (os2->fsSelection & kUseTypoMetrics) != 0) {
    ascender_ = os2->sTypoAscender;
    descender_ = os2->sTypoDescender;
  }
  // The capital height exists in the OS/2 table only from version 2; without it the ascender
  // stands in.
  cap_height_ = os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0
                    ? os2->sCapHeight
                    : ascender_;
  bbox_[0] = static_cast<int32_t>(ft_face->bbox.xMin);
  bbox_[1] = static_cast<int32_t>(ft_face->bbox.yMin);
  bbox_[2] = static_cast<int32_t>(ft_face->bbox.xMax);
  bbox_[3] = static_cast<int32_t>(ft_face->bbox.yMax);
  // The angle is a 16.16 fixed-point number: -786432 gives -12 degrees.
  italic_angle_ = post != nullptr ? post->italicAngle / 65536.0 : 0.0;
  fixed_pitch_ = FT_IS_FIXED_WIDTH(ft_face);
  italic_ = (ft_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  ascent_ = static_cast<double>(ascender_) / units_per_em_;
  // A face whose licence lets no one embed its outlines cannot go into a
  // file that is handed on to a print shop: it is refused, not embedded.
  const FT_UShort licence = FT_Get_FSType_Flags(ft_face);
  // Bitmap-only embedding rules the face out, since outlines are what Write embeds. The restricted
  // bit does so only when no looser permission is set beside it.
  const bool not_embeddable =
      (licence & FT_FSTYPE_BITMAP_EMBEDDING_ONLY) != 0 ||
      ((licence & FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING) != 0 &&
       (licence & (FT_FSTYPE_PREVIEW_AND_PRINT_EMBEDDING |
                   FT_FSTYPE_EDITABLE_EMBEDDING)) == 0);
  // Copied now because the error below needs it after the face is closed.
  const std::string family =
      ft_face->family_name != nullptr ? ft_face->family_name : file.path;
  FT_Done_Face(ft_face);
  FT_Done_FreeType(library);
  if (not_embeddable) {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
    throw RunError(
        Message("Il carattere {} non si può incorporare nel PDF, la sua "
                "licenza lo vieta: sceglierne un altro.",
                QuotedValue(family)));
  }
}

PdfFont::~PdfFont() {
  hb_buffer_destroy(buffer_);
  hb_font_destroy(font_);
  hb_face_destroy(face_);
  hb_blob_destroy(blob_);
}

// The result refers into the cache, and a later call with a new text may clear the cache whole:
// use it before shaping another. Clearing leaves used_ alone, so glyphs already drawn still reach
// the subset.
const PdfFont::Run& PdfFont::Shape(const std::string& text) {
  const auto found = runs_.find(text);
  if (found != runs_.end()) return found->second;
  if (runs_.size() >= kMaxRuns) runs_.clear();

  hb_buffer_clear_contents(buffer_);
  hb_buffer_add_utf8(buffer_, text.data(), static_cast<int>(text.size()), 0,
                     static_cast<int>(text.size()));
  // Shaping needs a script and a direction; they are guessed from the characters of the text.
  hb_buffer_guess_segment_properties(buffer_);
  hb_shape(font_, buffer_, nullptr, 0);
  unsigned int count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* places =
      hb_buffer_get_glyph_positions(buffer_, &count);

  // Each glyph's own width is the font's; where the shaping moves a glyph
  // off it (kerning, a mark), the run says by how much.
  Run run{"", 0.0};
  std::string array;
  std::string pending;  // glyphs not yet put into `array`
  bool adjusted = false;
  int64_t total = 0;
  for (unsigned int i = 0; i < count; ++i) {
    const uint32_t glyph = glyphs[i].codepoint;
    const uint32_t cluster = glyphs[i].cluster;
    // A glyph noted without characters is tried again, since in another text it may be the first
    // of its cluster and gain some.
    if (used_.find(glyph) == used_.end() || used_[glyph].empty()) {
      std::u32string chars;
      // A cluster is the group of glyphs made from the same characters. Only its first glyph
      // carries them, so that text copied from the PDF does not repeat them; a ligature of "fi"
      // carries both letters.
      const bool first_of_cluster = i == 0 || glyphs[i - 1].cluster != cluster;
      if (first_of_cluster) {
        uint32_t end = static_cast<uint32_t>(text.size());
        // The cluster ends where the next higher one starts. With clusters 0, 2 and 5 in a text of
        // 6 bytes, the one at 2 covers bytes 2 to 4. All glyphs are scanned because in
        // right-to-left text the values go down.
        for (unsigned int j = 0; j < count; ++j) {
          if (glyphs[j].cluster > cluster && glyphs[j].cluster < end) {
            end = glyphs[j].cluster;
          }
        }
        std::string_view rest(text.data() + cluster, end - cluster);
        char32_t code = 0;
        while (const size_t length = DecodeUtf8(rest, code)) {
          chars += code;
          rest.remove_prefix(length);
        }
      }
      used_[glyph] = chars;
    }
    const hb_position_t own = hb_font_get_glyph_h_advance(font_, glyph);
    // Closes the string gathered so far and adds a move. TJ subtracts its numbers from the
    // position, hence the sign: a kerning of -80 units at 1000 per em is written as 80.
    const auto shift = [&](double units) {
      if (!pending.empty()) {
        array += "<" + pending + ">";
      } else if (!array.empty()) {
        array += ' ';  // two moves in a row
      }
      pending.clear();
      array += Thousandths(-units, units_per_em_);
      adjusted = true;
    };
    // The offset moves the glyph before it is drawn and is taken back after it. With an own width
    // of 500, an advance of 480 and an offset of 10, the moves are 10 and -30: 10 + 500 - 30 =
    // 480.
    if (places[i].x_offset != 0) shift(places[i].x_offset);
    AppendHex4(pending, glyph);
    const int32_t after = places[i].x_advance - own - places[i].x_offset;
    if (after != 0) shift(after);
    total += places[i].x_advance;
  }
  // Without moves the whole run is one string, shown with the shorter Tj; otherwise strings and
  // moves go into a TJ array.
  if (!adjusted) {
    run.shown = "<" + pending + ">Tj";
  } else {
    if (!pending.empty()) array += "<" + pending + ">";
    run.shown = "[" + array + "]TJ";
  }
  // In ems, so that a caller need only multiply by the font size.
  run.advance = static_cast<double>(total) / units_per_em_;
  return runs_.emplace(text, std::move(run)).first->second;
}

std::string PdfFont::SubsetTag() const {
  // The same glyphs of the same face make the same tag, so the same job
  // makes the same file.
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](uint64_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  for (const char c : postscript_name_) mix(static_cast<unsigned char>(c));
  for (const auto& [glyph, chars] : used_) mix(glyph);
  std::string tag;
  // PDF marks a subset with six capital letters before the name. Each is a base-26 digit of the
  // hash: a remainder of 0 gives A, 25 gives Z.
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

void PdfFont::Write(PdfFileBody& body, int32_t number, bool pdfa) const {
  // The subset keeps every glyph's number, so that the pages' glyph runs,
  // written before the subset was known, still name the glyphs they drew.
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr)
    throw RunError(Message("Memoria insufficiente per il PDF."));
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  // Glyph 0 is the one for missing characters, which a font must have; its width is also the
  // default written as /DW.
  hb_set_add(glyphs, 0);
  for (const auto& [glyph, chars] : used_) hb_set_add(glyphs, glyph);
  hb_subset_input_set_flags(
      input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  hb_face_t* subset = hb_subset_or_fail(face_, input);
  hb_subset_input_destroy(input);
  if (subset == nullptr) {
    throw RunError(Message("Impossibile ridurre il carattere {} per il PDF.",
                           QuotedValue(postscript_name_)));
  }
  // A CIDFontType0C stream holds just the CFF table, while FontFile2 takes a complete font file.
  hb_blob_t* program =
      cff_ ? hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '))
           : hb_face_reference_blob(subset);
  unsigned int program_size = 0;
  // The bytes belong to `program`, which must live until Stream has written them.
  const char* program_data = hb_blob_get_data(program, &program_size);

  const std::string base_font = SubsetTag() + "+" + postscript_name_;
  // The objects that follow are named by their distance from this number: descriptor + 1, font
  // file + 2, Unicode map + 3, glyph set + 4. Nothing else may take a number from `body` in
  // between. The Type0 object is written before this one, so Begin finds that the place Next
  // recorded has passed and lists the real one as late.
  const int32_t cid_font = body.Next();
  {
    std::string& out = body.out();
    body.Begin(number);
    out += "<</Type/Font/Subtype/Type0/BaseFont/" + base_font +
           "/Encoding/Identity-H/DescendantFonts[" + std::to_string(cid_font) +
           " 0 R]/ToUnicode " + std::to_string(cid_font + 3) + " 0 R>>";
    body.End();
  }
  // The glyph widths the pages use, runs of consecutive glyphs together.
  std::string widths;
  // No glyph has this number, so the first one always opens a group.
  uint32_t next = UINT32_MAX;
  for (const auto& [glyph, chars] : used_) {
    const std::string width =
        Thousandths(hb_font_get_glyph_h_advance(font_, glyph), units_per_em_);
    // Glyphs 3, 4 and 9 with widths 500, 250 and 600 give "3[500 250]9[600]".
    if (glyph != next) {
      if (!widths.empty()) widths += "]";
      widths += std::to_string(glyph) + "[";
    } else {
      widths += " ";
    }
    widths += width;
    next = glyph + 1;
  }
  if (!widths.empty()) widths += "]";
  {
    std::string& out = body.out();
    body.Begin(cid_font);
    // The identity map from character to glyph numbers holds because the subset keeps the numbers;
    // it applies to TrueType outlines only.
    out += std::string("<</Type/Font/Subtype/") +
           (cff_ ? "CIDFontType0" : "CIDFontType2") + "/BaseFont/" + base_font +
           "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement "
           "0>>/FontDescriptor " +
           std::to_string(cid_font + 1) + " 0 R/DW " +
           Thousandths(hb_font_get_glyph_h_advance(font_, 0), units_per_em_) +
           "/W[" + widths + "]" + (cff_ ? "" : "/CIDToGIDMap/Identity") + ">>";
    body.End();
  }
  // This must be cid_font + 1, which the object above already names. If it were not, the check on
  // the font file's number below would fail too.
  const int32_t descriptor = body.Next();
  const int32_t file = cid_font + 2;
  const int32_t to_unicode = cid_font + 3;
  const int32_t cid_set = cid_font + 4;
  {
    // Flags: 1 fixed pitch, 4 symbolic (a font of glyphs of its own, not
    // the standard Latin set), 64 italic.
    const int flags = (fixed_pitch_ ? 1 : 0) | 4 | (italic_ ? 64 : 0);
    const auto em = [this](double units) {
      return Thousandths(units, units_per_em_);
    };
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.2f", italic_angle_);
    std::string& out = body.out();
    body.Begin(descriptor);
    out += "<</Type/FontDescriptor/FontName/" + base_font + "/Flags " +
           std::to_string(flags) + "/FontBBox[" + em(bbox_[0]) + " " +
           em(bbox_[1]) + " " + em(bbox_[2]) + " " + em(bbox_[3]) +
           "]/ItalicAngle " + angle + "/Ascent " + em(ascender_) + "/Descent " +
           em(descender_) + "/CapHeight " + em(cap_height_) + "/StemV 80/" +
           (cff_ ? "FontFile3 " : "FontFile2 ") + std::to_string(file) +
           " 0 R" +
           (pdfa ? "/CIDSet " + std::to_string(cid_set) + " 0 R" : "") + ">>";
    body.End();
  }
  // The descriptor already refers to this number, so a mismatch stops the job rather than leave a
  // reference to the wrong object.
  if (body.Next() != file) throw RunError(Message("Oggetti PDF fuori ordine."));
  // /Length1 is the size before compression; Stream adds the compressed one as /Length.
  body.Stream(file,
              cff_ ? std::string("/Subtype/CIDFontType0C")
                   : "/Length1 " + std::to_string(program_size),
              std::string_view(program_data, program_size));
  hb_blob_destroy(program);
  hb_face_destroy(subset);

  // Maps glyph numbers back to characters for searching and copying. The code space is two bytes
  // wide, like the four-digit codes Shape writes.
  std::string cmap =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  std::vector<std::string> lines;
  for (const auto& [glyph, chars] : used_) {
    // Such a glyph got no characters of its own, as with the later glyphs of a cluster, so it gets
    // no line.
    if (chars.empty()) continue;
    std::string line = "<";
    AppendHex4(line, glyph);
    line += "><";
    // A glyph may stand for several characters: glyph 0x0123 for "fi" gives <0123><00660069>.
    for (const char32_t code : chars) AppendUtf16(line, code);
    line += ">\n";
    lines.push_back(std::move(line));
  }
  // A bfchar block may hold at most 100 entries and states its count first: 250 lines go out as
  // 100, 100 and 50.
  for (size_t at = 0; at < lines.size(); at += 100) {
    const size_t block = std::min<size_t>(100, lines.size() - at);
    cmap += std::to_string(block) + " beginbfchar\n";
    for (size_t i = at; i < at + block; ++i) cmap += lines[i];
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
  if (body.Next() != to_unicode)
    throw RunError(Message("Oggetti PDF fuori ordine."));
  body.Stream(to_unicode, "", cmap);

  if (pdfa) {
    // PDF/A names the glyphs of a subset: one bit a glyph, the first the
    // highest bit of the first byte.
    std::string bits((glyph_count_ + 7) / 8, '\0');
    // Glyph 0 is put in the subset even when no text used it, so its bit is set apart from used_.
    bits[0] = static_cast<char>(0x80);
    for (const auto& [glyph, chars] : used_) {
      if (glyph < glyph_count_) {
        // Glyph 10 is in byte 1, at 0x80 >> 2 = 0x20.
        bits[glyph / 8] =
            static_cast<char>(static_cast<unsigned char>(bits[glyph / 8]) |
                              (0x80 >> (glyph % 8)));
      }
    }
    // The set is written only for PDF/A and takes the last number, so leaving it out shifts none
    // of the others.
    if (body.Next() != cid_set)
      throw RunError(Message("Oggetti PDF fuori ordine."));
    body.Stream(cid_set, "", bits);
  }
}

}  // namespace cartelle
