#include <cmath>
#include <string>

#include "QuorCADStd/CAcDetail.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "detail/DetailParts.h"

using namespace cadstd_detail;

namespace {

AcGePoint3d Mid(const AcGePoint3d& a, const AcGePoint3d& b) {
  return CAcGeo3D::GetLineMidPoint(a, b);
}

// Angles of labels are brought to [0, 2π) first, so that a side pointing below the
// line gives the same upright label as one pointing above it.
double LabelRotation(double side) {
  double q = std::fmod(side, 2 * kPi);
  if (q < 0) q += 2 * kPi;
  if (q > kPi) q -= kPi;
  return q - kPi / 2;
}

AcDbObjectId AddStroke(std::initializer_list<AcGePoint3d> points, double k, AcDbObjectId layer,
                       const resbuf* xdata, AcDbDatabase* db) {
  return AppendFinished(Stroke(points, 0.5 * k, layer), xdata, db);
}

AcDbObjectId AddLabel(AcGePoint3d at, const std::string& text, double rotation,
                      const CAcTextStyle& style, AcDbObjectId layer, const resbuf* xdata,
                      AcDbDatabase* db) {
  return CAcEntAdd::AddText(at, text, rotation, style, AcDb::kTextCenter, AcDb::kTextVertMid, layer,
                            xdata, db);
}

}  // namespace

AcDbObjectId CAcDetail::DrawBreakLine(AcDbDatabase* db, AcGePoint3d p1, AcGePoint3d p2, double s,
                                      AcDbObjectId layer, const resbuf* xdata) {
  db = Target(db);
  const double a = CAcGeo3D::GetAngle(p1, p2, 1);
  const AcGePoint3d A = Moved(p1, -3 * s, a), B = Moved(p2, 3 * s, a), mid = Mid(A, B);
  const AcGePoint3d E = Moved(mid, -s, a), F = Moved(mid, s, a);
  const AcGePoint3d C = Moved(Moved(mid, -0.5 * s, a), 2 * s, a + kPi / 2);
  const AcGePoint3d D = Moved(Moved(mid, 0.5 * s, a), 2 * s, a - kPi / 2);
  AcDbPolyline* pl = Stroke({A, E, C, D, F, B}, -1, layer);
  pl->setConstantWidth(0);
  return AppendFinished(pl, xdata, db);
}

AcArray<AcDbObjectId> CAcDetail::DrawPDLine(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                            int mode, std::string text, double k,
                                            CAcTextStyle style, AcDbObjectId layer,
                                            const resbuf* xdata, AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  db = Target(db);
  const double a = CAcGeo3D::GetAngle(p1, p2, 1);
  const AcGePoint3d U = CAcGeo3D::GetUprightPoint(p1, p2, p3);
  // With p3 on the line there is no side to point to: the left one is taken.
  const double b =
      CAcGeo3D::GetLength(U, p3, 0) < kTol ? a + kPi / 2 : CAcGeo3D::GetAngle(U, p3, 1);
  const AcGePoint3d A1 = Moved(p1, 5 * k, b), A2 = Moved(p1, 8 * k, a);
  const AcGePoint3d B1 = Moved(p2, 5 * k, b), B2 = Moved(p2, 8 * k, a + kPi);
  const AcGePoint3d T1 = Moved(Mid(p1, A2), 4 * k, b), T2 = Moved(Mid(p2, B2), 4 * k, b);
  if (mode) {
    ids.append(AddStroke({A1, p1, A2}, k, layer, xdata, db));
    ids.append(AddStroke({B1, p2, B2}, k, layer, xdata, db));
  } else {
    ids.append(AddStroke({p1, A2}, k, layer, xdata, db));
    ids.append(AddStroke({p2, B2}, k, layer, xdata, db));
  }
  ids.append(AddLabel(T1, text, 0, style, layer, xdata, db));
  ids.append(AddLabel(T2, text, 0, style, layer, xdata, db));
  return ids;
}

AcArray<AcDbObjectId> CAcDetail::DrawPDLine(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                            int mode, int number, double k, CAcTextStyle style,
                                            AcDbObjectId layer, const resbuf* xdata,
                                            AcDbDatabase* db) {
  return DrawPDLine(p1, p2, p3, mode, std::to_string(number), k, style, layer, xdata, db);
}

AcArray<AcDbObjectId> CAcDetail::DrawPD3Line(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                             int mode, int side, std::string text, double k,
                                             CAcTextStyle style, AcDbObjectId layer,
                                             const resbuf* xdata, AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  db = Target(db);
  const double a1 = CAcGeo3D::GetAngle(p1, p2, 1), a2 = CAcGeo3D::GetAngle(p2, p3, 1);
  const double turn = side ? kPi / 2 : -kPi / 2;
  const double q1 = a1 + turn, q2 = a2 + turn;
  const AcGePoint3d A1 = Moved(p1, 5 * k, q1), A2 = Moved(p1, 8 * k, a1);
  const AcGePoint3d M1 = Moved(p2, 8 * k, a1 + kPi), M2 = Moved(p2, 8 * k, a2);
  const AcGePoint3d C1 = Moved(p3, 5 * k, q2), C2 = Moved(p3, 8 * k, a2 + kPi);
  const AcGePoint3d T1 = Moved(Mid(p1, A2), 4 * k, q1), T2 = Moved(p2, 4 * k, q1);
  const AcGePoint3d T3 = Moved(Mid(p3, C2), 4 * k, q2);
  ids.append(AddStroke({M1, p2, M2}, k, layer, xdata, db));
  if (mode) {
    ids.append(AddStroke({A1, p1, A2}, k, layer, xdata, db));
    ids.append(AddStroke({C1, p3, C2}, k, layer, xdata, db));
  } else {
    ids.append(AddStroke({p1, A2}, k, layer, xdata, db));
    ids.append(AddStroke({p3, C2}, k, layer, xdata, db));
  }
  const double r1 = LabelRotation(q1), r3 = LabelRotation(q2);
  ids.append(AddLabel(T1, text, r1, style, layer, xdata, db));
  ids.append(AddLabel(T2, text, r1, style, layer, xdata, db));
  ids.append(AddLabel(T3, text, r3, style, layer, xdata, db));
  return ids;
}

AcArray<AcDbObjectId> CAcDetail::DrawPD3Line(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                             int mode, int side, int number, double k,
                                             CAcTextStyle style, AcDbObjectId layer,
                                             const resbuf* xdata, AcDbDatabase* db) {
  return DrawPD3Line(p1, p2, p3, mode, side, std::to_string(number), k, style, layer, xdata, db);
}
