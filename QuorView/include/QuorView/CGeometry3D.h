#pragma once
// The geometry toolbox: static functions without data for angles, lengths, point and
// line relations, intersections, areas, regions, arcs, triangulation, fillets and
// clothoids. Several teams fill this class; each keeps to its own section.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class JPoint3d;
class JPoint3dArray;
class JVector;
class JMatrix;
class JRect;
class JBoundingBox;
class JPlane;
class JVertex3d;
class JVertex3dArray;
class JFace3d;
class JFace3dArray;
class CIntArray;
class CDoubleArray;

class QUORVIEW_EXPORT CGeometry3D {
 public:
  // ---- section: polygon triangulation ----
  // ---- end section: polygon triangulation ----

  // ---- section: conventions, angles and lengths ----
  // ---- end section: conventions, angles and lengths ----

  // ---- section: points against lines ----
  // ---- end section: points against lines ----

  // ---- section: line intersection and overlap ----
  // ---- end section: line intersection and overlap ----

  // ---- section: arcs as bulge segments ----
  // ---- end section: arcs as bulge segments ----

  // ---- section: areas, volumes and planes ----
  // ---- end section: areas, volumes and planes ----

  // ---- section: point in region ----
  // ---- end section: point in region ----

  // ---- section: arc angle ranges and on-circle tests ----
  // ---- end section: arc angle ranges and on-circle tests ----

  // ---- section: line-circle and line-arc intersections ----
  // ---- end section: line-circle and line-arc intersections ----

  // ---- section: circle-circle and arc intersections ----
  // ---- end section: circle-circle and arc intersections ----

  // ---- section: corner fillets ----
  // ---- end section: corner fillets ----

  // ---- section: clothoid formulas ----
  // ---- end section: clothoid formulas ----

  // ---- section: point utilities ----
  // ---- end section: point utilities ----

  // ---- section: text width ----
  // ---- end section: text width ----
};
