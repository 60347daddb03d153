#pragma once
// A table drawn as plain lines, polylines and single-line texts read back into a table:
// horizontal and vertical lines grouped into row and column borders, corners with the
// directions lines leave them, merges from missing border pieces, cell texts from the
// texts inside each cell and cell pictures from other entities there. The members keep
// what the last pick found (its entities, corner, link and whether the selection was
// exactly the table) for the commands that erase and redraw it.
#include <string>
#include <vector>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "Quorsheet/CDrawCADTable.h"
#include "Quorsheet/QuorsheetExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbExtents;

// One single-line text of the selection.
struct QUORSHEET_EXPORT sCADPickText {
  AcGePoint3d m_ptPos;
  AcGePoint3d m_ptMin, m_ptMax;
  int m_nHorMode = 0;
  int m_nVerMode = 0;
  bool m_bOwnModes = false;  // the modes are the text's own (a single-line text)
  std::string m_sText;
  double m_dHeight = 0;
};

class QUORSHEET_EXPORT CPickCADTable : public CDrawCADTable {
 public:
  static constexpr const char* kNotATable = "所选表格线不满足构成表格!\n";
  static constexpr const char* kSection = "表格拾取";
  static constexpr const char* kLayerKey = "sLineLayer";

  // The tolerance per unit of plot scale is "SYS_QS_PRECISON" (0.01 unless set).
  CPickCADTable();
  CPickCADTable(const CPickCADTable&) = default;
  CPickCADTable& operator=(const CPickCADTable&) = default;
  ~CPickCADTable() override;

  // Asks a window over the drawn table (or, with the keyword, the layers of table lines)
  // and reads the table. 1 recognised; 0 when the user ended the prompt, selected
  // nothing or the lines make no table. The link is reset on every pick.
  int PickTable(CTableParam& table);
  // Reads the table from the given entities of the drawing (the working one when null),
  // without prompts. The caller's table changes only when 1 is returned.
  int PickTable(CTableParam& table, const AcArray<AcDbObjectId>& ids, AcDbDatabase* db);

  // Reads worksheet `sheet` (0-based; -1 lets the user choose) of the workbook (an
  // empty name asks for one) into the table: displayed texts with superscript markup,
  // text heights, alignment, row heights, column widths and merges. 1 read; kCancelled
  // when the user cancelled a chooser or the progress (the table untouched); 0 failed,
  // with a message, the table untouched.
  static int ReadExcelFile(CTableParam& table, const std::string& file, int sheet);
  // Writes the table into a new workbook and hands it to the user (saved and shown).
  // Texts are written as texts, formula cells as formulas. 1 when all was written; the
  // path the workbook was saved to goes to *savedPath.
  static int WriteExcelFile(CTableParam& table, std::string* savedPath = nullptr);
  // Reads a range ("B2:D5"; empty: the used range) of worksheet `sheet` (1-based) of
  // the workbook into the emptied table and gives the link that names it: path, sheet
  // and the range's first and last rows and columns, or -1 for a whole sheet. 1 read;
  // 0 failed with a message, kCancelled cancelled; table and link change only on 1.
  static int ImportRange(const std::string& file, int sheet, const std::string& range, CTableParam& table,
                         CLinkExcelInfo& link);
  // The selection (wholeSheet: the used range) of the active worksheet of the
  // spreadsheet that runs for the user, with the link that names its workbook, sheet
  // and range. 1 read; 0 when none runs or it failed (with a message), kCancelled.
  static int ImportRunning(int wholeSheet, CTableParam& table, CLinkExcelInfo& link);
  // The names of the workbook's worksheets; empty (with a message) when it cannot be read.
  static std::vector<std::string> SheetNames(const std::string& file);
  static constexpr int kCancelled = -1;
  static constexpr long long kMaxCells = 100000;
  static constexpr const char* kTooLarge = "Table is Large!Software can read maximum cell is 100000.";
  static constexpr const char* kExcelFailing = "Initializtion Excel failing!";
  // Chooses a worksheet among the names: its index, or -1 when cancelled. The window
  // library sets it; without one the first worksheet is taken.
  using SheetChooser = int (*)(const std::vector<std::string>& names);
  static SheetChooser s_chooseSheet;

  CLinkExcelInfo m_linkExcel;
  int m_bWholeTable = 1;
  AcGePoint3d m_ptBase;
  AcArray<AcDbObjectId> m_aLineIds;
  AcArray<AcDbObjectId> m_aTextIds;
  AcArray<AcDbObjectId> m_aImageIds;
  AcArray<AcDbObjectId> m_aAllIds;
  AcArray<AcDbObjectId> m_aOtherIds;
  double m_dPrecision = 0.01;

 private:
  struct Analysis;
  struct Ent;
  // What a selected entity is, tried in order: each takes the entity or answers false.
  bool TakeLine(Analysis& a, AcDbEntity* e, const AcDbExtents& ext, Ent& ent);
  bool TakeMarkupText(Analysis& a, AcDbEntity* e, const AcDbExtents& ext, Ent& ent);
  bool TakeText(Analysis& a, AcDbEntity* e, const AcDbExtents& ext, Ent& ent);
  void AddText(Analysis& a, sCADPickText& p, const AcDbExtents& ext, Ent& ent);
  using Kind = bool (CPickCADTable::*)(Analysis&, AcDbEntity*, const AcDbExtents&, Ent&);
  static const Kind kKinds[];
  bool Analyse(Analysis& a);
  // The steps of an analysis, in order.
  bool GroupLines(Analysis& a);
  bool TestFrame(Analysis& a);
  bool DropStrayCorners(Analysis& a);
  bool KeepTextsInside(Analysis& a);
  bool TestWhole(Analysis& a);
  bool TakeSizesAndMerges(Analysis& a);
  bool FillCells(Analysis& a);
  using Step = bool (CPickCADTable::*)(Analysis&);
  static const Step kSteps[];
  void FillText(Analysis& a, const std::vector<int>& inside, const sCADRect& r, sCellText& cell) const;
  bool FillPicture(Analysis& a, const std::vector<int>& inside, const sCADRect& r, sCellText& cell,
                   AcDbDatabase* db);
};
