/*
 * Asks the user for points, distances, angles or entities in the drawing and hands the outcome to
 * the caller through STDGlobeInfo: status "1" followed by one value, or "0" when the input fails.
 * Picked points arrive in the user coordinate system, are turned into world coordinates, and only
 * then measured, rounded and written as text. The window-hiding object made at the top of the Acad
 * functions restores the windows however they return. ScriptEdit takes another path: it stores the
 * selected entities in the running script's output and answers with their indexes.
 */
#include "Quorcode/QcInput.h"

#include <cmath>

#include "QuorCADStd/CAcDragOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JImage.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeTol.h"
#include "cadhost/acedads.h"

namespace qc {

namespace {

void Fail() { STDGlobeInfo()->SetResult("0"); }

void Answer(const std::string& value) {
  STDGlobeInfo()->SetResult("1");
  STDGlobeInfo()->AddResult(value);
}

// The windows step aside while the user works in the drawing.
class WindowsAside {
 public:
  // Declared first in each function that uses it, so an early return through Fail also reaches the
  // destructor and the windows come back. The global object is tested at both ends because it
  // exists only between MakeGlobeInfo and DropGlobeInfo.
  WindowsAside() {
    if (QcGlobeInfo()) QcGlobeInfo()->ShowScriptWindows(0);
    (void)STDGlobeInfo()->GetParameter(0);
    CAcOpr::EnableCAD();
  }
  ~WindowsAside() {
    if (QcGlobeInfo()) QcGlobeInfo()->ShowScriptWindows(5);
  }
};

// Writes out only on success, so a cancelled prompt leaves the caller's point as it was. A null
// base means no rubber band.
bool AskPoint(const char* prompt, const AcGePoint3d* base, AcGePoint3d& out) {
  ads_point p, b;
  if (base) {
    b[0] = base->x;
    b[1] = base->y;
    b[2] = base->z;
  }
  // No flags are set, so Enter is accepted and gives RTNONE, which counts as failure below like a
  // cancel.
  acedInitGet(0, nullptr);
  if (acedGetPoint(base ? b : nullptr, prompt, p) != RTNORM) return false;
  out = AcGePoint3d(p[0], p[1], p[2]);
  return true;
}

// Start and end in the user coordinate system (the end with a rubber band from the start).
bool AskTwo(AcGePoint3d& a, AcGePoint3d& b) {
  if (!AskPoint("\n请输入起点:", nullptr, a)) return false;
  return AskPoint("\n请输入终点:", &a, b);
}

bool PickEntity(AcDbObjectId& id) {
  AcGePoint3d at;
  if (CAcDragOpr::SelectRect(at, "") != 0) return false;
  // The jig answers in world coordinates; the nested pick reads a point of the user
  // coordinate system.
  AcGePoint3d ucs = at;
  CAcOpr::Wcs2Ucs(at, ucs, 0);
  ads_name ent;
  ads_point pick = {ucs.x, ucs.y, ucs.z};
  ads_matrix xform;
  resbuf* refs = nullptr;
  // The pick flag 1 makes the call use the given point instead of prompting again. Being a nested
  // pick, it can name an entity inside a block rather than the block reference.
  if (acedNEntSelP("", ent, pick, 1, xform, &refs) != RTNORM) return false;
  // The chain of enclosing blocks belongs to the caller and has to be released even though it is
  // not used.
  if (refs) acutRelRb(refs);
  return acdbGetObjectId(id, ent) == Acad::eOk;
}

}  // namespace

double RoundTo(double value, int n) {
  double scale = 1.0, base = 10.0;
  for (int k = n < 0 ? -n : n; k > 0; k >>= 1) {
    if (k & 1) scale *= base;
    base *= base;
  }
  if (n < 0) scale = 1.0 / scale;
  return std::floor(value * scale + 0.5) / scale;
}

void RoundPoint(AcGePoint3d& p, int n) {
  p.x = RoundTo(p.x, n);
  p.y = RoundTo(p.y, n);
  p.z = RoundTo(p.z, n);
}

AcGePoint3d UcsPointToWcs(const AcGePoint3d& p) {
  AcGePoint3d out = p;
  CAcOpr::Ucs2Wcs(p, out, 0);
  return out;
}

void AcadSelPoint() {
  WindowsAside aside;
  AcGePoint3d p;
  if (!AskPoint("\n请输入插入点:", nullptr, p)) return Fail();
  // Conversion comes before rounding: three decimals in a rotated user system would not stay three
  // decimals in world coordinates.
  p = UcsPointToWcs(p);
  RoundPoint(p, 3);
  Answer(CAcGeo3D::SetAcGePoint3D(p));
}

namespace {
// Both points in world coordinates: points, so the origin of the user system counts.
bool TwoWorld(AcGePoint3d& a, AcGePoint3d& b) {
  if (!AskTwo(a, b)) return false;
  a = UcsPointToWcs(a);
  b = UcsPointToWcs(b);
  return true;
}
// Subtracts first and rounds once. For x from 0.0004 to 1.0006 this gives 1.000, while rounding
// both points first would give 1.001.
AcGeVector3d RoundedDiff(const AcGePoint3d& a, const AcGePoint3d& b) {
  const AcGeVector3d d = b - a;
  return AcGeVector3d(RoundTo(d.x, 3), RoundTo(d.y, 3), RoundTo(d.z, 3));
}
}  // namespace

void AcadSelVector() {
  WindowsAside aside;
  AcGePoint3d a, b;
  if (!TwoWorld(a, b)) return Fail();
  Answer(CAcGeo3D::SetAcGeVector3D(RoundedDiff(a, b)));
}

void AcadDistance() {
  WindowsAside aside;
  AcGePoint3d a, b;
  if (!TwoWorld(a, b)) return Fail();
  Answer(CStringOpr::TrimZero(RoundTo(CAcGeo3D::GetLength(a, b, 1), 3), -1, 1));
}

void AcadSelAngle() {
  WindowsAside aside;
  AcGePoint3d a, b;
  if (!TwoWorld(a, b)) return Fail();
  AcGeVector3d d = RoundedDiff(a, b);
  // Two picks that round to the same place give a zero vector, which has no direction to
  // normalize; it is answered as zeros.
  if (d.length() > AcGeContext::gTol.equalVector()) d.normalize();
  Answer(CAcGeo3D::SetAcGeVector3D(d));
}

void AcadAngle() {
  WindowsAside aside;
  AcGePoint3d a, b;
  if (!TwoWorld(a, b)) return Fail();
  // The factor is 180 divided by pi and turns radians into degrees.
  const double deg = CAcGeo3D::GetAngle(a, b, 1) * 57.29577951308232;
  Answer(CStringOpr::TrimZero(RoundTo(deg, 4), -1, 1));
}

void AcadSelText() {
  WindowsAside aside;
  AcDbObjectId id;
  if (!PickEntity(id)) return Fail();
  ads_name ent;
  double p[3] = {0, 0, 0};
  // Group code 10 is the DXF code of an entity's primary point, and the type is not checked, so
  // entities other than text can answer too.
  if (acdbGetAdsName(ent, id) != Acad::eOk || CAcOpr::GetEntValue(ent, 10, p) != RTNORM)
    return Fail();
  AcGePoint3d pt(p[0], p[1], p[2]);
  RoundPoint(pt, 3);
  Answer(CAcGeo3D::SetAcGePoint3D(pt));
}

void AcadText() {
  WindowsAside aside;
  AcDbObjectId id;
  if (!PickEntity(id)) return Fail();
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return Fail();
  std::string text;
  bool found = true;
  if (auto* t = AcDbText::cast(e)) {
    text = t->textStringConst();
  } else if (auto* m = AcDbMText::cast(e)) {
    // Drops line breaks without putting a space in their place: "AB", a break and "CD" become
    // "ABCD".
    for (char c : m->text())
      if (c != '\n' && c != '\r') text += c;
  } else {
    found = false;
  }
  // Closes before found is judged, so an entity of another type is released as well; the text has
  // already been copied.
  e->close();
  if (!found) return Fail();
  Answer(TableGlobeInfo() ? TableGlobeInfo()->TurnTextDwg2Dlg(text) : text);
}

void ScriptEdit() {
  const std::string prompt = STDGlobeInfo()->GetParameter(0),
                    filter = STDGlobeInfo()->GetParameter(1);
  // The entities go into the running script's output: with none running there is no
  // output to take them, so nothing is asked and nothing is added.
  CRunningScript* run = RunningScript();
  CRunJScriptOut* out = run ? run->m_pOut : nullptr;
  if (!out) return Fail();
  CAcOpr::EnableCAD();
  if (!prompt.empty()) acutPrintf("\n%s", prompt.c_str());
  AcArray<AcDbObjectId> ids;
  if (CAcEntOpr::GetSelIdArray(ids, filter) <= 0 || ids.length() == 0) return Fail();
  std::string joined;
  for (int i = 0; i < ids.length(); ++i) {
    JImage* img = nullptr;
    // An entity that cannot be converted is left out without a placeholder, so the answer can hold
    // fewer indexes than entities selected. Indexes 4 and 5 are answered as "4:5".
    if (!CAcJImage::AddAcDb2JImage(ids[i], img) || !img) continue;
    const int index = out->m_db.AddImgToDb(img);
    if (!joined.empty()) joined += ":";
    joined += std::to_string(index);
  }
  Answer(joined);
}

}  // namespace qc
