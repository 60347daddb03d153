// The word-processor objects and their .docx files (WordprocessingML).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ExcelData.h"
#include "OfficeShow.h"
#include "OoxmlPackage.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeWord.h"
#include "WordData.h"

namespace fs = std::filesystem;

namespace plat::office {

using namespace wd;

namespace {

// Guards the pointer g_wordRunning, which GetActive reads and SetVisible and Quit change. The
// AppData it points to is not covered: the other methods reach it through their own app_ without
// taking the lock.
std::mutex g_wordMutex;
std::shared_ptr<wd::AppData> g_wordRunning;  // runs until it quits

// Clears the saved flag that WordDocument::Saved reports. The link to the document is weak, so an
// edit through a handle that has outlived its document changes the paragraph or table and marks
// nothing.
void Dirty(const std::weak_ptr<DocData>& d) {
  if (auto doc = d.lock()) doc->saved = false;
}

// Makes a paragraph that knows its document, so that an edit through a bare paragraph or run
// handle can mark the document unsaved. The link is weak because the document owns its paragraphs;
// a strong one would form a cycle and neither would be freed.
std::shared_ptr<ParaData> NewPara(const std::weak_ptr<DocData>& doc) {
  auto p = std::make_shared<ParaData>();
  p->doc = doc;
  return p;
}

// Replaces all runs, pictures included, by one run in the given font. Empty text leaves no run at
// all, so the font is not kept then.
void SetParaText(ParaData& p, const std::string& text, const WordFont& font) {
  p.runs.clear();
  if (!text.empty()) p.runs.push_back({text, font, nullptr});
}

}  // namespace

// ---------------------------------------------------------------- runs and paragraphs

std::string WordRun::Text() const {
  // A run handle holds its paragraph and a position, not the run itself. The runs may have been
  // replaced since the handle was made, for instance by WordParagraph::SetText, so the position is
  // checked against the current list on each call.
  if (!para_ || index_ < 0 || index_ >= static_cast<int>(para_->runs.size())) return std::string();
  return para_->runs[static_cast<size_t>(index_)].text;
}
// A picture run takes no text: RunXml writes the picture and returns before it looks at the text,
// so text set here would be lost on saving.
void WordRun::SetText(const std::string& text) {
  if (!para_ || index_ >= static_cast<int>(para_->runs.size()) || para_->runs[static_cast<size_t>(index_)].pic) return;
  para_->runs[static_cast<size_t>(index_)].text = text;
  Dirty(para_->doc);
}
WordFont WordRun::Font() const {
  if (!para_ || index_ >= static_cast<int>(para_->runs.size())) return WordFont();
  return para_->runs[static_cast<size_t>(index_)].font;
}
void WordRun::SetFont(const WordFont& font) {
  if (!para_ || index_ >= static_cast<int>(para_->runs.size())) return;
  para_->runs[static_cast<size_t>(index_)].font = font;
  Dirty(para_->doc);
}
bool WordRun::IsPicture() const {
  return para_ && index_ < static_cast<int>(para_->runs.size()) && para_->runs[static_cast<size_t>(index_)].pic;
}
const std::vector<uint8_t>& WordRun::PictureBytes() const {
  // The function returns a reference, so a run without a picture needs an empty vector that
  // outlives the call.
  static const std::vector<uint8_t> none;
  return IsPicture() ? para_->runs[static_cast<size_t>(index_)].pic->bytes : none;
}
double WordRun::PictureWidth() const { return IsPicture() ? para_->runs[static_cast<size_t>(index_)].pic->width : 0; }
double WordRun::PictureHeight() const { return IsPicture() ? para_->runs[static_cast<size_t>(index_)].pic->height : 0; }

// Joins the runs in order. Picture runs are made with empty text, so a picture leaves no mark in
// the result.
std::string WordParagraph::Text() const {
  std::string s;
  if (para_)
    for (const auto& r : para_->runs) s += r.text;
  return s;
}
void WordParagraph::SetText(const std::string& text) {
  if (!para_) return;
  // The new text takes the font of the first run, and it has to be copied before SetParaText
  // clears the runs. A paragraph without runs falls back to a default WordFont, so setting empty
  // text and then new text loses the earlier font.
  WordFont f = para_->runs.empty() ? WordFont() : para_->runs[0].font;
  SetParaText(*para_, text, f);
  Dirty(para_->doc);
}
int WordParagraph::Alignment() const { return para_ ? para_->align : 0; }
// The values are 0 left, 1 centre, 2 right and 3 justified, in the order of the jc table in
// ParaXml. Any other value leaves the paragraph as it was.
void WordParagraph::SetAlignment(int align) {
  if (!para_ || align < 0 || align > 3) return;
  para_->align = align;
  Dirty(para_->doc);
}
int WordParagraph::RunsCount() const { return para_ ? static_cast<int>(para_->runs.size()) : 0; }
// Callers count from 1 and the vector from 0. An index out of range gives an empty handle, whose
// Text is empty and whose setters do nothing.
WordRun WordParagraph::Run(int index) const {
  WordRun r;
  if (!para_ || index < 1 || index > RunsCount()) return r;
  r.para_ = para_;
  r.index_ = index - 1;
  return r;
}
WordRun WordParagraph::AddRun(const std::string& text, const WordFont& font) {
  if (!para_) return WordRun();
  para_->runs.push_back({text, font, nullptr});
  Dirty(para_->doc);
  // The run was appended at the end, so its 1-based number equals the new count.
  return Run(RunsCount());
}
WordRun WordParagraph::AddPicture(const std::vector<uint8_t>& bytes, double widthPt, double heightPt) {
  if (!para_) return WordRun();
  double w = 0, h = 0;
  // The kind is found from the bytes themselves. When none is recognised the paragraph stays
  // unchanged and the caller gets an empty handle. The kind later serves as the file extension of
  // the picture's part in the package.
  const std::string kind = xl::ImageKindAndSize(bytes, w, h);
  if (kind.empty()) return WordRun();
  auto pic = std::make_shared<PicData>();
  pic->bytes = bytes;
  pic->kind = kind;
  // Each side falls back to the image's own size separately, so the proportions are not kept when
  // one side is given. An image of 100 by 50 points added with width 200 and height 0 becomes 200
  // by 50.
  pic->width = widthPt > 0 ? widthPt : w;
  pic->height = heightPt > 0 ? heightPt : h;
  para_->runs.push_back({std::string(), WordFont(), pic});
  Dirty(para_->doc);
  return Run(RunsCount());
}

// ---------------------------------------------------------------- tables

std::string WordTableCell::Text() const {
  if (!table_) return std::string();
  std::string s;
  // Paragraphs are joined by a newline with none after the last, the form SetText splits again. A
  // cell without paragraphs, such as one covered by a merge, gives empty text.
  const auto& paras = table_->At(row_, col_).paras;
  for (size_t i = 0; i < paras.size(); ++i) {
    if (i) s += "\n";
    for (const auto& r : paras[i]->runs) s += r.text;
  }
  return s;
}
void WordTableCell::SetText(const std::string& text, const WordFont& font) {
  if (!table_) return;
  auto& paras = table_->At(row_, col_).paras;
  // The alignment of the cell's first paragraph is read before the paragraphs are dropped, and
  // each new line gets it, so filling a centred cell keeps it centred.
  int align = paras.empty() ? 0 : paras[0]->align;
  paras.clear();
  size_t start = 0;
  // The body runs at least once, so empty text still leaves one empty paragraph in the cell. The
  // end test lets start equal the size, so a closing newline counts: "a\n" has size 2, start
  // becomes 2 after the first line, and a second, empty paragraph follows.
  do {
    size_t e = text.find('\n', start);
    if (e == std::string::npos) e = text.size();
    std::string line = text.substr(start, e - start);
    // Lines ending in a carriage return and newline are accepted too; the return is cut off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto p = NewPara(table_->doc);
    p->align = align;
    SetParaText(*p, line, font);
    paras.push_back(p);
    start = e + 1;
  } while (start <= text.size());
  Dirty(table_->doc);
}
int WordTableCell::ParagraphsCount() const { return table_ ? static_cast<int>(table_->At(row_, col_).paras.size()) : 0; }
WordParagraph WordTableCell::Paragraph(int index) const {
  WordParagraph p;
  if (!table_ || index < 1 || index > ParagraphsCount()) return p;
  p.para_ = table_->At(row_, col_).paras[static_cast<size_t>(index - 1)];
  return p;
}

int WordTable::RowsCount() const { return table_ ? table_->rows : 0; }
int WordTable::ColumnsCount() const { return table_ ? table_->cols : 0; }
// Rows and columns count from 1. The handle stores the position and looks the cell up on each use,
// so it shows later changes to the table.
WordTableCell WordTable::Cell(int row, int col) const {
  WordTableCell c;
  if (!table_ || row < 1 || col < 1 || row > table_->rows || col > table_->cols) return c;
  c.table_ = table_;
  c.row_ = row;
  c.col_ = col;
  return c;
}
// Joins a rectangle of cells into one area and gathers its text in the top left cell. The whole
// rectangle is checked before anything is changed, so a refused merge leaves the table as it was.
bool WordTable::Merge(int r1, int c1, int r2, int c2) {
  if (!table_ || r1 < 1 || c1 < 1 || r2 > table_->rows || c2 > table_->cols || r1 > r2 || c1 > c2) return false;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      const wd::CellData& cell = table_->At(r, c);
      // An area already there must lie wholly inside the new one, which then absorbs it. With
      // column 2 merged over rows 1 to 2, merging row 1 across columns 1 to 3 is refused, because
      // that area's r2 of 2 passes the new r2 of 1 and cutting it would leave half an area behind.
      if (cell.r1 && (cell.r1 < r1 || cell.c1 < c1 || cell.r2 > r2 || cell.c2 > c2)) return false;
    }
  // The reference stays valid through the loop, since the cells' own vector is not resized; the
  // loop only appends to this one paragraph list.
  auto& top = table_->At(r1, c1).paras;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      wd::CellData& cell = table_->At(r, c);
      if ((r != r1 || c != c1)) {
        // Paragraphs move over row by row, left to right, so the text keeps its reading order.
        // Those without runs are dropped, so empty cells add no blank lines.
        for (auto& p : cell.paras)
          if (!p->runs.empty()) top.push_back(p);
        cell.paras.clear();
      }
      // Each cell of an area stores the same four corners, and r1 of 0 means not merged. A
      // rectangle of one cell is no area, so its corners are set to 0.
      bool single = r1 == r2 && c1 == c2;
      cell.r1 = single ? 0 : r1, cell.c1 = single ? 0 : c1, cell.r2 = single ? 0 : r2, cell.c2 = single ? 0 : c2;
    }
  // Keeps at least one paragraph in the merged cell, so callers still find a Paragraph(1) in it.
  if (top.empty()) top.push_back(NewPara(table_->doc));
  Dirty(table_->doc);
  return true;
}
void WordTable::MergeAreaOf(int row, int col, int& r1, int& c1, int& r2, int& c2) const {
  // The answer starts as the cell itself, so a cell outside any merge, and a position outside the
  // table, gives back the row and column asked for.
  r1 = r2 = row, c1 = c2 = col;
  if (!table_ || row < 1 || col < 1 || row > table_->rows || col > table_->cols) return;
  const wd::CellData& cell = table_->At(row, col);
  if (cell.r1) r1 = cell.r1, c1 = cell.c1, r2 = cell.r2, c2 = cell.c2;
}
void WordTable::SetColumnWidth(int col, double points) {
  // Written as !(points > 0) so that a NaN is refused along with zero and negative widths; points
  // <= 0 would let it through.
  if (!table_ || col < 1 || col > table_->cols || !(points > 0) || points > 1584) return;
  table_->widths[static_cast<size_t>(col - 1)] = points;
  Dirty(table_->doc);
}
double WordTable::ColumnWidth(int col) const {
  if (!table_ || col < 1 || col > table_->cols) return 0;
  return table_->widths[static_cast<size_t>(col - 1)];
}
bool WordTable::Borders() const { return table_ && table_->borders; }
void WordTable::SetBorders(bool on) {
  if (!table_) return;
  table_->borders = on;
  Dirty(table_->doc);
}

