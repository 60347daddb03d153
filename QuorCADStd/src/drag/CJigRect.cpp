#include "QuorCADStd/CJigRect.h"

#include "drag/JigPreview.h"

CJigRectEnt::~CJigRectEnt() = default;
void* CJigRectEnt::operator new(std::size_t size) { return cadstd_drag::HeapAlloc(size); }
void CJigRectEnt::operator delete(void* p) { cadstd_drag::HeapFree(p); }

bool CJigRectEnt::subWorldDraw(AcGiWorldDraw* draw) {
  assertReadEnabled();
  return cadstd_drag::DrawAndDelete(Create(), draw);
}

AcArray<void*> CJigRectEnt::Create() const { return AcArray<void*>(); }

CJigRect::~CJigRect() { delete m_pEnt; }

AcEdJig::DragStatus CJigRect::doIt() {
  m_pEnt = new CJigRectEnt;
  if (m_sPrompt.empty()) m_sPrompt = cadstd_drag::kDefaultPrompt;
  setDispPrompt("%s", m_sPrompt.c_str());
  m_nPhase = 0;
  DragStatus status = drag();
  if (status == kNormal) {
    m_nPhase = 1;
    status = drag();
  }
  delete m_pEnt;
  m_pEnt = nullptr;
  return status;
}

AcEdJig::DragStatus CJigRect::sampler() {
  // The last point sampled by any rectangle jig; kept from one run to the next.
  static AcGePoint3d last(0, 0, 0);
  setSpecialCursorType(kEntitySelect);
  setUserInputControls(kNullResponseAccepted | kAccept3dCoordinates);
  if (!m_sKeywords.empty()) setKeywordList(m_sKeywords.c_str());
  AcGePoint3d& corner = m_nPhase == 1 ? m_ptSecond : m_ptFirst;
  if (m_nPhase == 1) setSpecialCursorType(kRectCursor);
  const DragStatus status = acquirePoint(corner);
  if (corner == last) return status == kNormal ? kNoChange : status;
  last = corner;
  return status;
}

bool CJigRect::update() {
  if (m_nPhase == 0 && m_pEnt) m_pEnt->m_pt = m_ptFirst;
  return true;
}

AcDbEntity* CJigRect::entity() const { return m_pEnt; }
