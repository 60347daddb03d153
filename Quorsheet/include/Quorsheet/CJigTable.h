#pragma once
// The placement of a table with the cursor: the table (or the part that goes next)
// follows the cursor, a click draws it. Keywords change the header count, split a long
// table into parts that repeat the header (the direction and side following where the
// split point goes), pick another point of the table as the one that follows the cursor,
// and end the placement.
#include <cstddef>
#include <vector>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "Quorsheet/QuorsheetExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"

// The preview: never added to a drawing.
class QUORSHEET_EXPORT CJigTableEnt : public AcDbEntity {
 public:
  CJigTableEnt() = default;
  ~CJigTableEnt() override;
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  bool subWorldDraw(AcGiWorldDraw* draw) override;
  // Rebuilds the current part and its preview for the current points.
  void Create();

  AcGePoint3d m_ptPlace;
  AcGePoint3d m_ptCursor;
  AcGeVector3d m_vecBase;
  int m_bSecondPoint = 0;
  double m_dSplitLength = 0;
  int m_nStart = 0;
  int m_nNext = 1;
  int m_nSplitDir = 0;
  int m_bAutoDir = 1;
  int m_bAutoSide = 0;
  int m_bFlipHor = 0;
  int m_bFlipVer = 0;
  CTableParam m_table;
  CLinkExcelInfo m_link;
  AcGePoint3d m_ptInsert;
  double m_dScale = 1.0;
  CTableParam m_part;
  std::vector<AcDbEntity*> m_aEntities;

 private:
  void Clear();
};

class QUORSHEET_EXPORT CJigTable : public AcEdJig {
 public:
  static constexpr const char* kKeywords = "C S X P";

  CJigTable() = default;
  ~CJigTable() override;

  // Runs the placement; the status that ended it. What was placed stays.
  DragStatus doIt();
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override;

  // The ids of every entity the placement drew, in order.
  const AcArray<AcDbObjectId>& Drawn() const { return m_aDrawn; }

  AcGePoint3d m_ptPlace;
  AcGePoint3d m_ptSecond;
  CJigTableEnt* m_pEnt = nullptr;
  CTableParam m_table;
  CLinkExcelInfo m_link;
  int m_nState = 0;

 private:
  AcArray<AcDbObjectId> DrawPart();
  void EraseTemporary();
  AcArray<AcDbObjectId> m_aDrawn;
  AcArray<AcDbObjectId> m_aTemporary;
  // The last sample of this run: a new run starts without one, so its first sample
  // always shows the preview.
  bool m_bHaveLast = false;
  AcGePoint3d m_ptLast;
};
