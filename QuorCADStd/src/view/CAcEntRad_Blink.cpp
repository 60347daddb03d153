// Blinking entities: each takes the asked colour, line type and width for a while and is
// drawn and undrawn by a timer, then gets its own back. No transaction is held: the
// entities are opened and closed for each change, so nothing is left open in the
// drawing's undo state however a blink ends.
#include <string>

#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcEntRad.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/HostTimers.h"
#include "cadhost/acedads.h"

namespace {

int gTimerRunning = 0;
plat::UINT_PTR gTimerId = 0;
int gDisplay = 1;  // the redraw mode the timer applies next: 1 drawn, 2 undrawn

bool IdOf(const ads_name name, AcDbObjectId& id) { return acdbGetObjectId(id, name) == Acad::eOk && !id.isNull(); }

void RedrawEntity(const AcDbObjectId& id, const ads_name name, int mode) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return;
  e->close();
  acedRedraw(name, mode);
}

void SetPolylineWidth(const AcDbObjectId& id, double width, double* old) {
  AcDbPolyline* lw = nullptr;
  if (acdbOpenObject(lw, id, AcDb::kForWrite) == Acad::eOk && lw) {
    double w = 0;
    if (old && lw->getConstantWidth(w) == Acad::eOk) *old = w;
    lw->setConstantWidth(width);
    lw->close();
    return;
  }
  AcDb2dPolyline* pl = nullptr;
  if (acdbOpenObject(pl, id, AcDb::kForWrite) == Acad::eOk && pl) {
    if (old) *old = pl->defaultStartWidth();
    CAcEntOpr::SetCurveLinewidth(pl, width);
    pl->close();
  }
}

void BlinkTick(plat::HWND, unsigned, plat::UINT_PTR id, std::uint32_t tick) {
  CAcEntRad& blinker = CAcEntRad::The();
  gDisplay = gDisplay == 1 ? 2 : 1;
  if (blinker.m_infos.empty()) {
    if (plat::KillTimer(nullptr, id)) gTimerRunning = 0;
    return;
  }
  CAcDocLock lock;
  CAcOpr::EnableCAD();
  std::vector<int> expired;
  for (int i = 0; i < static_cast<int>(blinker.m_infos.size()); ++i) {
    CAcEntRadInfo& info = blinker.m_infos[i];
    if (info.m_nTime != 0 && static_cast<std::uint32_t>(tick - info.m_nStart) >= info.m_nTime) expired.push_back(i);
    if (info.m_nShown == gDisplay) continue;
    AcDbObjectId eid;
    if (!IdOf(info.m_name, eid)) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, eid, AcDb::kForWrite) != Acad::eOk || !e) continue;
    e->close();
    if (acedRedraw(info.m_name, gDisplay) == RTNORM) {
      acedRedraw(info.m_name, 4);
      info.m_nShown = gDisplay;
    }
  }
  for (auto it = expired.rbegin(); it != expired.rend(); ++it) {
    CAcEntRadInfo& info = blinker.m_infos[*it];
    --info.m_nRef;
    if (info.m_nRef <= 1) CAcEntRad::RestoreEntProperty(info);
    AcDbObjectId eid;
    if (info.m_nShown == 2 && IdOf(info.m_name, eid)) RedrawEntity(eid, info.m_name, 1);
    if (info.m_nRef <= 1) blinker.m_infos.erase(blinker.m_infos.begin() + *it);
  }
  acedRedraw(nullptr, 1);
  if (!expired.empty()) CAcOpr::EnableCAD();
}

}  // namespace

CAcEntRad& CAcEntRad::The() {
  // Never destroyed: the module's unload stops the blinking, from a host's exit handler too.
  static CAcEntRad* const blinker = new CAcEntRad;
  return *blinker;
}

void CAcEntRad::KillBlinkTimer() {
  if (gTimerRunning && plat::KillTimer(nullptr, gTimerId)) gTimerRunning = 0;
}