// ---------------------------------------------------------------- .docx files

namespace {

using namespace ooxml;

constexpr const char* kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
// DrawingML measures in EMU, 914400 to the inch; divided by 72 points that is 12700. A picture 72
// points wide is written as 914400.
constexpr double kEmuPerPoint = 12700;

// Colours are held with red in the lowest byte, while the file wants red first, so the bytes are
// written from low to high: 255 gives "FF0000". ReadRunFont does the reverse.
std::string Rgb(long bgr) {
  return CFormat("%02X%02X%02X", static_cast<unsigned>(bgr & 0xFF), static_cast<unsigned>((bgr >> 8) & 0xFF),
                 static_cast<unsigned>((bgr >> 16) & 0xFF));
}

// The face Chinese text takes when its run names a Latin one (Calibri has no Chinese).
constexpr const char* kEastAsianFace = "宋体";

// Whether a face has Chinese, Japanese or Korean glyphs of its own: a name in those
// scripts, or one of the Latin names such faces go by.
bool IsEastAsianFace(const std::string& name) {
  // One byte outside ASCII settles it. The name is not decoded, so the test does not tell the
  // scripts apart.
  for (unsigned char c : name)
    if (c >= 0x80) return true;
  static const char* const kLatinNames[] = {
      "SimSun", "NSimSun", "SimHei", "KaiTi", "KaiTi_GB2312", "FangSong", "FangSong_GB2312", "Microsoft YaHei",
      "Microsoft JhengHei", "DengXian", "MingLiU", "PMingLiU", "STSong", "STHeiti", "STKaiti", "STFangsong",
      "LiSu", "YouYuan", "MS Mincho", "MS Gothic", "MS PMincho", "MS PGothic", "Meiryo", "Yu Gothic", "Yu Mincho",
      "Malgun Gothic", "Batang", "Gulim", "Dotum"};
  for (const char* n : kLatinNames)
    if (EqualsNoCase(name, n)) return true;
  // Catches families whose names vary in their endings: the first two marks may stand anywhere, as
  // in "Noto Sans CJK SC", while "ar pl " must open the name.
  const std::string lower = AsciiLower(name);
  return lower.find("cjk") != std::string::npos || lower.find("wenquanyi") != std::string::npos ||
         lower.rfind("ar pl ", 0) == 0;
}

// Whether a text holds characters of the East Asian scripts (ideographs, kana, hangul,
// their punctuation and full-width forms).
bool HasEastAsianText(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the UTF-8 sequence: 110 in its top bits means two bytes,
    // 1110 three, 11110 four. Anything else, a stray continuation byte included, is stepped over
    // as one byte.
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (n > 1 && i + n <= text.size()) {
      uint32_t cp = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
      // Each further byte adds six bits. For the bytes E4 B8 AD the lead gives 4, then 4 and 38
      // give 138, then 2D gives 4E2D, all in hex, which lies in the range 2E80 to 9FFF.
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      // Curly quotes such as U+201C lie outside these ranges, so a run holding nothing else from
      // beyond Latin text counts as not East Asian.
      if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
          (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
          cp >= 0x20000)
        return true;
    }
    // A sequence cut off by the end of the text was not decoded above; the step is held to the
    // bytes left, so the loop ends exactly at the end.
    i += std::min(n, text.size() - i);
  }
  return false;
}

