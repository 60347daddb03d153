#include "Quorsheet/CJigTable.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorGrid/CTableCompose.h"
#include "Quorsheet/CDrawCADTable.h"
#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/AcHeap.h"
#include "cadhost/acedads.h"
#include "draw/SheetDb.h"

namespace {

const char* const kPrompts[4] = {
    "\n指定放置点或[改变基点(P)/表头行列数(C)/拆分表(S)/退出(X)] <退出>",
    "\n指定放置点或[改变基点(P)/表头行列数(C)/放弃拆分表(S)/退出(X)] <退出>",
    "\n指定拆分点或[改变基点(P)/表头行列数(C)/放弃拆分表(S)/退出(X)] <退出>",
    "\n指定新的放置基点<原基点>",
};

}  // namespace

CJigTableEnt::~CJigTableEnt() { Clear(); }

void* CJigTableEnt::operator new(std::size_t size) {
  void* p = acHeapAlloc(nullptr, size);
  if (!p) throw std::bad_alloc();
  return p;
}

void CJigTableEnt::operator delete(void* p) {
  if (p) acHeapFree(nullptr, p);
}

void CJigTableEnt::Clear() {
  for (AcDbEntity* e : m_aEntities) delete e;
  m_aEntities.clear();
}

void CJigTableEnt::Create() {
  const AcGePoint3d P = m_ptPlace;
  const AcGePoint3d C = m_ptCursor + m_vecBase;
  const double dx = C.x - P.x, dy = C.y - P.y;
  const double s = m_dScale > 0 ? m_dScale : 1.0;
  if (m_bAutoDir) m_nSplitDir = std::fabs(dx) > 5 * std::fabs(dy) ? 1 : 0;
  if (m_bAutoSide) {
    m_bFlipHor = C.x < P.x;
    m_bFlipVer = C.y > P.y;
  }
  if (m_bSecondPoint) m_dSplitLength = (m_nSplitDir == 0 ? std::fabs(dy) : std::fabs(dx)) / s;
  m_part.ResetParam(1);
  const int start = std::max(m_nStart, m_table.GetTitleCount());
  m_nNext = CTableCompose::SpliteTable(m_part, m_table, m_dSplitLength, m_nSplitDir, start);
  m_ptInsert = P - m_vecBase;
  if (m_bFlipHor) {
    CTableCompose::TurnHorData(m_part);
    m_ptInsert.x -= m_part.GetTotalWidth() * s;
  }
  if (m_bFlipVer) {
    CTableCompose::TurnVerData(m_part);
    m_ptInsert.y += m_part.GetTotalHeight() * s;
  }
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(nullptr);
  m_dScale = drawer.m_dScale;
  CTableParam copy(m_part);
  std::vector<AcDbEntity*> fresh = drawer.MakePreview(m_ptInsert, copy, 0, 0);
  // Laid out in the user system, where the sampled points are; shown in the world.
  const AcGeMatrix3d toWorld = sheetdb::UcsToWorld();
  if (!toWorld.isEqualTo(AcGeMatrix3d::kIdentity))
    for (AcDbEntity* e : fresh) sheetdb::Carry(e, toWorld);
  Clear();
  m_aEntities = std::move(fresh);
}

bool CJigTableEnt::subWorldDraw(AcGiWorldDraw* draw) {
  if (draw && draw->regenAbort()) return true;
  if (m_aEntities.empty()) return false;
  for (AcDbEntity* e : m_aEntities) {
    if (!draw) break;
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setLayer(e->layerId());
    traits.setLineTypeScale(e->linetypeScale());
    traits.setColor(static_cast<uint16_t>(e->colorIndex()));
    e->worldDraw(draw);
  }
  return true;
}

CJigTable::~CJigTable() { delete m_pEnt; }

AcArray<AcDbObjectId> CJigTable::DrawPart() {
  CDrawCADTable drawer;
  drawer.m_link = m_link;
  drawer.InitLayerAndScale(nullptr);
  CTableParam part(m_pEnt->m_part);
  AcArray<AcDbObjectId> ids = drawer.DrawTable(m_pEnt->m_ptInsert, part, nullptr, 0, 0);
  const AcGeMatrix3d toWorld = sheetdb::UcsToWorld();
  if (!toWorld.isEqualTo(AcGeMatrix3d::kIdentity)) sheetdb::Carry(ids, toWorld);
  return ids;
}

void CJigTable::EraseTemporary() {
  if (!m_aTemporary.isEmpty()) CAcEntOpr::ClearEntity(m_aTemporary);
  m_aTemporary.removeAll();
}

