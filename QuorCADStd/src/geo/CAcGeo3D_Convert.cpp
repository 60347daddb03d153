// Values, lists, matrices and text forms between the model's geometry and the host's.
#include <cstdlib>
#include <vector>

#include "QuorCADStd/CAcGeo3D.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "QuorView/JQuat.h"
#include "QuorView/JVector.h"

namespace {
JPoint3d MakePoint(double x, double y, double z) {
  JPoint3d p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

std::string Number(double v) { return CStringOpr::TrimZero(v, -1, 1); }

std::string Triple(double x, double y, double z) { return Number(x) + "," + Number(y) + "," + Number(z); }

// Leading blanks skipped, the longest numeric prefix read, 0 without one.
double ReadNumber(const std::string& text) { return plat::CStrtod(text.c_str(), nullptr); }

void ReadTriple(const std::string& text, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(text, ",", pieces);
  for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) out[i] = ReadNumber(pieces[i]);
}
}  // namespace

JPoint3d CAcGeo3D::Ac2J(AcGePoint3d point) { return MakePoint(point.x, point.y, point.z); }

JPoint3d CAcGeo3D::Ac2J(AcGePoint2d point) { return MakePoint(point.x, point.y, 0); }

JPoint3dArray CAcGeo3D::Ac2J(const AcArray<AcGePoint3d>& points) {
  JPoint3dArray out;
  for (int i = 0; i < points.length(); ++i) out.SetAtGrow(out.GetSize(), Ac2J(points[i]));
  return out;
}

JRect CAcGeo3D::Ac2J(const AcDbExtents& extents) {
  JRect r;
  r.left = extents.minPoint().x;
  r.right = extents.maxPoint().x;
  r.bottom = extents.minPoint().y;
  r.top = extents.maxPoint().y;
  return r;
}

AcDbExtents CAcGeo3D::J2Ac(const JRect& rect) {
  AcDbExtents e;
  const JPoint3d lo = rect.minPoint(), hi = rect.maxPoint();
  e.set(AcGePoint3d(lo.x, lo.y, 0), AcGePoint3d(hi.x, hi.y, 0));
  return e;
}

JPoint3d CAcGeo3D::PointAcGeVector3d2J(AcGeVector3d v) { return MakePoint(v.x, v.y, v.z); }

JPoint3dArray CAcGeo3D::PointAcGeVector3d2J(const AcArray<AcGeVector3d>& vectors) {
  JPoint3dArray out;
  for (int i = 0; i < vectors.length(); ++i) out.SetAtGrow(out.GetSize(), PointAcGeVector3d2J(vectors[i]));
  return out;
}

AcGePoint3d CAcGeo3D::PointJ2AcGe(const JPoint3d& p) { return AcGePoint3d(p.x, p.y, p.z); }

AcGePoint2d CAcGeo3D::PointJ2AcGePoint2d(const JPoint3d& p) { return AcGePoint2d(p.x, p.y); }

AcGeVector3d CAcGeo3D::PointJ2AcGeVector3d(const JPoint3d& p) { return AcGeVector3d(p.x, p.y, p.z); }

AcArray<AcGePoint3d> CAcGeo3D::PointJ2AcGe(JPoint3dArray& points) {
  AcArray<AcGePoint3d> out;
  for (int i = 0; i < points.GetSize(); ++i) out.append(PointJ2AcGe(points[i]));
  return out;
}

AcArray<AcGePoint2d> CAcGeo3D::PointJ2AcGePoint2d(JPoint3dArray& points) {
  AcArray<AcGePoint2d> out;
  for (int i = 0; i < points.GetSize(); ++i) out.append(PointJ2AcGePoint2d(points[i]));
  return out;
}

AcArray<AcGeVector3d> CAcGeo3D::PointJ2AcGeVector3d(JPoint3dArray& points) {
  AcArray<AcGeVector3d> out;
  for (int i = 0; i < points.GetSize(); ++i) out.append(PointJ2AcGeVector3d(points[i]));
  return out;
}

AcGePoint3d CAcGeo3D::Point2dTo3d(AcGePoint2d p) { return AcGePoint3d(p.x, p.y, 0); }

JMatrix CAcGeo3D::MatrixAcGe2J(const AcGeMatrix3d& matrix) {
  JMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = matrix.entry[r][c];
  return out;
}

AcGeMatrix3d CAcGeo3D::MatrixJ2AcGe(const JMatrix& matrix, int rebuild) {
  JMatrix copy(matrix);
  if (rebuild) {
    // Stretch, turn, move: the order decompose() takes them apart in. Turning before a
    // stretch that is not the same along every axis would be another transform.
    JVector t(0, 0, 0, 1), s(0, 0, 0, 1);
    JQuat rot, so;
    copy.decompose(t, rot, s, so);
    JQuat none;
    copy = JMatrix(t, rot, s, none);
  }
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.entry[r][c] = copy.m[r][c];
  return out;
}

std::string CAcGeo3D::SetAcGePoint3D(AcGePoint3d p) { return Triple(p.x, p.y, p.z); }

std::string CAcGeo3D::SetAcGeVector3D(AcGeVector3d v) { return Triple(v.x, v.y, v.z); }

std::string CAcGeo3D::SetAcGePoint3D(const AcArray<AcGePoint3d>& points) {
  std::string out;
  for (int i = 0; i < points.length(); ++i) {
    if (i) out += ":";
    out += SetAcGePoint3D(points[i]);
  }
  return out;
}

AcGePoint3d CAcGeo3D::GetAcGePoint3D(const std::string& text) {
  double v[3];
  ReadTriple(text, v);
  return AcGePoint3d(v[0], v[1], v[2]);
}

AcGeVector3d CAcGeo3D::GetAcGeVector3D(const std::string& text) {
  double v[3];
  ReadTriple(text, v);
  return AcGeVector3d(v[0], v[1], v[2]);
}

int CAcGeo3D::GetAcGePoint3D(const std::string& text, AcArray<AcGePoint3d>& points) {
  points.setLogicalLength(0);
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(text, ":", pieces);
  for (const std::string& piece : pieces) points.append(GetAcGePoint3D(piece));
  return 1;
}