// Turns paragraphs and tables into document XML and gathers on the way what their pictures need:
// the image parts in media and the relationship entries in rels. Both are complete only after the
// whole body has been written, and one writer must serve the whole document so that picture and
// relationship numbers stay unique.
struct DocxWriter {
  std::vector<std::pair<std::string, std::string>> media;
  std::string rels;
  // Relationship ids start at 10 because WriteDocx gives rId1 to rId4 to the styles, settings,
  // font table and theme. The first picture is rId10 and media/image1.
  int nextRel = 10, nextPic = 0;

  std::string RunXml(const wd::RunData& r) {
    if (r.pic) {
      ++nextPic;
      std::string name = CFormat("media/image%d.%s", nextPic, r.pic->kind.c_str());
      std::string id = CFormat("rId%d", nextRel++);
      // The part name starts at the package root, while the relationship target below is relative
      // to the folder of word/document.xml, so only the part name carries "word/".
      media.emplace_back("word/" + name, std::string(r.pic->bytes.begin(), r.pic->bytes.end()));
      rels += "<Relationship Id=\"" + id + "\" Type=\"" + kRelImage + "\" Target=\"" + name + "\"/>";
      long long cx = std::llround(r.pic->width * kEmuPerPoint), cy = std::llround(r.pic->height * kEmuPerPoint);
      return CFormat("<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%lld\" cy=\"%lld\"/>"
                     "<wp:docPr id=\"%d\" name=\"Picture %d\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                     "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                     "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr id=\"%d\" name=\"image%d.%s\"/><pic:cNvPicPr/></pic:nvPicPr>"
                     "<pic:blipFill><a:blip r:embed=\"%s\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                     "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%lld\" cy=\"%lld\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
                     "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>",
                     cx, cy, nextPic, nextPic, nextPic, nextPic, r.pic->kind.c_str(), id.c_str(), cx, cy);
    }
    const WordFont& f = r.font;
    std::string x = "<w:r><w:rPr>";
    // Chinese text keeps the face it names when that face has Chinese, else the East
    // Asian face; the hint makes the punctuation it shares with Latin text follow it.
    const std::string eastAsia = IsEastAsianFace(f.name) ? f.name : std::string(kEastAsianFace);
    // A run in Calibri that holds Chinese text keeps Calibri for its Latin letters and gets
    // kEastAsianFace with the hint; a run in SimSun names SimSun in all three places.
    x += "<w:rFonts w:ascii=\"" + Esc(f.name) + "\" w:hAnsi=\"" + Esc(f.name) + "\" w:eastAsia=\"" + Esc(eastAsia) + "\"" +
         (HasEastAsianText(r.text) ? " w:hint=\"eastAsia\"" : "") + "/>";
    // The property elements stand in the order the WordprocessingML schema lays down for them,
    // from b to vertAlign, so a new one has to go in at its place in that sequence.
    if (f.bold) x += "<w:b/>";
    if (f.italic) x += "<w:i/>";
    if (f.strike) x += "<w:strike/>";
    if (f.doubleStrike) x += "<w:dstrike/>";
    // Colour 0 is both black and the unset value; nothing is written for it and the run takes the
    // reader's default text colour.
    if (f.color) x += "<w:color w:val=\"" + Rgb(f.color) + "\"/>";
    // Sizes are stored in half points, so 10.5 points are written as 21. ReadRunFont halves the
    // value again.
    x += CFormat("<w:sz w:val=\"%d\"/>", static_cast<int>(std::lround(f.size * 2)));
    if (f.underline) x += "<w:u w:val=\"single\"/>";
    if (f.superscript || f.subscript) x += std::string("<w:vertAlign w:val=\"") + (f.superscript ? "superscript" : "subscript") + "\"/>";
    x += "</w:rPr>";
    // Line breaks and tabs are elements of their own.
    std::string t;
    // Writes the text gathered so far as one element and empties the buffer. It has to run before
    // each break or tab and once after the loop, or text would land behind the break or be lost.
    // The xml:space mark keeps spaces at either end.
    auto flush = [&]() {
      if (!t.empty()) x += "<w:t xml:space=\"preserve\">" + Esc(t) + "</w:t>";
      t.clear();
    };
    for (size_t i = 0; i < r.text.size(); ++i) {
      // Going byte by byte does not split characters: the bytes of a multi-byte UTF-8 character
      // are all 0x80 or more and cannot equal a return, newline or tab.
      char c = r.text[i];
      // Returns are dropped, so a return with a newline gives one break and not two.
      if (c == '\r') continue;
      if (c == '\n') {
        flush();
        x += "<w:br/>";
      } else if (c == '\t') {
        flush();
        x += "<w:tab/>";
      } else {
        t += c;
      }
    }
    flush();
    return x + "</w:r>";
  }

