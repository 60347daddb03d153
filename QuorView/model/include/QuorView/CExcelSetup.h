#pragma once
// Sizes of tables moving between Excel and a drawing: row heights and column widths in
// Excel's units against drawing units, by a scale (mode 0) or by a fixed drawn row
// height (any other mode).
#include <string>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CExcelSetup {
 public:
  CExcelSetup() = default;
  CExcelSetup(const CExcelSetup&) = default;
  CExcelSetup& operator=(const CExcelSetup&) = default;
  virtual ~CExcelSetup();

  // The four settings under their keys in section of a section/key settings file.
  // Saving gives 1 when every key was written.
  int SaveAllData(const std::string& file, const std::string& section) const;
  // Keys missing from the file keep the current values; a scale that is not above 0
  // is refused too, since every conversion divides by it.
  void LoadAllData(const std::string& file, const std::string& section);

  // Drawing height of an Excel row height.
  double GetJHeight(double excelHeight) const;
  // Drawing width of an Excel column width, given the row height it sits beside.
  double GetJWidth(double excelWidth, double excelHeight) const;
  // Excel row height of a drawing height, rounded.
  long GetEHeight(double height) const;
  // Excel column width of a drawing width, rounded.
  long GetEWidth(double width, double height) const;

  int m_nRowHeight = 10;      // "DWG_D_EXCEL_ROW_HEIGHT"
  double m_dScale = 4;        // "DWG_D_EXCEL_SCALE"
  double m_dFontHeight = 3;   // "DWG_D_EXCEL_FONT_HEIGHT"
  int m_nMode = 0;            // "DWG_N_EXCEL_TYPE"
};
