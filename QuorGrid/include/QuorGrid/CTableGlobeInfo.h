#pragma once
// The table library's one settings object, reached through TableGlobeInfo(): its
// settings file "Table.ini", the TurnText table that converts between the texts shown
// in dialogs and the texts written into drawings, and the workbook the CAD side hands
// to the next Excel import.
//
// The TurnText conversion replaces every occurrence of a pair's text, wherever it
// stands: a cell whose own text happens to hold "度数符号" is written to a drawing as
// "%%d" like the marked symbol would be, and a pair whose text to find appears in an
// earlier pair's replacement converts that replacement again (the table's order
// decides). Stored tables and drawings rely on this plain form, so it is kept.
#include <string>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/sCellText.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CLanguage.h"
#include "QuorView/ImageSetup.h"

class QUORGRID_EXPORT CTableGlobeInfo {
 public:
  // The workbook to open at the next Excel import: the CAD side sets the path, the
  // import dialog opens it when the path is not empty and then resets the link.
  struct QUORGRID_EXPORT ExcelLink {
    std::string m_sFilePath;
    int m_nSheet = -1;  // 1-based sheet number, -1 none
    int m_nFirstRow = -1, m_nLastRow = -1, m_nFirstCol = -1, m_nLastCol = -1;
    void Reset() { *this = ExcelLink(); }
  };

  CTableGlobeInfo();
  CTableGlobeInfo(const CTableGlobeInfo&) = default;
  CTableGlobeInfo& operator=(const CTableGlobeInfo&) = default;
  virtual ~CTableGlobeInfo();

  // Points the language object at the library's language folder (created when
  // missing) and loads the TurnText table.
  void Init();
  void Close() {}
  // Full path of "Table.ini" in the local settings folder.
  std::string GetSettFile() const;

  // Reads the pairs from section "AcDlgVar", key prefix "TurnText"; when the file
  // holds none, the three symbol pairs are used (and not written back).
  void LoadTurnText();
  // 1 written, 0 when the settings file cannot be written.
  int SaveTurnText() const;

  // Dialog text to drawing text (name -> value of each pair, in table order) and back.
  std::string TurnTextDlg2Dwg(const std::string& sText) const;
  std::string TurnTextDwg2Dlg(const std::string& sText) const;
  // The same for the text of every cell; 1.
  int TurnTextDlg2Dwg(CTableParam& table) const;
  int TurnTextDwg2Dlg(CTableParam& table) const;

  CLanguage m_Language;
  CTableParam m_Table;  // carried with the object; nothing reads it
  sCellText m_Cell;
  ImageSetup m_Image;
  int m_nData1 = 0;
  int m_nData2 = 0;
  ExcelLink m_LinkExcel;
  BillRecord m_TurnText;  // name: dialog text, value: drawing text, info: comment
};

// The library's settings object; Init has run on first use.
QUORGRID_EXPORT CTableGlobeInfo* TableGlobeInfo();
