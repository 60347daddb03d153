#pragma once
// The word-processor and spreadsheet instances a run drives. The collector and the
// output functions see only these interfaces; a backend (the office-file layer, or a
// fake in tests) installs itself with RegisterOfficeFactory. Until one is registered
// CreateOfficeApp answers null, which callers treat as "not installed".
//
// Holders are shared_ptr: a copy handed out is "a new reference", releasing is reset().
// Spreadsheet rows and columns count from 1 and are 32-bit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

// Automation constants the callers pass on.
namespace office {
inline constexpr int kWdDoNotSaveChanges = 0;
inline constexpr int kWdOriginalDocumentFormat = 1;
inline constexpr int kWdFormatRTF = 6;
// Spreadsheet limits: indexes outside are refused.
inline constexpr int kMaxExcelRows = 1048576;
inline constexpr int kMaxExcelColumns = 16384;
}  // namespace office

class QUORFRAME_EXPORT IOfficeApp {
 public:
  virtual ~IOfficeApp();
  // "Word.Application" or "Excel.Application".
  virtual std::string ProgId() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
};

class QUORFRAME_EXPORT IWordDocument {
 public:
  virtual ~IWordDocument();
  // Saves under path in the given format (office::kWdFormatRTF ...). False on failure.
  virtual bool SaveAs(const std::string& path, int fileFormat) = 0;
  virtual void Close(int saveChanges, int originalFormat, bool route) = 0;
  virtual std::string FullName() const = 0;
};

class QUORFRAME_EXPORT IWordApp : public IOfficeApp {
 public:
  // Documents.Add(): a new document, or null.
  virtual std::shared_ptr<IWordDocument> AddDocument() = 0;
  virtual void ChangeFileOpenDirectory(const std::string& dir) = 0;
  virtual void Quit(int saveChanges, int originalFormat, bool route) = 0;
};

// A rectangular block of cells.
class QUORFRAME_EXPORT IExcelRange {
 public:
  virtual ~IExcelRange();
  // First row and column of the block (from 1) and its size.
  virtual int Row() const = 0;
  virtual int Column() const = 0;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  // Per-cell reads with row and column relative to the block (from 1).
  virtual std::string CellText(int row, int col) const = 0;
  virtual double RowHeight(int row) const = 0;                  // points
  virtual double ColumnWidth(int col) const = 0;                // characters of the standard font
  virtual int HorizontalAlignment(int row, int col) const = 0;  // xlHAlign* value
  virtual int VerticalAlignment(int row, int col) const = 0;    // xlVAlign* value
};

class QUORFRAME_EXPORT IExcelSheet {
 public:
  virtual ~IExcelSheet();
  virtual std::string Name() const = 0;
  // The used range, or null when the sheet is empty.
  virtual std::shared_ptr<IExcelRange> UsedRange() = 0;
  // The block from (row1, col1) to (row2, col2), or null when out of range.
  virtual std::shared_ptr<IExcelRange> Range(int row1, int col1, int row2, int col2) = 0;
};

class QUORFRAME_EXPORT IExcelWorkbook {
 public:
  virtual ~IExcelWorkbook();
  virtual std::string FullName() const = 0;
  virtual std::shared_ptr<IExcelSheet> ActiveSheet() = 0;
  virtual void Close(bool saveChanges) = 0;
};

class QUORFRAME_EXPORT IExcelApp : public IOfficeApp {
 public:
  // Workbooks.Add(): a new workbook, or null.
  virtual std::shared_ptr<IExcelWorkbook> AddWorkbook() = 0;
  virtual int WorkbookCount() const = 0;
  // From 0; null when out of range.
  virtual std::shared_ptr<IExcelWorkbook> Workbook(int index) = 0;
  virtual void SetUserControl(bool user) = 0;
  virtual void Quit() = 0;
};

using WordAppPtr = std::shared_ptr<IWordApp>;
using WordDocPtr = std::shared_ptr<IWordDocument>;
using ExcelAppPtr = std::shared_ptr<IExcelApp>;
using ExcelBookPtr = std::shared_ptr<IExcelWorkbook>;

// A backend: create answers a new instance for a prog id (null when it cannot);
// findRunning answers an instance the user already runs (null when there is none).
struct OfficeFactory {
  std::function<std::shared_ptr<IOfficeApp>(const std::string& progId)> create;
  std::function<std::shared_ptr<IOfficeApp>(const std::string& progId)> findRunning;
};

// Installs the backend (an empty factory removes it).
QUORFRAME_EXPORT void RegisterOfficeFactory(OfficeFactory factory);
// New instance of progId, or null when no backend is registered or it fails.
QUORFRAME_EXPORT std::shared_ptr<IOfficeApp> CreateOfficeApp(const std::string& progId);
// An instance the user already runs, or null.
QUORFRAME_EXPORT std::shared_ptr<IOfficeApp> FindRunningOfficeApp(const std::string& progId);
// Typed forms.
QUORFRAME_EXPORT WordAppPtr CreateWordApp();
QUORFRAME_EXPORT ExcelAppPtr CreateExcelApp();
QUORFRAME_EXPORT ExcelAppPtr FindRunningExcelApp();