  std::string ParaXml(const ParaData& p) {
    static const char* jc[] = {"left", "center", "right", "both"};
    std::string x = "<w:p>";
    // Left is the default and is not written. The mask keeps the index inside the four names
    // whatever align holds.
    if (p.align) x += CFormat("<w:pPr><w:jc w:val=\"%s\"/></w:pPr>", jc[p.align & 3]);
    for (const auto& r : p.runs) x += RunXml(r);
    return x + "</w:p>";
  }

  std::string TableXml(const TableData& t) {
    std::string x = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>";
    if (t.borders) {
      x += "<w:tblBorders>";
      for (const char* e : {"top", "left", "bottom", "right", "insideH", "insideV"})
        x += CFormat("<w:%s w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>", e);
      x += "</w:tblBorders>";
    }
    x += "</w:tblPr><w:tblGrid>";
    // Widths are kept in points and written in twentieths of a point, so 72 becomes 1440.
    for (double w : t.widths) x += CFormat("<w:gridCol w:w=\"%d\"/>", static_cast<int>(std::lround(w * 20)));
    x += "</w:tblGrid>";
    // A merged area has one cell element in each of its rows, at its first column. With rows 1 to
    // 2 and columns 2 to 3 merged, row 1 writes column 1 and then a cell with gridSpan 2 and
    // vMerge restart; row 2 writes column 1 and then a cell with gridSpan 2 and a plain vMerge.
    // Column 3 is skipped in both.
    for (int r = 1; r <= t.rows; ++r) {
      x += "<w:tr>";
      for (int c = 1; c <= t.cols; ++c) {
        const wd::CellData& cell = t.At(r, c);
        if (cell.r1 && c != cell.c1) continue;  // covered by the span of its row's first cell
        int span = cell.r1 ? cell.c2 - cell.c1 + 1 : 1;
        double w = 0;
        // The cell is as wide as all grid columns it spans together, so the widths of a row still
        // add up to those of the grid.
        for (int k = c; k < c + span; ++k) w += t.widths[static_cast<size_t>(k - 1)];
        x += CFormat("<w:tc><w:tcPr><w:tcW w:w=\"%d\" w:type=\"dxa\"/>", static_cast<int>(std::lround(w * 20)));
        if (span > 1) x += CFormat("<w:gridSpan w:val=\"%d\"/>", span);
        if (cell.r1 && cell.r1 != cell.r2) x += r == cell.r1 ? "<w:vMerge w:val=\"restart\"/>" : "<w:vMerge/>";
        x += "</w:tcPr>";
        const auto& paras = t.At(cell.r1 ? cell.r1 : r, c).paras;
        // The text is written once, in the area's first row. The rows it continues into still get
        // an empty paragraph, since a table cell in the format must end with one.
        if (r != (cell.r1 ? cell.r1 : r) || paras.empty())
          x += "<w:p/>";
        else
          for (const auto& p : paras) x += ParaXml(*p);
        x += "</w:tc>";
      }
      x += "</w:tr>";
    }
    return x + "</w:tbl>";
  }
};

// The document's theme: its fonts with the East Asian face for Simplified Chinese, so
// that text in the theme's fonts takes a face with Chinese glyphs.
std::string ThemeXml() {
  auto fonts = [](const char* latin) {
    return std::string("<a:latin typeface=\"") + latin + "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
           "<a:font script=\"Hans\" typeface=\"" + kEastAsianFace + "\"/>";
  };
  // The theme's fills and lines name the placeholder colour phClr, which stands for the colour of
  // whatever object uses the style.
  auto solid = [](const char* inner) { return std::string("<a:solidFill>") + inner + "</a:solidFill>"; };
  const std::string phClr = solid("<a:schemeClr val=\"phClr\"/>");
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\"><a:themeElements>"
      "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
      "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"44546A\"/></a:dk2>"
      "<a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2><a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1>"
      "<a:accent2><a:srgbClr val=\"ED7D31\"/></a:accent2><a:accent3><a:srgbClr val=\"A5A5A5\"/></a:accent3>"
      "<a:accent4><a:srgbClr val=\"FFC000\"/></a:accent4><a:accent5><a:srgbClr val=\"5B9BD5\"/></a:accent5>"
      "<a:accent6><a:srgbClr val=\"70AD47\"/></a:accent6><a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink>"
      "<a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink></a:clrScheme>"
      "<a:fontScheme name=\"Office\"><a:majorFont>" + fonts("Calibri Light") + "</a:majorFont><a:minorFont>" +
      fonts("Calibri") + "</a:minorFont></a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>" + phClr +
      phClr + phClr + "</a:fillStyleLst><a:lnStyleLst>";
  // The theme schema asks for at least three entries in each of the fill, line, effect and
  // background lists, so three are written even though they are plain. The widths are in EMU: 0.5,
  // 1 and 1.5 points.
  for (const char* w : {"6350", "12700", "19050"})
    x += std::string("<a:ln w=\"") + w + "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">" + phClr +
         "<a:prstDash val=\"solid\"/><a:miter lim=\"800000\"/></a:ln>";
  x += "</a:lnStyleLst><a:effectStyleLst>";
  for (int i = 0; i < 3; ++i) x += "<a:effectStyle><a:effectLst/></a:effectStyle>";
  x += "</a:effectStyleLst><a:bgFillStyleLst>" + phClr + phClr + phClr +
       "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
  return x;
}

