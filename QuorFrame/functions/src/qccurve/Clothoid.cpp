// Clothoid relations, transition-curve elements carried as their twenty values, and
// alignment corners by intersection points.
#include <cmath>
#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JGeoJD.h"
#include "QuorView/JGeoRR.h"
#include "qccurve/CurveArgs.h"

using namespace qccurve;
using G = CGeometry3D;

namespace {

bool Finite(const JPoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An element from the twenty values that start at parameter first. Nothing is
// recomputed: the element answers from what the script carried.
JGeoRR ElementFrom(int first) {
  std::string text;
  for (int i = 0; i < 20; ++i) {
    if (i) text += ";";
    text += P(first + i);
  }
  JGeoRR rr;
  rr.SetDataString(text, ";");
  return rr;
}

JGeoJD CornerFrom(int first) {
  JGeoJD jd(PPoint(first), PPoint(first + 1), PPoint(first + 2), PNum(first + 3), PNum(first + 4),
            PNum(first + 5), PNum(first + 6), PNum(first + 7), PInt(first + 8), 3);
  jd.Calc();
  return jd;
}

JGeoJD CornerFromTexts(int first) {
  JGeoJD jd;
  jd.SetDataString(P(first), ";");
  jd.m_rr1.SetDataString(P(first + 1), ";");
  jd.m_rr2.SetDataString(P(first + 2), ";");
  return jd;
}

// Section kind, point and heading at chainage s (from ref when given, else from the
// start of the curve). Beyond the end of the run there is no point: kind -1, so that a
// script cannot read the origin as a point on a straight.
void AnswerAt(const JGeoJD& jd, double s, const JPoint3d* ref) {
  JPoint3d p(0, 0, 0);
  double heading = 0;
  int kind = 0;
  if (!jd.GetPtByLen(p, s, ref, &heading, &kind)) {
    p = JPoint3d(0, 0, 0);
    heading = 0;
    kind = -1;
  }
  Set(Num(kind));
  Add(Pt2Text(p));
  Add(Num(heading));
}

// Foot of the perpendicular from q: "1" with its chainage from the previous point, the
// point and heading there; "0" and zeros when the run has no foot for q.
void AnswerFoot(const JGeoJD& jd, const JPoint3d& q) {
  double s = 0;
  int flag = -1;
  jd.Upright(q, s, &flag);
  JPoint3d p(0, 0, 0);
  double heading = 0;
  if (flag != -1) {
    int kind = 0;
    if (!jd.GetPtByLen(p, s, &jd.m_ptPrev, &heading, &kind)) {
      p = JPoint3d(0, 0, 0);
      heading = 0;
    }
  } else {
    s = 0;
  }
  Set(flag != -1 ? "1" : "0");
  Add(Num(s));
  Add(Pt2Text(p));
  Add(Num(heading));
}

}  // namespace

// ---- clothoid relations ----

void CRunJImage::ClothoidPtByLc() {
  const double l = PNum(0), ls = PNum(1), r = PNum(2);
  const int n = PInt(3);
  // No clothoid without a parameter: A^2 = Ls*R divides every term.
  if (!std::isfinite(l) || !(std::fabs(ls * r) > 0) || !std::isfinite(ls * r)) {
    Set("");
    return;
  }
  const JPoint3d p = G::ClothoidPtByLc(l, ls, r, n);
  Set(Finite(p) ? Pt2Text(p) : std::string());
}

void CRunJImage::ClothoidCirCen() {
  const double ls = PNum(0), r = PNum(1);
  const int n = PInt(2);
  if (!(std::fabs(r) > 0) || !std::isfinite(r) || !std::isfinite(ls)) {
    Set("");
    return;
  }
  const JPoint3d p = G::ClothoidCirCen(ls, r, n);
  Set(Finite(p) ? Pt2Text(p) : std::string());
}

void CRunJImage::ClothoidA() { Set(Num(G::ClothoidA(PNum(0), PNum(1)))); }
void CRunJImage::ClothoidR() { Set(Num(G::ClothoidR(PNum(0), PNum(1)))); }
void CRunJImage::ClothoidLs() { Set(Num(G::ClothoidLs(PNum(0), PNum(1)))); }

// ---- transition-curve elements ----

void CRunJImage::R2RType() {
  const double r1 = PNum(0), r2 = PNum(1);
  const int type = JGeoRR::JustCurveType(r1, r2);
  double governing = r1;
  if (type == 2)
    governing = std::fabs(r1) < 0.00001 ? r2 : r1;
  else if (type == 3 || type == 4)
    governing = std::fabs(r2) < std::fabs(r1) ? r2 : r1;
  Set(Num(type));
  Add(Num(governing));
}

void CRunJImage::R2R() {
  JGeoRR rr(PPoint(0), PNum(1), PNum(2), PNum(3), PNum(4), PInt(5), PInt(6), PInt(7));
  rr.Calc();
  Set(Pt2Text(rr.m_ptEnd));
  Add(Num(rr.m_dAzimuthEnd));
  Add(Pt2Text(rr.m_ptLocalStart));
  Add(Num(rr.m_dRotOffset));
  Add(Num(rr.m_dFlatR));
  Add(Num(rr.m_dSharpR));
  Add(Num(rr.m_dFlatLs));
  Add(Num(rr.m_dSharpLs));
  Add(Pt2Text(rr.m_ptLocalSharp));
  Add(Num(rr.m_dA));
  Add(Num(rr.m_nSense));
  Add(Num(rr.m_nCurveType));
}

void CRunJImage::R2Rpt() {
  const double s = PNum(0);
  const JGeoRR rr = ElementFrom(1);
  JPoint3d p(0, 0, 0);
  double heading = 0;
  rr.GetPtByLen(p, s, &heading);
  Set("1");
  Add(Pt2Text(p));
  Add(Num(heading));
}

void CRunJImage::R2RLc() {
  const JPoint3d q = PPoint(0);
  const JGeoRR rr = ElementFrom(1);
  double s = 0;
  int settled = 0;
  rr.Upright(q, s, &settled);
  JPoint3d p(0, 0, 0);
  double heading = 0;
  rr.GetPtByLen(p, s, &heading);
  // Whether the search settled: after its last pass the length is only an estimate.
  Set(settled == 1 ? "1" : "0");
  Add(Num(s));
  Add(Pt2Text(p));
  Add(Num(heading));
}

void CRunJImage::R2RInter() {
  const JPoint3d a = PPoint(0), b = PPoint(1);
  const JGeoRR rr = ElementFrom(2);
  double s = 0;
  int status = -1;
  rr.Inter(a, b, s, &status);
  JPoint3d p(0, 0, 0);
  double heading = 0;
  if (status == 1)
    rr.GetPtByLen(p, s, &heading);
  else
    s = 0;
  Set(status == 1 ? "1" : "0");
  Add(Num(s));
  Add(Pt2Text(p));
  Add(Num(heading));
}

// ---- alignment corners ----

void CRunJImage::JD() {
  const JGeoJD jd = CornerFrom(0);
  // A radius smaller than half the chord between the transitions has no centre: the
  // corner cannot be built with these lengths.
  if (jd.m_bArc) {
    const double half = G::GetLength(jd.m_ptSC, jd.m_ptCS, 1) / 2;
    if (jd.m_dR + 1e-6 < half) {
      Set("");
      return;
    }
  }
  Set(Num(jd.m_nTurn));
  Add(Pt2Text(jd.m_ptCenter));
  Add(Pt2Text(jd.m_ptTS));
  Add(Pt2Text(jd.m_ptST));
  Add(Pt2Text(jd.m_ptSC));
  Add(Pt2Text(jd.m_ptCS));
  Add(jd.m_rr1.GetDataString(";"));
  Add(jd.m_rr2.GetDataString(";"));
  Add(jd.GetDataString(";"));
}

void CRunJImage::JDpt() {
  const double s = PNum(0);
  const JGeoJD jd = CornerFrom(1);
  AnswerAt(jd, s, nullptr);
}

void CRunJImage::JDCcPt() {
  const double s = PNum(0);
  const JGeoJD jd = CornerFromTexts(1);
  AnswerAt(jd, s, &jd.m_ptPrev);
}

void CRunJImage::JDLc() {
  const JPoint3d q = PPoint(0);
  AnswerFoot(CornerFrom(1), q);
}

void CRunJImage::JDCcLc() {
  const JPoint3d q = PPoint(0);
  AnswerFoot(CornerFromTexts(1), q);
}
