/*
 * Runs one-off alignment calculations: a temporary transition or corner element is built from the
 * arguments, Calc fills it, and its results are copied out. Nothing is kept between calls, so
 * sampling many chainages of one corner through here repeats the whole calculation.
 */
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JGeoJD.h"
#include "QuorView/JGeoRR.h"
#include "QuorView/JPoint3d.h"

JPoint3d CGeometry3D::ClothoidCirCen(double L, double r1, double r2, int terms) {
  JGeoRR e(JPoint3d(0, 0, 0), 0, L, r1, r2, -1, terms, 3);
  e.Calc();
  // Straights and arcs (types 0 and 1) have no shift.
  if (e.m_nCurveType < 2 || std::fabs(e.m_dSharpR) < 1e-5) return JPoint3d(0, 0, 0);
  return e.GetPt(ClothoidCirCen(e.m_dSharpLs, e.m_dSharpR, terms));
}

int CGeometry3D::JD(JPoint3d& center, JPoint3d& ts, JPoint3d& st, JPoint3d& sc, JPoint3d& cs,
                    const JPoint3d& prev, const JPoint3d& jd, const JPoint3d& next, double r,
                    double ls1, double ls2, double r01, double r02, int terms) {
  JGeoJD e(prev, jd, next, r, ls1, ls2, r01, r02, terms, 3);
  e.Calc();
  center = e.m_ptCenter;
  ts = e.m_ptTS;
  st = e.m_ptST;
  sc = e.m_ptSC;
  cs = e.m_ptCS;
  return e.m_nTurn;
}

// A result of 0 stands for the incoming straight as well as for a chainage GetPtByLen refuses; in
// the second case out and azimuth keep their values.
int CGeometry3D::JDpt(JPoint3d& out, double& azimuth, double s, const JPoint3d& prev,
                      const JPoint3d& jd, const JPoint3d& next, double r, double ls1, double ls2,
                      double r01, double r02, int terms) {
  JGeoJD e(prev, jd, next, r, ls1, ls2, r01, r02, terms, 3);
  e.Calc();
  int code = 0;
  e.GetPtByLen(out, s, nullptr, &azimuth, &code);
  return code;
}