bool WriteDocx(const std::string& path, const DocData& doc, std::string& why) {
  DocxWriter w;
  std::string body;
  // The body has to be built before the parts are put together, because writing it is what fills
  // w.rels and w.media, both used further down.
  for (const Block& b : doc.body) body += b.para ? w.ParaXml(*b.para) : w.TableXml(*b.table);
  std::string docXml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
      body +
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" "
      "w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  std::vector<std::pair<std::string, std::string>> parts;
  // Content types go by extension, so an image kind that is not listed here as a Default would
  // leave its part without a type. A new kind needs its entry here.
  parts.emplace_back("[Content_Types].xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Default Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                     "<Default Extension=\"gif\" ContentType=\"image/gif\"/><Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"
                     "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/><Default Extension=\"wmf\" ContentType=\"image/x-wmf\"/>"
                     "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                     "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                     "<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
                     "<Override PartName=\"/word/fontTable.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
                     "<Override PartName=\"/word/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
                     "</Types>");
  parts.emplace_back("_rels/.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                     "</Relationships>");
  parts.emplace_back("word/document.xml", docXml);
  parts.emplace_back("word/_rels/document.xml.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" Target=\"settings.xml\"/>"
                     "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable\" Target=\"fontTable.xml\"/>"
                     "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" Target=\"theme/theme1.xml\"/>" +
                         w.rels + "</Relationships>");
  parts.emplace_back("word/styles.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:eastAsia=\"" + std::string(kEastAsianFace) + "\" w:cs=\"Times New Roman\"/>"
                     "<w:kern w:val=\"2\"/><w:sz w:val=\"22\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
                     "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                     "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/></w:style>"
                     "</w:styles>");
  // The East Asian language of the theme's fonts, and the faces the document names with
  // what a reader lacking them substitutes by (code page 936 for the Chinese face).
  parts.emplace_back("word/settings.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:defaultTabStop w:val=\"420\"/><w:characterSpacingControl w:val=\"compressPunctuation\"/>"
                     "<w:themeFontLang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:settings>");
  parts.emplace_back("word/fontTable.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<w:fonts xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:font w:name=\"Calibri\"><w:panose1 w:val=\"020F0502020204030204\"/><w:charset w:val=\"00\"/>"
                     "<w:family w:val=\"swiss\"/><w:pitch w:val=\"variable\"/></w:font>"
                     "<w:font w:name=\"" + std::string(kEastAsianFace) + "\"><w:altName w:val=\"SimSun\"/>"
                     "<w:panose1 w:val=\"02010600030101010101\"/><w:charset w:val=\"86\"/><w:family w:val=\"auto\"/>"
                     "<w:pitch w:val=\"variable\"/></w:font>"
                     "<w:font w:name=\"Times New Roman\"><w:panose1 w:val=\"02020603050405020304\"/><w:charset w:val=\"00\"/>"
                     "<w:family w:val=\"roman\"/><w:pitch w:val=\"variable\"/></w:font></w:fonts>");
  parts.emplace_back("word/theme/theme1.xml", ThemeXml());
  // Image bytes are moved, not copied, as they can be large; w is not used after this.
  for (auto& m : w.media) parts.push_back(std::move(m));
  return WritePackage(path, parts, why);
}

// Reading.
struct DocxReader {
  std::map<std::string, std::string>* parts;
  std::map<std::string, Rel> rels;
  std::weak_ptr<DocData> doc;
  WordFont defaults;
  // Counts the cells of all tables read so far, so the limit in ReadTable holds for the document
  // as a whole and not for each table alone.
  long long cells = 0;

  // Works out a run's font from the properties written on the run itself; styles are not
  // consulted. What the properties leave open comes from defaults, except the on and off marks,
  // which count as off when absent.
  WordFont ReadRunFont(pugi::xml_node rPr) {
    WordFont f = defaults;
    if (!rPr) return f;
    // An element without a value switches its property on, as a bare w:b does; the values 0, false
    // and none switch it off. For underline any line style, such as double, counts as plain
    // underline.
    auto on = [&](const char* n) {
      pugi::xml_node c = Child(rPr, n);
      if (!c) return false;
      std::string v = Attr(c, "val").value();
      return v.empty() || (v != "0" && v != "false" && v != "none");
    };
    if (pugi::xml_node fn = Child(rPr, "rFonts")) {
      const char* a = Attr(fn, "ascii").value();
      const char* e = Attr(fn, "eastAsia").value();
      // A run has one face name here, so the Latin one is taken first and the East Asian one only
      // when no Latin one is named.
      if (*a) f.name = a;
      else if (*e) f.name = e;
    }
    f.bold = on("b");
    f.italic = on("i");
    f.underline = on("u");
    f.strike = on("strike");
    f.doubleStrike = on("dstrike");
    if (pugi::xml_node sz = Child(rPr, "sz")) {
      double v = CAtof(Attr(sz, "val").value()) / 2;
      // A size out of range, or one that does not read as a number, leaves the default size
      // standing.
      if (v >= 1 && v <= 1638) f.size = v;
    }
    if (pugi::xml_node col = Child(rPr, "color")) {
      std::string v = Attr(col, "val").value();
      // The value "auto" fails the length test, so the run keeps its default colour.
      if (v.size() == 6 && v != "auto") {
        long rgb = 0;
        for (char ch : v) {
          char h = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          if (!std::isxdigit(static_cast<unsigned char>(h))) { rgb = 0; break; }
          rgb = rgb * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
        }
        // Swaps red and blue, since the file puts red first and WordFont keeps it in the lowest
        // byte: "FFC000" reads as 0xFFC000 and becomes 0x00C0FF. Rgb turns it back.
        f.color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
      }
    }
    if (pugi::xml_node va = Child(rPr, "vertAlign")) {
      std::string v = Attr(va, "val").value();
      f.superscript = v == "superscript";
      f.subscript = v == "subscript";
    }
    return f;
  }

  // Appends the runs below parent in reading order. One element can give several runs, as each
  // picture in it becomes a run of its own.
  void ReadRuns(pugi::xml_node parent, ParaData& p) {
    for (pugi::xml_node r = parent.first_child(); r; r = r.next_sibling()) {
      std::string name = Local(r);
      // These elements wrap runs that belong to the visible text, so their content is read as if
      // it stood in the paragraph itself. Other wrappers are passed over, among them w:del, so
      // text deleted under change tracking stays out.
      if (name == "hyperlink" || name == "ins" || name == "smartTag" || name == "fldSimple") {
        ReadRuns(r, p);
        continue;
      }
      if (name != "r") continue;
      WordFont f = ReadRunFont(Child(r, "rPr"));
      std::string text;
      for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
        std::string cn = Local(c);
        if (cn == "t") text += c.text().get();
        else if (cn == "tab") text += "\t";
        else if (cn == "br" || cn == "cr") text += "\n";
        else if (cn == "drawing") {
          // The holder is the inline or anchor element. Both are read alike, so a floating picture
          // becomes an inline one.
          for (pugi::xml_node holder = c.first_child(); holder; holder = holder.next_sibling()) {
            pugi::xml_node blip = Child(Child(Child(Child(Child(holder, "graphic"), "graphicData"), "pic"), "blipFill"), "blip");
            auto it = rels.find(Attr(blip, "embed").value());
            // A picture whose relationship is unknown, or whose target is not a part of the
            // package, as with a linked image, is skipped and the text around it is kept.
            if (it == rels.end() || !parts->count(it->second.target)) continue;
            auto pic = std::make_shared<PicData>();
            const std::string& b = (*parts)[it->second.target];
            pic->bytes.assign(b.begin(), b.end());
            pic->kind = xl::ImageKind(pic->bytes);
            if (pic->kind.empty()) continue;
            pugi::xml_node ext = Child(holder, "extent");
            pic->width = CAtof(Attr(ext, "cx").value()) / kEmuPerPoint;
            pic->height = CAtof(Attr(ext, "cy").value()) / kEmuPerPoint;
            // Text gathered before the picture is stored first, so the order survives: "ab", a
            // picture and "cd" in one element become three runs.
            if (!text.empty()) p.runs.push_back({text, f, nullptr}), text.clear();
            p.runs.push_back({std::string(), WordFont(), pic});
          }
        }
      }
      if (!text.empty()) p.runs.push_back({text, f, nullptr});
    }
  }

  std::shared_ptr<ParaData> ReadPara(pugi::xml_node pn) {
    auto p = NewPara(doc);
    std::string jc = Attr(Child(Child(pn, "pPr"), "jc"), "val").value();
    // "end" and "distribute" fold into right and justified. Any other value, and none at all,
    // reads as left.
    p->align = jc == "center" ? 1 : (jc == "right" || jc == "end") ? 2 : (jc == "both" || jc == "distribute") ? 3 : 0;
    ReadRuns(pn, *p);
    return p;
  }

  // Builds the table in two passes: the first finds the column count and checks the limits, the
  // second fills the cells and traces the merged areas. The result is handed out only on success;
  // on false, why holds the reason.
  bool ReadTable(pugi::xml_node tn, std::shared_ptr<TableData>& out, std::string& why) {
    auto t = std::make_shared<TableData>();
    t->doc = doc;
    std::vector<double> grid;
    for (pugi::xml_node g : Children(Child(tn, "tblGrid"), "gridCol")) grid.push_back(CAtof(Attr(g, "w").value()) / 20);
    std::vector<pugi::xml_node> rows = Children(tn, "tr");
    // The column count is the larger of the grid's and that of the widest row with its spans
    // counted. A grid of 2 columns above a row with cells spanning 2 and 1 gives 3.
    int cols = static_cast<int>(grid.size());
    for (pugi::xml_node tr : rows) {
      int n = 0;
      for (pugi::xml_node tc : Children(tr, "tc")) n += std::clamp(Attr(Child(Child(tc, "tcPr"), "gridSpan"), "val").as_int(1), 1, 63);
      cols = std::max(cols, n);
    }
    // The same bounds per table as in AddTable.
    if (cols > 63 || rows.size() > 32767) {
      why = "a table is larger than a document may hold";
      return false;
    }
    // Counted in 64 bits and checked before the cells are allocated, so a file that claims huge
    // tables is refused before any memory is spent on them.
    cells += static_cast<long long>(cols) * static_cast<long long>(rows.size());
    if (cells > 1000000) {
      why = "the document holds too many table cells";
      return false;
    }
    t->rows = static_cast<int>(rows.size());
    t->cols = cols;
    t->cells.resize(static_cast<size_t>(t->rows) * static_cast<size_t>(cols));
    // Columns that the grid does not list, or lists without a positive width, are one inch wide.
    t->widths.assign(static_cast<size_t>(cols), 72);
    for (size_t i = 0; i < grid.size() && i < t->widths.size(); ++i)
      if (grid[i] > 0) t->widths[i] = grid[i];
    pugi::xml_node borders = Child(Child(tn, "tblPr"), "tblBorders");
    t->borders = !borders || std::string(Attr(Child(borders, "top"), "val").value()) != "none";
    for (int r = 1; r <= t->rows; ++r) {
      int c = 1;
      for (pugi::xml_node tc : Children(rows[static_cast<size_t>(r - 1)], "tc")) {
        if (c > cols) break;
        pugi::xml_node pr = Child(tc, "tcPr");
        // The span is cut to the columns left in the row, so every cell index used below stays
        // inside the table.
        int span = std::clamp(Attr(Child(pr, "gridSpan"), "val").as_int(1), 1, cols - c + 1);
        pugi::xml_node vm = Child(pr, "vMerge");
        // A vMerge without a value means continue; only "restart" opens a new area.
        bool cont = vm && std::string(Attr(vm, "val").value()) != "restart";
        wd::CellData& cell = t->At(r, c);
        for (pugi::xml_node pn : Children(tc, "p")) cell.paras.push_back(ReadPara(pn));
        // Grows the area of the cell above by one row. For column 2 merged over rows 1 to 3, row 1
        // opens the area as 1 to 1, row 2 rewrites its cells as 1 to 2 and row 3 as 1 to 3. All
        // cells are rewritten each time because each holds the area's corners.
        if (cont && r > 1 && t->At(r - 1, c).r1) {
          // Continues the area above: grow it down.
          wd::CellData& above = t->At(r - 1, c);
          int a1 = above.r1, b1 = above.c1, b2 = above.c2;
          // The text of an area lives in its first cell alone, so the filler paragraph of a
          // continued cell is dropped.
          cell.paras.clear();
          for (int rr = a1; rr <= r; ++rr)
            for (int cc = b1; cc <= b2 && cc <= cols; ++cc) {
              wd::CellData& k = t->At(rr, cc);
              k.r1 = a1, k.c1 = b1, k.r2 = r, k.c2 = b2;
            }
        } else if (span > 1 || (vm && !cont)) {
          for (int cc = c; cc < c + span; ++cc) {
            wd::CellData& k = t->At(r, cc);
            k.r1 = r, k.c1 = c, k.r2 = r, k.c2 = c + span - 1;
          }
        }
        c += span;
      }
    }
    // Areas of one cell are no merges.
    for (auto& cell : t->cells)
      if (cell.r1 && cell.r1 == cell.r2 && cell.c1 == cell.c2) cell.r1 = cell.c1 = cell.r2 = cell.c2 = 0;
    out = t;
    return true;
  }
};

