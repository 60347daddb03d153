#pragma once
// One intersection point of a road alignment: the incoming tangent (previous point ->
// intersection point) and the outgoing tangent (-> next point) joined by a circular
// curve entered and left through clothoid transitions. Calc finds the deflection, the
// turn, the tangent lengths, the main points TS, SC, CS, ST, the circle and the display
// texts; the chainage queries walk the run previous point -> TS -> SC -> CS -> ST ->
// next point. Everything is computed in plan.
#include <string>

#include "QuorView/JGeoRR.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JGeoJD {
 public:
  // ---- defining fields ----
  JPoint3d m_ptPrev;
  JPoint3d m_ptJD;  // the intersection point
  JPoint3d m_ptNext;
  double m_dR = 0;    // below 1e-5: no curve
  double m_dLs1 = 0;  // entry transition length
  double m_dLs2 = 0;  // exit transition length
  double m_dR01 = 0;  // radius where the entry transition begins (0: from a straight)
  double m_dR02 = 0;  // radius where the exit transition ends (0: into a straight)
  int m_nTerms = 3;
  int m_nDecimals = 3;  // of the tangent, curve-length and external texts

  // ---- computed by Calc ----
  JPoint3d m_ptTS;
  JPoint3d m_ptST;
  JPoint3d m_ptSC;
  JPoint3d m_ptCS;
  JPoint3d m_ptCenter;
  int m_nTurn = -1;  // +1 left, -1 right
  int m_bArc = 0;    // 1 when Calc computed the arc
  double m_dBulge = 0;
  double m_dArcStart = 0;  // direction centre -> SC
  double m_dArcEnd = 0;    // direction centre -> CS
  double m_dQ1 = 0;
  double m_dQ2 = 0;
  double m_dP1 = 0;
  double m_dP2 = 0;
  double m_dT1 = 0;  // intersection point back to TS
  double m_dT2 = 0;  // intersection point on to ST
  double m_dCenDir1 = 0;
  double m_dCenDir2 = 0;
  double m_dAlpha = 0;  // deflection angle in [0, pi]
  double m_dCurveLen = 0;
  double m_dArcLen = 0;
  std::string m_sAlpha;     // degrees, minutes, seconds
  std::string m_sT;         // tangent length(s)
  std::string m_sCurveLen;  // curve length
  std::string m_sE;         // external distance
  JGeoRR m_rr1;             // entry transition, from TS
  JGeoRR m_rr2;             // exit transition, laid out from ST backwards

  JGeoJD();
  JGeoJD(const JPoint3d& prev, const JPoint3d& jd, const JPoint3d& next, double r, double ls1,
         double ls2, double r01, double r02, int terms, int decimals);
  JGeoJD(const JGeoJD& other) = default;
  JGeoJD& operator=(const JGeoJD& other) = default;
  ~JGeoJD() = default;

  // Back to the defaults; points, radius and transition lengths are kept.
  void Reset();
  // Starts from a clean slate: a Calc that stops early (straight or doubling-back
  // tangents, unusable input) leaves no answer of an earlier run.
  void Calc();

  // 35 fields joined by sep (the transitions are stored separately).
  std::string GetDataString(const std::string& sep) const;
  void SetDataString(const std::string& text, const std::string& sep);

  // Point, direction of travel and segment code (0 tangent, 1 entry transition, 2 arc,
  // 3 exit transition, 4 beyond ST) at chainage s, counted from ref when given, else
  // from TS. 0 (nothing written) beyond the next point.
  int GetPtByLen(JPoint3d& out, double s, const JPoint3d* ref = nullptr, double* azimuth = nullptr,
                 int* segment = nullptr) const;
  // Nearest point of the run and its chainage from the previous point; segment -1 when
  // nothing was found (then s is untouched and the result is (0,0,0)).
  JPoint3d Upright(JPoint3d pt, double& s, int* segment = nullptr) const;
  double GetLcByPt(JPoint3d pt, int* segment = nullptr) const;
  // Crossing of the line through a and b with the run nearest to a, its chainage from
  // the previous point in s. status gets 1 when found, -1 when the line misses the run
  // (s untouched, result (0,0,0)).
  JPoint3d Inter(JPoint3d a, JPoint3d b, double& s, int* status = nullptr) const;

 private:
  // An arc computed for a real radius; otherwise the run is the two legs.
  bool HasCurve() const;
  // Angle swept from the arc's start direction to dir in the turn direction, [0, 2pi).
  double Sweep(double dir) const;
  double ArcSpan() const;
  void ResetResults();
  bool ResultsFinite() const;
};
