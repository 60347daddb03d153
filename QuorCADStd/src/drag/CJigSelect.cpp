#include "QuorCADStd/CJigSelect.h"

#include "drag/JigPreview.h"

CJigSelectEnt::~CJigSelectEnt() = default;
void* CJigSelectEnt::operator new(std::size_t size) { return cadstd_drag::HeapAlloc(size); }
void CJigSelectEnt::operator delete(void* p) { cadstd_drag::HeapFree(p); }

bool CJigSelectEnt::subWorldDraw(AcGiWorldDraw* draw) {
  assertReadEnabled();
  return cadstd_drag::DrawAndDelete(Create(), draw);
}

AcArray<void*> CJigSelectEnt::Create() const { return AcArray<void*>(); }

CJigSelect::~CJigSelect() { delete m_pEnt; }

AcEdJig::DragStatus CJigSelect::doIt() {
  m_pEnt = new CJigSelectEnt;
  if (m_sPrompt.empty()) m_sPrompt = cadstd_drag::kDefaultPrompt;
  setDispPrompt("%s", m_sPrompt.c_str());
  const DragStatus status = drag();
  delete m_pEnt;
  m_pEnt = nullptr;
  return status;
}

AcEdJig::DragStatus CJigSelect::sampler() {
  // The last point sampled by any point jig; kept from one run to the next.
  static AcGePoint3d last(0, 0, 0);
  setSpecialCursorType(kEntitySelect);
  setUserInputControls(kGovernedByOrthoMode | kNullResponseAccepted | kAccept3dCoordinates);
  const DragStatus status = acquirePoint(m_pt);
  if (m_pt == last) return status == kNormal ? kNoChange : status;
  last = m_pt;
  return status;
}

bool CJigSelect::update() {
  if (m_pEnt) {
    m_pEnt->m_pt2 = m_pt;
    m_pEnt->m_pt1 = m_pEnt->m_pt2;
  }
  return true;
}

AcDbEntity* CJigSelect::entity() const { return m_pEnt; }
