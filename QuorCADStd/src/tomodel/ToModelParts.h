#pragma once
// What the conversions of drawing entities into model entities share: colours, handle
// texts, text styles, sampled curves and the plan behaviour of a transformation.
#include <string>

#include "QuorView/JPoint3dArray.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeMatrix3d.h"

class JText;

class JPolyLine;

namespace tomodel {

inline JPoint3d ToJ(const AcGePoint3d& p) { return JPoint3d(p.x, p.y, p.z); }
// A model polyline through the points, as the readers make them.
JPolyLine* PolylineOf(JPoint3dArray pts, int closed = 0);

// The entity's handle in hexadecimal, "" when it has none.
std::string HandleText(const AcDbEntity* e);

// Points of the curve at 65 parameters from start to end (one more, the first again,
// when it is closed), each mapped by m.
JPoint3dArray SampleCurve(const AcDbCurve* curve, const AcGeMatrix3d& m);

// The points of a bulged segment from a to b, a excluded and b included, in pieces of at
// most 1/16 of a turn; for a straight segment just b.
void AppendBulgeSegment(JPoint3dArray& out, const AcGePoint3d& a, const AcGePoint3d& b, double bulge);

// How a transformation acts in plan: the images of the x and y unit directions, whether
// it keeps shapes (equal lengths, square angle) and whether it mirrors.
struct PlanMap {
  explicit PlanMap(const AcGeMatrix3d& m);
  AcGeVector3d u, v;
  double scale = 1;  // |u|
  bool conformal = true;
  bool mirror = false;
  // The direction an angle takes under the map.
  double Angle(double a) const;
};

// A model text from a host text under m: position as the host aligns it, height,
// rotation and width factor as the map stretches them; colour and style left to the caller.
JText* TextOf(const AcDbText* t, const AcGeMatrix3d& m);
// Fills the model text's style record and name from the host style of the text.
void TakeTextStyle(JText* out, const AcDbText* t, AcDbDatabase* db);

}  // namespace tomodel
