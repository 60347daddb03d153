#pragma once
// Script functions that write a run's output to Word, Excel, the output tables and
// the suite's own rich-text views. Every member is static; scripts reach them through
// the function registry under "QC_" + the short name.
#include <string>
#include <vector>

#include "QuorFrame/OfficeApp.h"
#include "QuorFrame/QuorFrameExport.h"

class CTableParam;

class QUORFRAME_EXPORT CRunJSOffice {
 public:
  CRunJSOffice() = default;
  CRunJSOffice(const CRunJSOffice&) = default;
  CRunJSOffice& operator=(const CRunJSOffice&) = default;
  virtual ~CRunJSOffice();

  // Registers the 45 names in table order and records them; close removes them.
  static void init();
  static void close();
  // The names init registered, in registration order (not emptied by close).
  static const std::vector<std::string>& RegisteredNames();

  // Members that do nothing: they read no parameter and set no result.
  static void EmptyFunction();

  // --- Word output ---
  static void SaveWmfImage();
  static void wordOpen();
  static void wordInsert();
  static void wordSave();
  static void wordAdd();
  static void wordReplace();
  static void wordAddImage();
  static void wordReplaceImage();
  static void wordFont();
  // Kept for callers of the clipboard routine: data never travels through the
  // clipboard here, so there is nothing of the user's to empty. Does nothing.
  static void OpEmptyClipboard();
  // Makes the collector's Word and Excel the platform's office objects (.docx, .xlsx);
  // done when the library loads.
  static void InstallOfficeBackend();
  // --- end Word output ---

  // --- Excel output ---
  static void excelOpen();
  static void excelSave();
  static void excelSaveAs();
  static void excelGet();
  static void excelSet();
  static void excelSetCur();
  static void excelImage();
  static void excelRange();
  static void excelFind();
  // The open workbook of that file (compared by full name), else the file opened
  // read-only and recorded as the run's; an empty name is the run's current workbook.
  // Null, with a message, when there is no spreadsheet or the file is missing or
  // cannot be read. The result becomes the run's current workbook.
  static ExcelBookPtr OpenExcelFile(const std::string& sFile);
  // Closes a workbook this run opened or added, without saving; any other is left open.
  static void CloseExcelFile(const ExcelBookPtr& book);
  // --- end Excel output ---

  // --- output tables ---
  static void tableOpen();
  static void tableGet();
  static void tableSet();
  static void tableMerge();
  static void tableUnMerge();
  static void tableRowCol();
  static void tableRowHei();
  static void tableColWid();
  static void tableSetV();
  static void tableGetV();
  static void tableFix();
  // The run's output table (empty name, or a name no variable has) or the table of the
  // script variable of that name; null only outside a run.
  static CTableParam* GetOutTable(const std::string& sName);
  // --- end output tables ---

  // --- echo output ---
  // The window finders: through the run state's current window (null without one).
  // The run-time script window; null when the current window is another kind.
  static class IScriptWindow* FindScriptWindow();
  // Its pane of that id and kind, searching from *pIndex (or the first pane); the
  // position found, or -1, goes back through pIndex. The window itself for its own id.
  static class IOutPane* FindOutWnd(int nId, const std::string& sType, int* pIndex);
  // The view of a kind from tab position nStart on (frames) or of index nIndex in the
  // preview panes from nStart on (script windows).
  static class IOutView* FindOutWnd(int nStart, int nIndex, const std::string& sKind);
  // The rich-text view at a window address "pane.view".
  static class IRichTextView* FindWordWnd(const std::string& sAddress);
  static void echoText();
  static void echoImage();
  static void echoOpen();
  static void InsertFile();
  static void ConvertFile();
  // --- end echo output ---
};
