// Values, lists, matrices and text forms between the model's geometry and the host's.
#include <cstdlib>
#include <vector>

#include "QuorCADStd/CAcGeo3D.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JQuat.h"
#include "QuorView/JVector.h"
#include "platform/NumText.h"

namespace {
JPoint3d GeoMakePoint(double x, double y, double z) {
  JPoint3d p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

std::string GeoNumber(double v) { return CStringOpr::TrimZero(v, -1, 1); }

std::string GeoTriple(double x, double y, double z) {
  return GeoNumber(x) + "," + GeoNumber(y) + "," + GeoNumber(z);
}

// Leading blanks skipped, the longest numeric prefix read, 0 without one.
double GeoReadNumber(const std::string& text) { return plat::CStrtod(text.c_str(), nullptr); }

// Zeroing first makes missing fields read as 0, so "5,7" gives (5, 7, 0). Fields after the third
// are ignored.
void GeoReadTriple(const std::string& text, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(text, ",", pieces);
  for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) out[i] = GeoReadNumber(pieces[i]);
}
}  // namespace

JPoint3d CAcGeo3D::Ac2J(AcGePoint3d point) { return GeoMakePoint(point.x, point.y, point.z); }

JPoint3d CAcGeo3D::Ac2J(AcGePoint2d point) { return GeoMakePoint(point.x, point.y, 0); }

JPoint3dArray CAcGeo3D::Ac2J(const AcArray<AcGePoint3d>& points) {
  JPoint3dArray out;
  for (int i = 0; i < points.length(); ++i) out.SetAtGrow(out.GetSize(), Ac2J(points[i]));
  return out;
}

// Plan extent only: heights are dropped, and top takes the larger y, so the rectangle has y
// growing upwards.
JRect CAcGeo3D::Ac2J(const AcDbExtents& extents) {
  JRect r;
  r.left = extents.minPoint().x;
  r.right = extents.maxPoint().x;
  r.bottom = extents.minPoint().y;
  r.top = extents.maxPoint().y;
  return r;
}

// Goes through the rectangle's own minPoint and maxPoint instead of its raw sides; both corners
// get z 0, so heights lost in the opposite conversion do not come back.
AcDbExtents CAcGeo3D::J2Ac(const JRect& rect) {
  AcDbExtents e;
  const JPoint3d lo = rect.minPoint(), hi = rect.maxPoint();
  e.set(AcGePoint3d(lo.x, lo.y, 0), AcGePoint3d(hi.x, hi.y, 0));
  return e;
}

JPoint3d CAcGeo3D::PointAcGeVector3d2J(AcGeVector3d v) { return GeoMakePoint(v.x, v.y, v.z); }

JPoint3dArray CAcGeo3D::PointAcGeVector3d2J(const AcArray<AcGeVector3d>& vectors) {
  JPoint3dArray out;
  for (int i = 0; i < vectors.length(); ++i)
    out.SetAtGrow(out.GetSize(), PointAcGeVector3d2J(vectors[i]));
  return out;
}

AcGePoint3d CAcGeo3D::PointJ2AcGe(const JPoint3d& p) { return AcGePoint3d(p.x, p.y, p.z); }

AcGePoint2d CAcGeo3D::PointJ2AcGePoint2d(const JPoint3d& p) { return AcGePoint2d(p.x, p.y); }

AcGeVector3d CAcGeo3D::PointJ2AcGeVector3d(const JPoint3d& p) {
  return AcGeVector3d(p.x, p.y, p.z);
}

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

// Copies element for element without transposing, unlike TransformAcGe2J. The two pairs of matrix
// functions are therefore not interchangeable: a matrix taken over by one has to go back by its
// own counterpart.
JMatrix CAcGeo3D::MatrixAcGe2J(const AcGeMatrix3d& matrix) {
  JMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = matrix.entry[r][c];
  return out;
}

// With rebuild 0 this is a plain element copy. Otherwise the matrix is taken apart and put
// together again from move, turn and stretch alone; the second quaternion that decompose() yields
// is replaced by a default one.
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

// The upper 3x3 part is transposed on the way, since the two sides keep their axes in rows and
// columns the other way round. The move is a sum: with m[0][3] = 5 and m[3][0] = 2 the host matrix
// moves x by 7.
AcGeMatrix3d CAcGeo3D::TransformJ2AcGe(const JMatrix& matrix) {
  AcGeMatrix3d out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out.entry[r][c] = matrix.m[c][r];
    // The model moves by column 3 and row 3 together.
    out.entry[r][3] = matrix.m[r][3] + matrix.m[3][r];
  }
  return out;
}

// Transposes the 3x3 part back and puts the whole move into column 3. Row 3 must be zeroed,
// because TransformJ2AcGe adds both places and would otherwise count a move twice.
JMatrix CAcGeo3D::TransformAcGe2J(const AcGeMatrix3d& matrix) {
  JMatrix out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out.m[c][r] = matrix.entry[r][c];
    out.m[r][3] = matrix.entry[r][3];
    out.m[3][r] = 0;
  }
  out.m[3][3] = 1;
  return out;
}

std::string CAcGeo3D::SetAcGePoint3D(AcGePoint3d p) { return GeoTriple(p.x, p.y, p.z); }

std::string CAcGeo3D::SetAcGeVector3D(AcGeVector3d v) { return GeoTriple(v.x, v.y, v.z); }

// Joins points with ":" and their coordinates with ",", the form the list version of
// GetAcGePoint3D splits again. An empty array gives an empty string.
std::string CAcGeo3D::SetAcGePoint3D(const AcArray<AcGePoint3d>& points) {
  std::string out;
  for (int i = 0; i < points.length(); ++i) {
    if (i) out += ":";
    out += SetAcGePoint3D(points[i]);
  }
  return out;
}

// Never fails: text without a readable number gives the origin, so a caller that must tell bad
// input from a real origin has to check the text itself.
AcGePoint3d CAcGeo3D::GetAcGePoint3D(const std::string& text) {
  double v[3];
  GeoReadTriple(text, v);
  return AcGePoint3d(v[0], v[1], v[2]);
}

AcGeVector3d CAcGeo3D::GetAcGeVector3D(const std::string& text) {
  double v[3];
  GeoReadTriple(text, v);
  return AcGeVector3d(v[0], v[1], v[2]);
}

// Replaces the array's contents instead of adding to them. The result is 1 whatever was read, so
// the number of points has to be taken from the array.
int CAcGeo3D::GetAcGePoint3D(const std::string& text, AcArray<AcGePoint3d>& points) {
  points.setLogicalLength(0);
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(text, ":", pieces);
  for (const std::string& piece : pieces) points.append(GetAcGePoint3D(piece));
  return 1;
}