// Fills doc from the package at path. Here self is the shared pointer to the same object, needed
// for the back links of paragraphs and tables. On false doc may be partly filled, so the caller
// must drop it.
bool ReadDocx(const std::string& path, DocData& doc, const std::shared_ptr<DocData>& self, std::string& why) {
  std::map<std::string, std::string> parts;
  if (!ReadPackage(path, parts, why)) return false;
  // The name of the main part is not fixed; the package's own relationships give it. Only the end
  // of the type is compared, because the transitional and strict forms of the format use different
  // addresses before it.
  std::string main;
  for (const auto& [id, rel] : ReadRels(parts, ""))
    if (EndsWith(rel.type, "/officeDocument")) main = rel.target;
  if (main.empty() || !parts.count(main)) {
    why = parts.count("xl/workbook.xml") ? "it is a workbook, not a document" : "it holds no document";
    return false;
  }
  pugi::xml_document x;
  // The markup limit of Parse is left at its default, kMaxPartMarkup, so a document part with more
  // markup than that ends here too.
  if (!Parse(x, parts[main])) {
    why = "its document part is damaged";
    return false;
  }
  DocxReader rd;
  rd.parts = &parts;
  rd.rels = ReadRels(parts, main);
  rd.doc = self;
  pugi::xml_node body = Child(x.document_element(), "body");
  if (!body) {
    why = "it holds no document body";
    return false;
  }
  // Only paragraphs and tables directly in the body are taken, in their order. The section
  // properties are passed over, so the page setup of the file is not kept and WriteDocx writes its
  // own.
  for (pugi::xml_node n = body.first_child(); n; n = n.next_sibling()) {
    std::string name = Local(n);
    if (name == "p") {
      doc.body.push_back({rd.ReadPara(n), nullptr});
    } else if (name == "tbl") {
      std::shared_ptr<TableData> t;
      if (!rd.ReadTable(n, t, why)) return false;
      doc.body.push_back({nullptr, t});
    }
  }
  return true;
}