AcEdJig::DragStatus CJigTable::doIt() {
  delete m_pEnt;
  m_pEnt = new CJigTableEnt;
  m_pEnt->m_table = m_table;
  m_pEnt->m_link = m_link;
  m_pEnt->m_dSplitLength = std::max(m_table.GetTotalHeight(), m_table.GetTotalWidth()) + 100.0;
  m_pEnt->m_dScale = sheetdb::PlotScale(nullptr);
  m_pEnt->Create();
  m_nState = 0;
  m_bHaveLast = false;
  m_aDrawn.removeAll();
  DragStatus status = kNormal;
  for (;;) {
    setDispPrompt("%s", kPrompts[m_nState]);
    setKeywordList(kKeywords);
    status = drag();
    if (status == kKW1) {  // header count
      short n = static_cast<short>(m_table.GetTitleCount());
      char prompt[96];
      snprintf(prompt, sizeof prompt, "\n请输入表头行列数:<%d>", n);
      if (acedGetShort(prompt, &n) == RTNORM && n >= 0) {
        m_table.SetTitleCount(n);
        m_pEnt->m_table.SetTitleCount(n);
        m_pEnt->Create();
      }
      continue;
    }
    if (status == kKW2) {  // split on or off
      if (m_nState == 3) EraseTemporary();
      m_nState = m_nState == 0 ? 1 : 0;
      continue;
    }
    if (status == kKW3) break;  // exit
    if (status == kKW4) {       // change the base point on a drawn copy
      EraseTemporary();
      m_nState = 3;
      m_aTemporary = DrawPart();
      continue;
    }
    if (m_nState == 3) {
      // A point on the drawn copy becomes the point that follows the cursor; Enter and
      // Esc keep the old one. The copy goes either way.
      if (status == kNormal) m_pEnt->m_vecBase = m_ptSecond - m_ptPlace;
      EraseTemporary();
      m_nState = 0;
      // The point on the copy measured no split length.
      m_pEnt->m_bSecondPoint = 0;
      m_pEnt->Create();
      continue;
    }
    if (status != kNormal && status != kNull) break;
    if (m_nState == 1) {
      m_pEnt->m_bAutoSide = 1;
      m_nState = 2;
      if (status == kNull) break;
      continue;
    }
    if (m_nState == 2) {
      m_pEnt->m_bAutoDir = 0;
      m_pEnt->m_bAutoSide = 0;
      m_nState = 0;
    }
    AcArray<AcDbObjectId> ids = DrawPart();
    for (int i = 0; i < ids.length(); ++i) m_aDrawn.append(ids[i]);
    m_pEnt->m_nStart = m_pEnt->m_nNext;
    if (m_pEnt->m_nNext <= 0) {
      status = kOther;
      break;
    }
    if (status == kNull) break;
    m_pEnt->m_bSecondPoint = 0;
    m_pEnt->Create();
  }
  EraseTemporary();
  delete m_pEnt;
  m_pEnt = nullptr;
  return status;
}

AcEdJig::DragStatus CJigTable::sampler() {
  setSpecialCursorType(kCrosshair);
  setUserInputControls(kNullResponseAccepted | kDontUpdateLastPoint | kAccept3dCoordinates);
  setKeywordList(kKeywords);
  AcGePoint3d pt;
  DragStatus status = acquirePoint(pt);
  if (status != kNormal) return status;
  // The jig answers world points; the table is laid out (sides, split lengths) in the
  // user system and carried back into the world by it.
  pt = sheetdb::UcsToWorld().inverse() * pt;
  if (m_nState <= 1) {
    m_ptPlace = pt;
    if (m_pEnt) m_pEnt->m_bSecondPoint = 0;
  } else {
    m_ptSecond = pt;
    if (m_pEnt) m_pEnt->m_bSecondPoint = 1;
  }
  if (m_bHaveLast && pt.isEqualTo(m_ptLast)) return kNoChange;
  m_bHaveLast = true;
  m_ptLast = pt;
  return status;
}

bool CJigTable::update() {
  if (!m_pEnt || m_nState == 3) return true;
  if (m_nState <= 1) {
    m_pEnt->m_ptCursor = m_ptPlace;
    m_pEnt->m_ptPlace = m_ptPlace;
  } else {
    m_pEnt->m_ptCursor = m_ptSecond;
  }
  m_pEnt->Create();
  return true;
}

AcDbEntity* CJigTable::entity() const { return m_pEnt; }

int CDrawCADTable::DragTable(CTableParam& table, CLinkExcelInfo& link) {
  CJigTable jig;
  jig.m_table = table;
  jig.m_link = link;
  jig.doIt();
  return RTNORM;
}