int CAcEntRad::RadianceEnt(const ads_name name, int color, const char* lineType, double width,
                           unsigned long duration) {
  AcDbObjectId id;
  if (!name || !IdOf(name, id)) return 0;
  CAcDocLock lock;
  CAcEntRadInfo info;
  int index = -1;
  info.m_nRef = AddEntRef(name, index);
  info.m_nTime = static_cast<std::uint32_t>(duration ? duration : 3000);
  info.m_nStart = plat::GetTickCount();
  info.m_nShown = 1;
  info.m_nColor = color;
  info.m_sLineType = lineType ? lineType : "";
  info.m_dWidth = width;
  if (index >= 0) {
    // The properties of the first request stay in force.
    const CAcEntRadInfo& first = m_infos[index];
    info.m_name[0] = first.m_name[0];
    info.m_name[1] = first.m_name[1];
    info.m_nOldColor = first.m_nOldColor;
    info.m_dOldWidth = first.m_dOldWidth;
    info.m_sOldLineType = first.m_sOldLineType;
    info.m_nType = first.m_nType;
  } else {
    info.m_name[0] = name[0];
    info.m_name[1] = name[1];
    info.m_nOldColor = -1;
    info.m_dOldWidth = -1.0;
    info.m_sOldLineType.clear();
    info.m_nType = GetEntType(name);
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk && e) {
      if (color >= 0) {
        info.m_nOldColor = e->colorIndex();
        CAcEntOpr::SetColorIndex(e, color);
      }
      if (lineType) {
        info.m_sOldLineType = e->linetype();
        e->setLinetype(lineType, true);
      }
      e->close();
    }
    if (info.m_nType == CAcEntRadInfo::kPolyline && width > 0) SetPolylineWidth(id, width, &info.m_dOldWidth);
  }
  if (!gTimerRunning) {
    int period = m_dFrequency > 0.0001 ? static_cast<int>(1000 / m_dFrequency) : 600;
    if (period <= 50) period = 600;
    gDisplay = 1;  // each run of the timer starts from the drawn state
    gTimerId = plat::SetTimer(nullptr, 1, static_cast<unsigned>(period / 2), BlinkTick);
    gTimerRunning = gTimerId != 0;
  }
  info.m_nId = m_nNextId++;
  if (index >= 0) m_infos[index] = info;
  else m_infos.push_back(info);
  return info.m_nId;
}

int CAcEntRad::RadianceObj(const ads_name name, int isSelectionSet, int color, const char* lineType, double width,
                           unsigned long duration) {
  if (!isSelectionSet) return RadianceEnt(name, color, lineType, width, duration);
  int32_t length = 0;
  if (acedSSLength(name, &length) != RTNORM) return -1;
  for (int32_t i = length - 1; i >= 0; --i) {
    ads_name member;
    if (acedSSName(name, i, member) == RTNORM) RadianceEnt(member, color, lineType, width, duration);
  }
  return 0;
}

void CAcEntRad::RestoreEntProperty(CAcEntRadInfo info) {
  AcDbObjectId id;
  if (IdOf(info.m_name, id)) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk && e) {
      if (info.m_nOldColor >= 0) CAcEntOpr::SetColorIndex(e, info.m_nOldColor);
      if (!info.m_sOldLineType.empty()) e->setLinetype(info.m_sOldLineType.c_str(), true);
      e->close();
    }
    if (info.m_nType == CAcEntRadInfo::kPolyline && info.m_dOldWidth >= 0) SetPolylineWidth(id, info.m_dOldWidth, nullptr);
  }
  CAcEntOpr::SetEntDrawOrder(id, 1);
}

void CAcEntRad::StopAllRadiance() {
  CAcDocLock lock;
  for (const CAcEntRadInfo& info : m_infos) {
    RestoreEntProperty(info);
    AcDbObjectId id;
    if (info.m_nShown == 2 && IdOf(info.m_name, id)) RedrawEntity(id, info.m_name, 1);
  }
  m_infos.clear();
  CAcOpr::EnableCAD();
}

int CAcOpr::RadianceEnts(ads_name name, int isSelectionSet, int colour, std::string lineType, double width,
                         unsigned long duration) {
  return CAcEntRad::The().RadianceObj(name, isSelectionSet, colour, lineType.c_str(), width, duration);
}

void CAcOpr::StopAllEntsRadiance() { CAcEntRad::The().StopAllRadiance(); }
