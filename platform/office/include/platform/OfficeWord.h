#pragma once
// The word-processor objects the suite drives, standing in for Word's automation
// model: an application with documents of paragraphs (runs of text with fonts, and
// pictures) and tables. Documents are real .docx files; legacy .doc files go through
// LibreOffice when it is installed. Handles and failures work as in OfficeExcel.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/OfficeCommon.h"
#include "platform/PlatformExport.h"

namespace plat::office {

namespace wd {
struct AppData;
struct DocData;
struct ParaData;
struct TableData;
}  // namespace wd

// Paragraph alignment as Word numbers it.
enum : int { wdAlignParagraphLeft = 0, wdAlignParagraphCenter = 1, wdAlignParagraphRight = 2,
             wdAlignParagraphJustify = 3 };

struct PLATFORM_EXPORT WordFont {
  std::string name = "Calibri";
  double size = 11;  // points
  bool bold = false, italic = false, underline = false;
  long color = 0;  // 0x00BBGGRR
  bool superscript = false, subscript = false;
  bool strike = false, doubleStrike = false;
  bool operator==(const WordFont& o) const {
    return name == o.name && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
           color == o.color && superscript == o.superscript && subscript == o.subscript && strike == o.strike &&
           doubleStrike == o.doubleStrike;
  }
};

class PLATFORM_EXPORT WordRun {
 public:
  WordRun() = default;
  bool IsAttached() const { return para_ != nullptr; }
  std::string Text() const;
  void SetText(const std::string& text);
  WordFont Font() const;
  void SetFont(const WordFont& font);
  // A run that is a picture: its image bytes and size in points.
  bool IsPicture() const;
  const std::vector<uint8_t>& PictureBytes() const;
  double PictureWidth() const;
  double PictureHeight() const;

 private:
  friend class WordParagraph;
  std::shared_ptr<wd::ParaData> para_;
  int index_ = 0;
};

class PLATFORM_EXPORT WordParagraph {
 public:
  WordParagraph() = default;
  bool IsAttached() const { return para_ != nullptr; }
  // The runs' texts; a picture counts as nothing.
  std::string Text() const;
  // Replaces the runs by one run of the text in the first run's font.
  void SetText(const std::string& text);
  int Alignment() const;
  void SetAlignment(int align);
  int RunsCount() const;
  WordRun Run(int index) const;  // 1-based
  WordRun AddRun(const std::string& text, const WordFont& font = WordFont());
  // A picture from an image file's bytes, sized in points (0: its own size at 96
  // pixels an inch). Unattached when the bytes are no image a document can hold.
  WordRun AddPicture(const std::vector<uint8_t>& bytes, double widthPt = 0, double heightPt = 0);

 private:
  friend class WordDocument;
  friend class WordTableCell;
  std::shared_ptr<wd::ParaData> para_;
};

class PLATFORM_EXPORT WordTableCell {
 public:
  WordTableCell() = default;
  bool IsAttached() const { return table_ != nullptr; }
  // Paragraphs joined by "\n"; setting splits at "\n".
  std::string Text() const;
  void SetText(const std::string& text, const WordFont& font = WordFont());
  int ParagraphsCount() const;
  WordParagraph Paragraph(int index) const;  // 1-based

 private:
  friend class WordTable;
  std::shared_ptr<wd::TableData> table_;
  int row_ = 0, col_ = 0;
};

class PLATFORM_EXPORT WordTable {
 public:
  WordTable() = default;
  bool IsAttached() const { return table_ != nullptr; }
  int RowsCount() const;
  int ColumnsCount() const;
  WordTableCell Cell(int row, int col) const;  // 1-based
  // Merges the rectangle into one cell; its texts go to the top-left cell. False when
  // it cuts through an area merged before.
  bool Merge(int row1, int col1, int row2, int col2);
  // The merged rectangle holding a cell, as (row1, col1, row2, col2).
  void MergeAreaOf(int row, int col, int& row1, int& col1, int& row2, int& col2) const;
  void SetColumnWidth(int col, double points);
  double ColumnWidth(int col) const;
  bool Borders() const;
  void SetBorders(bool on);

