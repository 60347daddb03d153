#include <cmath>

#include "EntityFilters.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/acedads.h"

namespace {

// A DXF type filter, or null for an empty text (no filter).
resbuf* SelTypeFilter(const std::string& filter) {
  return filter.empty() ? nullptr : acutBuildList(RTDXF0, filter.c_str(), RTNONE);
}

// The members as ids in set order, telling on the command line which ones failed.
void SelAppendMembers(const ads_name set, AcArray<AcDbObjectId>& ids) {
  int32_t n = 0;
  acedSSLength(set, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name name;
    if (acedSSName(set, i, name) != RTNORM) {
      acutPrintf("\nads_ssname wrong");
      continue;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk) {
      acutPrintf("\nacdbGetObjectId wrong");
      continue;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) {
      acutPrintf("\nacdbOpenAcDbEntity wrong");
      continue;
    }
    ids.append(e->objectId());
    e->close();
  }
}

void SelWorldToUser(const AcGePoint3d& p, ads_point out) {
  resbuf from, to;
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 0;
  to.resval.rint = 1;
  from.rbnext = to.rbnext = nullptr;
  ads_point in;
  CAcGeo3D::ptAcge2Ads(in, p);
  if (acedTrans(in, &from, &to, 0, out) != RTNORM) CAcGeo3D::ptAcge2Ads(out, p);
}

// A crossing of the square round the point; RTNORM with the set.
int SelSquareAt(const AcGePoint3d& point, double tolerance, ads_name set) {
  // The corners are read in the user system: a world point is turned into it first.
  ads_point at, a, b;
  SelWorldToUser(point, at);
  acutPolar(at, 0.7853981633974483, tolerance, a);
  acutPolar(at, 3.9269908169872414, tolerance, b);
  // Entities made just before are to be found too.
  if (acDocManager && acDocManager->curDocument() &&
      acDocManager->curDocument()->transactionManager())
    acDocManager->curDocument()->transactionManager()->flushGraphics();
  return acedSSGet("_C", a, b, nullptr, set);
}

}  // namespace

int CAcEntOpr::GetSelId(std::string prompt, AcDbObjectId& id, AcGePoint3d* pickPoint) {
  for (;;) {
    ads_name name;
    ads_point at;
    if (acedEntSel(prompt.c_str(), name, at) != RTNORM) return 0;
    AcDbObjectId got;
    if (acdbGetObjectId(got, name) != Acad::eOk) continue;  // not an entity: ask again
    id = got;
    if (pickPoint) *pickPoint = CAcGeo3D::ptAds2Acge3d(at);
    return 1;
  }
}

int CAcEntOpr::GetSelIdArray(AcArray<AcDbObjectId>& ids, std::string filter) {
  resbuf* rb = SelTypeFilter(filter);
  if (!filter.empty() && !rb) return 0;
  ads_name set;
  const int st = acedSSGet(nullptr, nullptr, nullptr, rb, set);
  if (rb) acutRelRb(rb);
  if (st != RTNORM) return 0;
  SelAppendMembers(set, ids);
  acedSSFree(set);
  return 1;
}

void CAcEntOpr::GetSelIdArray(AcArray<AcDbObjectId>& ids, AcGePoint3d first, AcGePoint3d second,
                              std::string filter, int crossing, int keep, int64_t* place) {
  ads_point a, b;
  SelWorldToUser(first, a);
  SelWorldToUser(second, b);
  resbuf* rb = SelTypeFilter(filter);
  if (!filter.empty() && !rb) return;
  ads_name set;
  const int st = acedSSGet(crossing ? "C" : "W", a, b, rb, set);
  if (rb) acutRelRb(rb);
  if (st != RTNORM) return;
  SelAppendMembers(set, ids);
  if (keep && place) {
    place[0] = set[0];
    place[1] = set[1];
  } else {
    acedSSFree(set);
  }
}

AcDbObjectId CAcEntOpr::GetObjectId(AcGePoint3d point, double tolerance) {
  ads_name set;
  if (SelSquareAt(point, tolerance, set) != RTNORM) return AcDbObjectId::kNull;
  AcDbObjectId id;
  ads_name name;
  if (acedSSName(set, 0, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
    id = AcDbObjectId::kNull;
  acedSSFree(set);
  return id;
}

AcDbObjectId CAcEntOpr::GetObjectId(AcGePoint3d point, std::string className, double tolerance) {
  const AcRxClass* cls = cadstd_entity::ClassByName(className);
  if (!cls) return AcDbObjectId::kNull;
  ads_name set;
  if (SelSquareAt(point, tolerance, set) != RTNORM) return AcDbObjectId::kNull;
  AcDbObjectId found;
  int32_t n = 0;
  acedSSLength(set, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSName(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) continue;
    if (cadstd_entity::Derives(e, cls)) found = id;  // the last match wins
    e->close();
  }
  acedSSFree(set);
  return found;
}

int CAcEntOpr::GetObjectId(AcGePoint3d point, AcArray<AcDbObjectId>& ids, double tolerance) {
  ads_name set;
  if (SelSquareAt(point, tolerance, set) != RTNORM) return 0;
  int32_t n = 0;
  acedSSLength(set, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) {
      acedSSFree(set);
      return 0;
    }
    ids.append(id);
  }
  acedSSFree(set);
  return 1;
}

int CAcEntOpr::GetObjectId(AcGePoint3d point, std::string className, AcArray<AcDbObjectId>& ids,
                           double tolerance) {
  const AcRxClass* cls = cadstd_entity::ClassByName(className);
  if (!cls) return 0;
  ads_name set;
  if (SelSquareAt(point, tolerance, set) != RTNORM) return 0;
  int32_t n = 0;
  acedSSLength(set, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSName(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) continue;
    if (cadstd_entity::Derives(e, cls)) ids.append(id);
    e->close();
  }
  acedSSFree(set);
  return 1;
}
