#include "QuorCADStd/CAcDragOpr.h"

#include <algorithm>
#include <memory>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CJigRect.h"
#include "QuorCADStd/CJigSelect.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/acedads.h"

CAcDragOpr::~CAcDragOpr() = default;

namespace {

// What the drag callback adds to the cursor: minus the base point of the running drag.
double g_dragOffset[3] = {0, 0, 0};

void FlushGraphics() {
  AcApDocManager* docs = acDocManagerPtr();
  AcApDocument* doc = docs ? docs->curDocument() : nullptr;
  AcDbTransactionManager* tm = doc ? doc->transactionManager() : nullptr;
  if (!tm) return;
  tm->queueForGraphicsFlush();
  tm->flushGraphics();
}

// A picked point from the user system to the world, as a point: the user system's origin
// counts. The point stays as it was when the host cannot convert it.
void UcsPointToWorld(double (&p)[3]) {
  resbuf from, to;
  from.restype = RTSHORT;
  from.resval.rint = 1;
  from.rbnext = nullptr;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  to.rbnext = nullptr;
  ads_point out;
  if (acedTrans(p, &from, &to, 0, out) != RTNORM) return;
  for (int i = 0; i < 3; ++i) p[i] = out[i];
}

// A new selection set of the ids that are not null, each blanked while it is dragged.
void BuildSet(const AcArray<AcDbObjectId>& ids, ads_name set) {
  acedSSAdd(nullptr, nullptr, set);
  for (int i = 0; i < ids.length(); ++i) {
    if (ids[i] == AcDbObjectId::kNull) continue;
    ads_name name;
    if (acdbGetAdsName(name, ids[i]) != Acad::eOk) continue;
    acedRedraw(name, 2);
    acedSSAdd(name, set, set);
    acedSSFree(name);
  }
}

// Moves the set by the vector from one world point to another.
void MoveSet(const ads_name set, const AcGePoint3d& from, const AcGePoint3d& to) {
  AcGeMatrix3d move;
  move.setToTranslation(to - from);
  ads_matrix m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = move.entry[i][j];
  acedXformSS(set, m);
}

}  // namespace

int CAcDragOpr::Draggen(const char* prompt, AcArray<AcDbObjectId>& ids, AcGePoint3d& base) {
  FlushGraphics();
  CAcEntOpr::RemoveErasedEntity(ids);
  ads_name set;
  BuildSet(ids, set);
  double offset[3] = {-base.x, -base.y, -base.z};
  double picked[3] = {0, 0, 0};
  const int status = SSDraggen(set, prompt ? prompt : "", offset, picked, 0);
  if (status != RTNORM) {
    acedSSFree(set);
    return status;
  }
  // The host answers in the user system; the entities live in the world.
  UcsPointToWorld(picked);
  const AcGePoint3d to(picked[0], picked[1], picked[2]);
  MoveSet(set, base, to);
  acedSSFree(set);
  base = to;
  FlushGraphics();
  return RTNORM;
}

int CAcDragOpr::SSDraggen(const ads_name set, std::string prompt, double* offset, double* result,
                          int cursor) {
  int32_t n = 0;
  if (acedSSLength(set, &n) != RTNORM) return -1;
  for (int i = 0; i < 3; ++i) g_dragOffset[i] = offset ? offset[i] : 0.0;
  return acedDragGen(set, prompt.c_str(), cursor, dragmove, result);
}

int CAcDragOpr::CustumDraggen(const char* prompt, AcArray<AcDbObjectId>& ids, int,
                              int (*callback)(double*, double (*)[4]), AcGePoint3d& base) {
  FlushGraphics();
  ads_name set;
  BuildSet(ids, set);
  int32_t n = 0;
  double picked[3] = {0, 0, 0};
  if (acedSSLength(set, &n) != RTNORM ||
      acedDragGen(set, prompt ? prompt : "", 0, callback, picked) != RTNORM) {
    acedSSFree(set);
    return -1;
  }
  // The picked point is a user point; the base point and the entities are world ones.
  UcsPointToWorld(picked);
  const AcGePoint3d to(picked[0], picked[1], picked[2]);
  MoveSet(set, base, to);
  acedSSFree(set);
  base = to;
  FlushGraphics();
  return RTNORM;
}

int CAcDragOpr::dragmove(double* point, double (*matrix)[4]) {
  double p[3] = {point[0], point[1], point[2]};
  UcsPointToWorld(p);
  for (int i = 0; i < 3; ++i) point[i] = p[i] + g_dragOffset[i];
  ident_init(matrix);
  for (int i = 0; i < 3; ++i) matrix[i][3] = point[i];
  return RTNORM;
}

void CAcDragOpr::ident_init(double (*matrix)[4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) matrix[i][j] = i == j ? 1.0 : 0.0;
}

void CAcDragOpr::xformpt(double (*m)[4], double* in, double* out) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3];
  for (int i = 0; i < 3; ++i) out[i] = r[i];
}

int CAcDragOpr::SelectRect(AcGePoint3d& low, AcGePoint3d& high, std::string prompt,
                           int* rightToLeft, std::string keywords) {
  auto jig = std::make_unique<CJigRect>();
  jig->m_sPrompt = prompt;
  jig->m_sKeywords = keywords;
  const int status = jig->doIt();
  if (status != AcEdJig::kNormal) return status;
  const AcGePoint3d a = jig->m_ptFirst, b = jig->m_ptSecond;
  if (rightToLeft) *rightToLeft = a.x > b.x ? 1 : 0;
  low = AcGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), a.z);
  high = AcGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), b.z);
  return status;
}

int CAcDragOpr::SelectRect(AcGePoint3d& point, std::string prompt) {
  auto jig = std::make_unique<CJigSelect>();
  jig->m_sPrompt = prompt;
  const int status = jig->doIt();
  if (status == AcEdJig::kNormal) point = jig->m_pt;
  return status;
}
