#pragma once
// A table rebuilt from a drawing: horizontal and vertical lines give the grid lines
// (lines whose positions lie within the tolerance of each other form one), their
// spacing the row heights and column widths, missing border segments the merged
// cells, and the texts whose insertion points lie inside a cell its content. Texts of
// one cell join line by line from the top (with "\r\n"), left to right within a line
// (with a blank), so that a table drawn by CDrawTable reads back as it was.
#include <string>
#include <vector>

#include "QuorGrid/CDrawTable.h"
#include "QuorGrid/QuorGridExport.h"

// One horizontal or vertical line: its constant coordinate and its extent (a
// horizontal line from the smaller to the larger x, a vertical one from the top down).
struct QUORGRID_EXPORT sLine {
  int m_nIndex = 0;  // its group, once grouped
  double m_dPos = 0;
  double m_dStart = 0;
  double m_dEnd = 0;
};

// One text of the drawing.
struct QUORGRID_EXPORT sPickText {
  JPoint3d m_Pt;
  JPoint3d m_MinPt, m_MaxPt;  // its extent
  int m_nHAlign = 1;
  int m_nVAlign = 1;
  std::string m_sText;
  double m_dHeight = 0;
};

using sLineArray = plat::CArray<sLine, sLine>;
using sPickTextArray = plat::CArray<sPickText, sPickText>;
// Groups of lines at one position, in order.
using sLineGroups = std::vector<sLineArray>;

class QUORGRID_EXPORT CPickTable : public CDrawTable {
 public:
  // Larger drawings are refused: every cell of the result takes memory.
  static constexpr int kMaxCells = CTableParam::kMaxRecordCells;

  // The tolerance is the system variable "SYS_QS_PRECISON" (0.01 unless set).
  CPickTable();
  CPickTable(const CPickTable&) = default;
  CPickTable& operator=(const CPickTable&) = default;
  ~CPickTable() override;

  // Reads the table from the drawing's "LINE" and "TEXT" entities (others, slanted
  // lines and lines shorter than the tolerance are ignored). 1 built; 0 when the
  // drawing has no horizontal or no vertical line or would make more than kMaxCells
  // cells, the table then left as it was.
  int PickTable(CTableParam& table, JImageArray& entities);
  // The same from lines and texts; both line lists are emptied.
  int PickTable(CTableParam& table, sLineArray& horLines, sLineArray& verLines, sPickTextArray& texts);

  // The analysis behind PickTable into an empty table: 1, or 0 for a table too large.
  int AnalyseLineAndText(sLineArray& verLines, sLineArray& horLines, const sPickTextArray& texts,
                         CTableParam& table);
  // Sorts the lines by position (ascending or descending; equal positions keep their
  // order), emptying the list, and groups neighbours closer than the tolerance; gaps
  // receive the distances between the first lines of neighbouring groups. 1.
  int CompositorLine(sLineArray& lines, sLineGroups& groups, std::vector<double>& gaps, int nAscending);
  // The corners a horizontal line makes with every vertical line of the groups, by x,
  // with the border segments that leave each. Non-zero when there is more than one.
  int AnalyseLineAndArr(sLine line, const sLineGroups& verGroups, sPtArray& result);
  // Merges corners into a row kept sorted by x: a corner within the tolerance of one
  // already there adds its segments to it, others are inserted in order. 1.
  int PtArrToPtArr(sPtArray& target, const sPtArray& source);
  // Fills a cell from the texts whose insertion points lie strictly inside the
  // rectangle; an empty cell gets text height 3. 1.
  int AnalyseText(JPoint3d topLeft, JPoint3d bottomRight, const sPickTextArray& texts, sCellText& cell,
                  CTableParam& table);

  int m_bOutlineMatch = 1;  // 0 when the frame differs from m_RefImage's extent
  JPoint3d m_InsertPt;      // the recognised table's top-left corner
  JImageArray m_RefImage;   // extent reference of the outline check (when not empty)
  JImageArray m_ImageArray2, m_ImageArray3, m_ImageArray4, m_ImageArray5;
  double m_dPrecision = 0.01;

  // The corner row of every horizontal group: each line's corners (AnalyseLineAndArr)
  // merged into its group's row; the lines get their group index. Only pairs of lines
  // that come near each other are worked out one by one.
  std::vector<sPtArray> CornerRows(sLineGroups& horGroups, const sLineGroups& verGroups);

 private:
  // The cell's text from the given texts (indexes into texts, any order).
  void FillCell(const std::vector<int>& inside, const sPickTextArray& texts, sCellText& cell) const;
};
