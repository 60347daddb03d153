#pragma once
// One element of a road alignment: a straight, a circular arc, or a clothoid
// transition whose curvature changes linearly from the start radius to the end
// radius. Set the defining fields, call Calc, then query; no query calls Calc.
// Angles are radians counter-clockwise from +X; a radius of 0 means straight; a
// positive radius turns left. Everything is computed in plan.
#include <string>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JGeoRR {
 public:
  // ---- defining fields ----
  JPoint3d m_ptStart;
  double m_dAzimuth = 0;  // direction of travel at the start
  double m_dLength = 0;
  double m_dR1 = 0;  // signed radius at the start
  double m_dR2 = 0;  // signed radius at the end
  int m_nTurn = 0;   // +1 counter-clockwise, -1 clockwise
  int m_nTerms = 3;  // series terms of the clothoid formulas
  int m_nSpare = 3;  // stored and copied only

  // ---- computed by Calc ----
  JPoint3d m_ptEnd;
  double m_dAzimuthEnd = 0;
  JPoint3d m_ptLocalStart;   // the start in the local frame
  double m_dRotOffset = 0;   // local frame -> drawing: rotate by m_dAzimuth + this
  double m_dFlatR = 0;       // radius of the flatter end (0: straight)
  double m_dSharpR = 0;      // radius of the sharper end
  double m_dFlatLs = 0;      // clothoid length from its origin to the flatter end
  double m_dSharpLs = 0;     // clothoid length from its origin to the sharper end
  JPoint3d m_ptLocalSharp;   // the sharper end in the local frame
  double m_dA = 0;           // clothoid parameter
  int m_nCurveType = -1;     // JustCurveType; -1 while not computed
  int m_nSense = 0;          // +1 curvature grows along the element, -1 it falls

  double m_dSpare = 0;  // carried by the text form only

  JGeoRR();
  JGeoRR(const JPoint3d& start, double azimuth, double length, double r1, double r2, int turn,
         int terms, int spare);
  JGeoRR(const JGeoRR& other) = default;
  JGeoRR& operator=(const JGeoRR& other) = default;
  ~JGeoRR() = default;

  void Reset();
  // 0 straight, 1 circular arc, 2 transition from or to a straight, 3 transition
  // between radii of one sense, 4 between radii of opposite sense.
  static int JustCurveType(double r1, double r2);
  void Calc();

  // Signed change of tangent direction over a transition (sense x turn), or over an
  // arc; 0 for a straight.
  double GetAngle() const;
  // Local frame -> drawing coordinates, and back (plan similarity transforms).
  JPoint3d GetPt(JPoint3d local) const;
  JPoint3d GetPt00(JPoint3d pt) const;
  // Centres of curvature at the sharper/flatter end and at the start/end. Where the
  // radius is infinite the start point stands in.
  JPoint3d CirCen() const;
  JPoint3d CirCenC() const;
  JPoint3d CirCenSt() const;
  JPoint3d CirCenEd() const;

  // Point (and direction of travel) at distance d from the start. 1, or 0 (the start
  // point) for an element that holds no computed geometry.
  int GetPtByLen(JPoint3d& out, double d, double* azimuth = nullptr) const;
  // Foot of pt on the element and its distance; converged gets 1 when the search
  // settled. A never computed element gives its start point, distance 0.
  JPoint3d Upright(JPoint3d pt, double& d, int* converged = nullptr) const;
  double GetLcByPt(JPoint3d pt, int* converged = nullptr) const;
  // Crossing of the line through a and b with the element. status gets 1 when one was
  // found, -1 when not; then d is untouched and the result is (0,0,0).
  JPoint3d Inter(JPoint3d a, JPoint3d b, double& d, int* status = nullptr) const;

  // 20 fields joined by sep (six-decimal numbers, points as "x,y").
  std::string GetDataString(const std::string& sep) const;
  // Reads the fields in the same order while pieces remain; nothing is recomputed.
  void SetDataString(const std::string& text, const std::string& sep);

 private:
  bool IsClothoid() const { return m_nCurveType >= 2; }
  // The turn as +1/-1; an unset turn takes the sign of the radii.
  int TurnSign() const;
  void ClearComputed();
  bool ComputedFinite() const;
  int ClothoidPtByLen(JPoint3d& out, double d, double* azimuth) const;
  int LinePtByLen(JPoint3d& out, double d, double* azimuth) const;
  JPoint3d ClothoidUpright(JPoint3d pt, double& d, int* converged) const;
  JPoint3d LineUpright(JPoint3d pt, double& d) const;
  JPoint3d ArcUpright(JPoint3d pt, double& d) const;
  JPoint3d ClothoidInter(JPoint3d a, JPoint3d b, double& d, int* status) const;
  JPoint3d LineArcInter(JPoint3d a, JPoint3d b, double& d, int* status) const;
};
