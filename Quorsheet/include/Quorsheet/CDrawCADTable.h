#pragma once
// A table drawn into a drawing: one line per border run (or per cell edge), single-line
// texts and superscript multi-line texts for cell texts, block references for drawing
// pictures. Sizes of a table are paper millimetres; drawing multiplies them by the plot
// scale, which is also the margin between a cell's border and its content. The
// geometry is worked out on a grid of corners that knows where border lines leave
// each corner; merged cells are holes in it.
#include <string>
#include <vector>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "Quorsheet/QuorsheetExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class AcDbDatabase;
class AcDbEntity;

// One corner of the grid, relative to the table's top-left corner.
struct QUORSHEET_EXPORT sCADPt {
  AcGePoint3d m_pt;
  int m_nRow = 0;  // line groups through the corner; set by the recogniser only
  int m_nCol = 0;
  int m_bUp = 0, m_bDown = 0, m_bLeft = 0, m_bRight = 0;
};

class QUORSHEET_EXPORT CDrawCADTableParam {
 public:
  CDrawCADTableParam() = default;
  CDrawCADTableParam(const CDrawCADTableParam&) = default;
  CDrawCADTableParam& operator=(const CDrawCADTableParam&) = default;
  virtual ~CDrawCADTableParam();

  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<double> m_aRowHeights;
  std::vector<double> m_aColWidths;
  // m_nRows + 1 corner rows from the top, each of m_nCols + 1 corners from the left.
  std::vector<std::vector<sCADPt>> m_aCorners;
};

// A cell's rectangle in drawing coordinates.
struct QUORSHEET_EXPORT sCADRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

class QUORSHEET_EXPORT CDrawCADTable {
 public:
  // Names of what a drawn table is put on, and the dictionary key of its link.
  static constexpr const char* kTextLayer = "表格文字";
  static constexpr const char* kInnerLayer = "表格内框线";
  static constexpr const char* kOuterLayer = "表格外框线";
  static constexpr const char* kFrameLayer = "图框内图纸区域";
  static constexpr const char* kTextStyle = "表格文字";
  static constexpr const char* kLinkKey = "QuorsheetLinkXDict";

  CDrawCADTable() = default;
  CDrawCADTable(const CDrawCADTable&) = default;
  CDrawCADTable& operator=(const CDrawCADTable&) = default;
  virtual ~CDrawCADTable();

  // The drawing's plot scale, and the text style and layers of tables (made from the
  // plug-in's settings when the drawing lacks them).
  void InitLayerAndScale(AcDbDatabase* db);

  // Draws the table with its top-left corner at base; every entity made (border lines
  // first, then texts and pictures), contents receiving the texts and pictures only.
  // Line modes: 0 merged runs, 1 one line per cell edge, other values none. The
  // caller's table is completed in place first. A null database is the working one.
  AcArray<AcDbObjectId> DrawTable(AcGePoint3d base, CTableParam& table, AcArray<AcDbObjectId>& contents,
                                  AcDbDatabase* db, int horMode, int verMode);
  AcArray<AcDbObjectId> DrawTable(AcGePoint3d base, CTableParam& table, AcDbDatabase* db, int horMode,
                                  int verMode);
  // Only the text of one cell.
  AcArray<AcDbObjectId> DrawTableText(AcGePoint3d base, CTableParam& table, int row, int col, AcDbDatabase* db);
  // The same lines and texts as DrawTable, in no database (the caller owns them); picture
  // cells are left out. The jig previews with these.
  std::vector<AcDbEntity*> MakePreview(AcGePoint3d base, CTableParam& table, int horMode, int verMode);

  void TurnDlgParamToPt(const CTableParam& table, CDrawCADTableParam& param) const;
  // The rectangle of the cell whose top-left cell is (row, col): 0 for an empty table,
  // an index outside it or a cell covered by another cell's merge.
  int GetTextPost(sCADRect& rect, AcGePoint3d base, CTableParam& table, int row, int col);

  // Places the table with the placement jig; the host's normal result in every case.
  static int DragTable(CTableParam& table, CLinkExcelInfo& link);

  // A cell line holds superscript markup "{{up|...}}".
  static bool HasMarkup(const std::string& line);
  // The line as multi-line text contents with the superscripts formatted.
  static std::string MarkupToMText(std::string line);
  // The reverse, for contents MarkupToMText made; false for any other contents.
  static bool MTextToMarkup(const std::string& contents, std::string& line);

  CLinkExcelInfo m_link;
  AcDbObjectId m_idTextStyle;
  AcDbObjectId m_idTextLayer;
  AcDbObjectId m_idInnerLayer;
  AcDbObjectId m_idOuterLayer;
  double m_dScale = 1.0;

 private:
  struct Sink;
  void Draw(AcGePoint3d base, CTableParam& table, int horMode, int verMode, Sink& sink, bool pictures);
  void DrawText(const AcGePoint3d& base, const sCellText& cell, const sCADRect& r, Sink& sink);
  AcDbObjectId DrawPicture(const AcGePoint3d& base, const sCellText& cell, const sCADRect& r, int row, int col,
                           AcDbDatabase* db);
  double TextWidthFactor() const;
};