 private:
  friend class WordDocument;
  std::shared_ptr<wd::TableData> table_;
};

class PLATFORM_EXPORT WordDocument {
 public:
  WordDocument() = default;
  bool IsAttached() const { return doc_ != nullptr; }
  std::string FullName() const;
  std::string Name() const;
  bool Saved() const;
  void Activate() const;
  // Paragraphs of the body (outside tables) in order.
  int ParagraphsCount() const;
  WordParagraph Paragraph(int index) const;  // 1-based
  WordParagraph AddParagraph(const std::string& text = std::string(), const WordFont& font = WordFont(),
                             int align = wdAlignParagraphLeft);
  int TablesCount() const;
  WordTable Table(int index) const;  // 1-based
  WordTable AddTable(int rows, int cols);
  // Pictures anywhere in the document.
  int InlinePicturesCount() const;
  // The body's text: paragraphs and table rows, each ending with "\r" as Word's
  // Content.Text does.
  std::string Text() const;
  bool Save();
  // .docx; .doc through LibreOffice; .rtf as rich text.
  bool SaveAs(const std::string& path);
  bool Close(bool saveChanges = false, const std::string& fileName = std::string());
  // The document as rich text: paragraphs with alignment, fonts (face, size, bold,
  // italic, underline, strike, colour, raised and lowered), tables with merged cells,
  // pictures (PNG, JPEG and metafiles as they are, bitmaps as device-independent ones).
  std::string ToRtf() const;

  // Editing as the word processor's Find and Selection do it. A search ignores the
  // letter case of ASCII letters and never reaches across a paragraph end or a picture;
  // it looks at the body's paragraphs and those of table cells, in document order.
  // Appends text at the end: "\n", "\r\n" or "\r" starts a new paragraph; the text takes
  // the font of the last run.
  void AppendText(const std::string& text);
  // Replaces every occurrence of find; how many were replaced.
  int ReplaceText(const std::string& find, const std::string& with);
  // Edits the font of the first maxCount occurrences (all when negative); how many.
  int FormatText(const std::string& find, const std::function<void(WordFont&)>& edit, int maxCount = -1);
  // Replaces every occurrence of marker with a copy of source's body (source may be
  // this document). The occurrences are found before anything is inserted, so what is
  // inserted is never searched: one pass, whatever it holds. In a table cell only the
  // source's paragraphs are inserted. How many markers were replaced.
  int InsertDocumentAt(const std::string& marker, const WordDocument& source);
  // Appends a copy of source's body; its first paragraph continues the last one.
  void AppendDocument(const WordDocument& source);
  // Replaces every occurrence of marker with a picture (sizes as AddPicture); how many.
  // 0 when the bytes are no image a document can hold.
  int ReplaceWithPicture(const std::string& marker, const std::vector<uint8_t>& bytes, double widthPt = 0,
                         double heightPt = 0);
  // A picture at the end of the last paragraph.
  WordRun AppendPicture(const std::vector<uint8_t>& bytes, double widthPt = 0, double heightPt = 0);

 private:
  friend class WordDocuments;
  friend class WordApplication;
  std::shared_ptr<wd::AppData> app_;
  std::shared_ptr<wd::DocData> doc_;
};

class PLATFORM_EXPORT WordDocuments {
 public:
  WordDocuments() = default;
  bool IsAttached() const { return app_ != nullptr; }
  int Count() const;
  WordDocument Item(int index) const;  // 1-based
  // Opens a .docx (.doc through LibreOffice) and makes it active; unattached with the
  // reason in LastError when it cannot be read.
  WordDocument Open(const std::string& path, bool confirmConversions = false, bool readOnly = false);
  WordDocument Add();
  void Close();

 private:
  friend class WordApplication;
  std::shared_ptr<wd::AppData> app_;
};

class PLATFORM_EXPORT WordApplication {
 public:
  WordApplication() = default;
  bool IsAttached() const { return app_ != nullptr; }
  void Detach() { app_.reset(); }
  static WordApplication Create();
  static WordApplication GetActive();
  WordDocuments GetDocuments() const;
  WordDocument ActiveDocument() const;
  bool Visible() const;
  // Shows every document as the spreadsheet application does.
  void SetVisible(bool on);
  void Quit();
  std::string LastError() const;
  bool operator==(const WordApplication& o) const { return app_ == o.app_; }

 private:
  friend class WordDocuments;
  friend class WordDocument;
  std::shared_ptr<wd::AppData> app_;
};

}  // namespace plat::office