void Fail(const std::shared_ptr<wd::AppData>& app, const std::string& why) {
  if (app) app->Fail(why);
}

const PackageFormat& DocumentFormat() {
  static const PackageFormat f{"document", "doc", ".docx", ".doc", {".docx", ""}, ".docx, .doc or .rtf"};
  return f;
}

// The writer keeps its own shared pointer, so the document lives as long as the writer does. From
// here on the plain name DocxWriter means this function and hides the struct used in WriteDocx.
PackageWriter DocxWriter(const std::shared_ptr<DocData>& doc) {
  return [doc](const std::string& path, std::string& why) { return WriteDocx(path, *doc, why); };
}

// A document is also saved as rich text.
ExtraWriter RtfWriter(const WordDocument& d) {
  return [d](const std::string& path, const std::string& ext, bool& handled, std::string& why) {
    // With handled false the format is left to the caller; with handled true the return value is
    // the outcome and why its reason. The comparison is exact, so ext has to arrive in lower case.
    handled = ext == ".rtf";
    if (!handled) return false;
    if (WriteFileAtomic(path, d.ToRtf())) return true;
    why = "cannot write " + path;
    return false;
  };
}

}  // namespace

// ---------------------------------------------------------------- documents

std::string WordDocument::FullName() const { return PackageFullName(doc_.get()); }
std::string WordDocument::Name() const { return PackageName(FullName()); }
bool WordDocument::Saved() const { return doc_ && doc_->saved; }
void WordDocument::Activate() const {
  if (app_) ActivatePackage(doc_, app_.get(), app_->docs);
}
// Counts the body's own paragraphs, not those in table cells. Paragraph numbers by the same rule,
// so the two must change together.
int WordDocument::ParagraphsCount() const {
  int n = 0;
  if (doc_)
    for (const Block& b : doc_->body) n += b.para ? 1 : 0;
  return n;
}
WordParagraph WordDocument::Paragraph(int index) const {
  WordParagraph p;
  if (!doc_) return p;
  // Tables do not advance the number: in a body of paragraph, table, paragraph, index 2 is the
  // paragraph after the table. An index that is not reached gives an empty handle.
  int n = 0;
  for (const Block& b : doc_->body)
    if (b.para && ++n == index) p.para_ = b.para;
  return p;
}
WordParagraph WordDocument::AddParagraph(const std::string& text, const WordFont& font, int align) {
  WordParagraph p;
  if (!doc_) return p;
  auto para = NewPara(doc_);
  // An alignment out of range becomes left here, as a new paragraph has no earlier value to keep.
  para->align = align >= 0 && align <= 3 ? align : 0;
  SetParaText(*para, text, font);
  doc_->body.push_back({para, nullptr});
  doc_->saved = false;
  p.para_ = para;
  return p;
}
int WordDocument::TablesCount() const {
  int n = 0;
  if (doc_)
    for (const Block& b : doc_->body) n += b.table ? 1 : 0;
  return n;
}
WordTable WordDocument::Table(int index) const {
  WordTable t;
  if (!doc_) return t;
  int n = 0;
  for (const Block& b : doc_->body)
    if (b.table && ++n == index) t.table_ = b.table;
  return t;
}
WordTable WordDocument::AddTable(int rows, int cols) {
  WordTable t;
  // A refused size gives an empty handle and leaves the document unchanged.
  if (!doc_ || rows < 1 || cols < 1 || cols > 63 || rows > 32767) return t;
  auto table = std::make_shared<TableData>();
  table->doc = doc_;
  table->rows = rows;
  table->cols = cols;
  table->cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  // Each cell starts with an empty paragraph, so Paragraph(1) can be used at once.
  for (auto& c : table->cells) c.paras.push_back(NewPara(doc_));
  // Six inches shared evenly: three columns get 144 points each.
  table->widths.assign(static_cast<size_t>(cols), 432.0 / cols);
  doc_->body.push_back({nullptr, table});
  // A paragraph after a table keeps the next table apart from it, as Word does.
  doc_->body.push_back({NewPara(doc_), nullptr});
  doc_->saved = false;
  t.table_ = table;
  return t;
}
// Counts pictures in table cells as well as in body paragraphs, unlike ParagraphsCount, which
// stays out of tables.
int WordDocument::InlinePicturesCount() const {
  if (!doc_) return 0;
  int n = 0;
  auto count = [&](const ParaData& p) {
    for (const auto& r : p.runs) n += r.pic ? 1 : 0;
  };
  for (const Block& b : doc_->body) {
    if (b.para) count(*b.para);
    if (b.table)
      for (const auto& c : b.table->cells)
        for (const auto& p : c.paras) count(*p);
  }
  return n;
}
std::string WordDocument::Text() const {
  std::string s;
  if (!doc_) return s;
  for (const Block& b : doc_->body) {
    if (b.para) {
      for (const auto& r : b.para->runs) s += r.text;
      s += "\r";
    } else {
      // Each cell is followed by a tab, the last one included, and each row by a return: a row of
      // a and b gives a, tab, b, tab, return. Cells emptied by a merge still add their tab, so the
      // columns stay countable.
      for (int r = 1; r <= b.table->rows; ++r) {
        for (int c = 1; c <= b.table->cols; ++c) {
          WordTable t;
          t.table_ = b.table;
          s += t.Cell(r, c).Text() + "\t";
        }
        s += "\r";
      }
    }
  }
  return s;
}

