#pragma once
// The link of a table to a range of a worksheet: workbook path, sheet number and the
// range (1-based sheet rows and columns, both ends included). It travels with the
// table as one line of text and in the archive.
#include <string>

#include "QuorGrid/QuorGridExport.h"

namespace plat {
class CArchive;
}

class QUORGRID_EXPORT CLinkExcelInfo {
 public:
  static constexpr const char* kTag = "Quorsheet_Link_Excel";
  static constexpr const char* kSeparator = "=|=";

  CLinkExcelInfo() { Reset(); }
  CLinkExcelInfo(const CLinkExcelInfo&) = default;
  CLinkExcelInfo& operator=(const CLinkExcelInfo&) = default;
  virtual ~CLinkExcelInfo();

  void Reset();
  // 1 when a workbook is linked.
  int IsLinkExcel() const { return m_sPath.empty() ? 0 : 1; }
  // 1 when all four range numbers are set and first <= last in both directions.
  int IsSelectRange() const;

  // "Quorsheet_Link_Excel=|=path=|=sheet=|=row1=|=row2=|=col1=|=col2".
  std::string SaveString() const;
  // The reverse; fields missing at the end keep their values. 0 (nothing changed) for
  // an empty text or one that does not start with the tag: link texts come from table
  // data, which may have been made by anyone.
  int LoadStringW(const std::string& text);
  int LoadString(const std::string& text) { return LoadStringW(text); }

  // Schema 0, path, sheet, first row, last row, first column, last column.
  int ESerialize(plat::CArchive& ar);

  std::string m_sPath;
  int m_nSheet = -1;
  int m_nExtra[4] = {-1, -1, -1, -1};  // read from the text form, never written
  int m_nRow1 = -1, m_nRow2 = -1, m_nCol1 = -1, m_nCol2 = -1;
  // Set when the path was read from a text or an archive (data that travels with
  // tables): opening it then asks the user first. Not stored.
  int m_bFromData = 0;
};