bool WordDocument::SaveAs(const std::string& path) {
  // The test of doc_ has to come first, since *doc_ is formed only when it holds.
  return doc_ && SavePackageAs(*doc_, app_.get(), path, DocumentFormat(), DocxWriter(doc_), RtfWriter(*this));
}
bool WordDocument::Save() {
  return doc_ && SavePackage(*doc_, app_.get(), DocumentFormat(), DocxWriter(doc_), RtfWriter(*this));
}
bool WordDocument::Close(bool saveChanges, const std::string& fileName) {
  // The list is passed by address so that the closing code can work on it; app_ is tested because
  // an empty one has no docs to point to.
  return ClosePackage(doc_, app_.get(), app_ ? &app_->docs : nullptr, saveChanges, fileName, DocumentFormat(),
                      DocxWriter(doc_), RtfWriter(*this));
}

int WordDocuments::Count() const { return app_ ? static_cast<int>(app_->docs.size()) : 0; }
WordDocument WordDocuments::Item(int index) const {
  WordDocument d;
  if (!app_ || index < 1 || index > Count()) return d;
  d.app_ = app_;
  d.doc_ = app_->docs[static_cast<size_t>(index - 1)];
  return d;
}
WordDocument WordDocuments::Open(const std::string& path, bool, bool) {
  WordDocument d;
  if (!app_ || app_->quit) return d;
  const std::string full = OpenablePath(path, "document", app_.get());
  if (full.empty()) return d;
  // A document that is already open is brought forward and returned instead of being read again,
  // so two handles to one path share their edits. The index found counts from 0 and Item from 1.
  if (const int i = FindOpenPackage(app_->docs, full); i >= 0) {
    Item(i + 1).Activate();
    return Item(i + 1);
  }
  const std::string head = FileHead(full);
  std::error_code ec;
  std::string readFrom = full, converted, why;
  const std::string ext = LowerExt(full);
  const bool legacy = IsLegacyCompoundFile(head);
  // Goes by content before name: a compound file is converted whatever its extension, while a .doc
  // or .rtf file that starts with "PK" is a ZIP package and is read directly.
  if (legacy || ((ext == ".doc" || ext == ".rtf") && head.compare(0, 2, "PK") != 0)) {
    if (!ConvertWithLibreOffice(full, "docx", converted, why)) {
      Fail(app_, "cannot open \"" + path + "\": " + why);
      return d;
    }
    readFrom = converted;
  }
  auto doc = std::make_shared<DocData>();
  // The document joins app_->docs only after it has been read, so a failed Open leaves the list
  // and the active document as they were.
  doc->app = app_;
  bool ok = ReadDocx(readFrom, *doc, doc, why);
  // The converted copy is removed whether or not reading succeeded. The overload with ec does not
  // throw, so a copy that cannot be deleted does not spoil the result.
  if (!converted.empty()) fs::remove(converted, ec);
  if (!ok) {
    Fail(app_, "cannot open \"" + path + "\": " + why);
    return d;
  }
  // The path the caller opened, not that of the converted copy, so FindOpenPackage can match it on
  // a later Open.
  doc->fullName = full;
  app_->docs.push_back(doc);
  // The active index counts from 0, with a negative value for none, as ActiveDocument tests.
  app_->active = static_cast<int>(app_->docs.size()) - 1;
  d.app_ = app_;
  d.doc_ = doc;
  return d;
}
WordDocument WordDocuments::Add() {
  WordDocument d;
  if (!app_ || app_->quit) return d;
  auto doc = std::make_shared<DocData>();
  doc->app = app_;
  // The number comes from a running counter and not from Count(), so a name is not taken again
  // just because an earlier document was closed.
  doc->newName = CFormat("Document%d", ++app_->newCount);
  app_->docs.push_back(doc);
  app_->active = static_cast<int>(app_->docs.size()) - 1;
  d.app_ = app_;
  d.doc_ = doc;
  return d;
}
// Takes the first document until none is left, as the positions shift when one goes. The loop ends
// only because closing takes the document off the list. Changes are not saved.
void WordDocuments::Close() {
  while (Count() > 0) Item(1).Close(false);
}

// A new application is not registered as the running one; GetActive finds it only after
// SetVisible(true).
WordApplication WordApplication::Create() {
  WordApplication a;
  a.app_ = std::make_shared<wd::AppData>();
  return a;
}
WordApplication WordApplication::GetActive() {
  WordApplication a;
  std::lock_guard<std::mutex> lock(g_wordMutex);
  if (g_wordRunning && !g_wordRunning->quit) a.app_ = g_wordRunning;
  return a;
}
WordDocuments WordApplication::GetDocuments() const {
  WordDocuments d;
  // Once the application has quit the list handle is empty, so its Count is 0 and Open and Add
  // return empty documents.
  if (app_ && !app_->quit) d.app_ = app_;
  return d;
}
WordDocument WordApplication::ActiveDocument() const {
  if (!app_ || app_->active < 0) return WordDocument();
  return GetDocuments().Item(app_->active + 1);
}
bool WordApplication::Visible() const { return app_ && app_->visible; }
void WordApplication::SetVisible(bool on) {
  if (!app_ || app_->quit) return;
  app_->visible = on;
  // Hiding only changes the flag: the application stays registered in g_wordRunning and GetActive
  // still finds it.
  if (!on) return;
  {
    // The lock covers just the assignment and is released before the documents are shown. A
    // std::mutex cannot be taken twice by one thread, so a call to GetActive from within the
    // showing would otherwise hang. The application shown last replaces an earlier one.
    std::lock_guard<std::mutex> lock(g_wordMutex);
    g_wordRunning = app_;
  }
  for (auto& doc : app_->docs) {
    WordDocument d;
    d.app_ = app_;
    d.doc_ = doc;
    // The callback saves under the chosen path and returns the document's resulting full name, or
    // an empty string when saving failed. It refers to d, a local of this pass, so it may be used
    // only while this call runs.
    ShowPackage(doc->fullName, doc->newName, doc->saved, "document", ".docx",
                [&d](const std::string& path) { return d.SaveAs(path) ? d.FullName() : std::string(); });
  }
}
void WordApplication::Quit() {
  if (!app_) return;
  // Must come before quit is set: GetDocuments returns an empty handle after that, and the
  // documents would stay open.
  GetDocuments().Close();
  app_->quit = true;
  app_->visible = false;
  std::lock_guard<std::mutex> lock(g_wordMutex);
  // Another application may have become the running one since, so the pointer is cleared only when
  // it is this one. The data itself lives on while handles such as app_ hold it, so LastError
  // still works after quitting.
  if (g_wordRunning == app_) g_wordRunning.reset();
}
std::string WordApplication::LastError() const { return app_ ? app_->lastError : std::string(); }

}  // namespace plat::office
