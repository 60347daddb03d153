/*
 * Builds dimensions (aligned, rotated, angular, radial, diametric) and adds them to a drawing.
 * Each kind has a Create function, whose result the caller owns and must append or delete, and an
 * Add function that returns the id. The aligned and rotated Add functions build their own object
 * and pass it to Finish; the others call their Create twin and pass the result to AddBuilt. A null
 * id means that nothing was added.
 */
#include <cmath>

#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "cadhost/AcDbDatabase.h"

namespace {

// Extension line origins no farther apart than this, in drawing units, leave nothing to dimension.
constexpr double kDimTol = 1e-05;
constexpr double kDimPi = 3.14159265358979323846;

AcDbDatabase* DimTarget(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Appends the built dimension and closes it; one that is not appended is deleted.
AcDbObjectId AddBuilt(AcDbEntity* dim, AcDbDatabase* db) {
  // Lets a Create result be passed straight in, even when it is null.
  if (!dim) return AcDbObjectId::kNull;
  // Layer and extended data must already be set on the dimension, since this path, unlike Finish,
  // does not touch them. It is appended with close 0 and closed below, so the pointer is still
  // valid for the delete when the append fails.
  const AcDbObjectId id = CAcEntAdd::AddEntity(dim, DimTarget(db), 0);
  if (id.isNull()) {
    delete dim;
    return id;
  }
  dim->close();
  return id;
}

}  // namespace

// Measures the true distance between the two origins, with the dimension line parallel to them and
// passing through dimLine. For (0,0) and (3,4) that is 5. Null comes back when the origins
// coincide, measured in space.
AcDbAlignedDimension* CAcEntAdd::CreateAlignedDimension(const AcGePoint3d& xLine1,
                                                        const AcGePoint3d& xLine2,
                                                        const AcGePoint3d& dimLine,
                                                        const ACHAR* text, AcDbObjectId layer,
                                                        AcDbObjectId style, const resbuf* xdata) {
  if (CAcGeo3D::GetLength(xLine1, xLine2, 1) <= kDimTol) return nullptr;
  auto* d = new AcDbAlignedDimension;
  d->setXLine1Point(xLine1);
  d->setXLine2Point(xLine2);
  d->setDimLinePoint(dimLine);
  d->setLayer(layer, true, false);
  d->setDimensionText(text);
  d->setDimensionStyle(style);
  d->setXData(xdata);
  return d;
}

AcDbObjectId CAcEntAdd::AddAlignedDimension(const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                            const AcGePoint3d& dimLine, const ACHAR* text,
                                            AcDbObjectId layer, AcDbObjectId style,
                                            const resbuf* xdata, AcDbDatabase* db) {
  // Tested before anything is allocated, because Finish needs a real entity.
  if (CAcGeo3D::GetLength(xLine1, xLine2, 1) <= kDimTol) return AcDbObjectId::kNull;
  auto* d = new AcDbAlignedDimension;
  d->setXLine1Point(xLine1);
  d->setXLine2Point(xLine2);
  d->setDimLinePoint(dimLine);
  d->setDimensionText(text);
  d->setDimensionStyle(style);
  // Layer and extended data are left to Finish, which sets the data after the append, whereas the
  // Create twin sets both itself.
  return Finish(d, layer, xdata, db);
}

// Measures only the part of the distance that lies along rotation, given in radians. For origins
// (0,0) and (3,4), rotation 0 measures 3 and pi/2 measures 4.
AcDbRotatedDimension* CAcEntAdd::CreateRotateDimension(double rotation, const AcGePoint3d& xLine1,
                                                       const AcGePoint3d& xLine2,
                                                       const AcGePoint3d& dimLine,
                                                       const ACHAR* text, AcDbObjectId layer,
                                                       AcDbObjectId style, const resbuf* xdata) {
  if (CAcGeo3D::GetLength(xLine1, xLine2, 1) <= kDimTol) return nullptr;
  auto* d = new AcDbRotatedDimension(rotation, xLine1, xLine2, dimLine, text, style);
  // The constructor only refers to the style; this call also brings the style's variable settings
  // into the dimension.
  d->setDimstyleData(style);
  d->setLayer(layer, true, false);
  d->setXData(xdata);
  return d;
}

// Does the same work as the Create function but applies the target database's defaults, which
// Create cannot do as it is given no database.
AcDbObjectId CAcEntAdd::AddRotateDimension(double rotation, const AcGePoint3d& xLine1,
                                           const AcGePoint3d& xLine2, const AcGePoint3d& dimLine,
                                           const ACHAR* text, AcDbObjectId layer,
                                           AcDbObjectId style, const resbuf* xdata,
                                           AcDbDatabase* db) {
  if (CAcGeo3D::GetLength(xLine1, xLine2, 1) <= kDimTol) return AcDbObjectId::kNull;
  auto* d = new AcDbRotatedDimension(rotation, xLine1, xLine2, dimLine, text, style);
  // The defaults include properties such as the layer, so they must come before Finish puts the
  // caller's layer in place. Run later, they would overwrite it.
  d->setDatabaseDefaults(DimTarget(db));
  d->setDimstyleData(style);
  return Finish(d, layer, xdata, db);
}

// Without a given rotation, the direction from the first origin to the second in XY is used. For
// (0,0) and (3,4) that is about 0.927 radians, so the dimension measures 5, as an aligned one
// would.
AcDbRotatedDimension* CAcEntAdd::CreateRotateDimension(const AcGePoint3d& xLine1,
                                                       const AcGePoint3d& xLine2,
                                                       const AcGePoint3d& dimLine,
                                                       const ACHAR* text, AcDbObjectId layer,
                                                       AcDbObjectId style, const resbuf* xdata) {
  return CreateRotateDimension(CAcGeo3D::GetAngle(xLine1, xLine2, 1), xLine1, xLine2, dimLine, text,
                               layer, style, xdata);
}

// The angle is worked out here and the overload with a rotation does the rest, including the
// refusal of coinciding origins.
AcDbObjectId CAcEntAdd::AddRotateDimension(const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                           const AcGePoint3d& dimLine, const ACHAR* text,
                                           AcDbObjectId layer, AcDbObjectId style,
                                           const resbuf* xdata, AcDbDatabase* db) {
  return AddRotateDimension(CAcGeo3D::GetAngle(xLine1, xLine2, 1), xLine1, xLine2, dimLine, text,
                            layer, style, xdata, db);
}

// Measures the angle between two lines, each given by two points. Crossing lines form four
// sectors, and arcPoint, through which the dimension arc passes, selects the one that is measured.
// The points are not checked, so the caller must pass lines that have a length and are not
// parallel.
AcDb2LineAngularDimension* CAcEntAdd::CreateAngleDimension(
    const AcGePoint3d& line1Start, const AcGePoint3d& line1End, const AcGePoint3d& line2Start,
    const AcGePoint3d& line2End, const AcGePoint3d& arcPoint, std::string text, AcDbObjectId layer,
    AcDbObjectId style, const resbuf* xdata) {
  auto* d = new AcDb2LineAngularDimension(line1Start, line1End, line2Start, line2End, arcPoint,
                                          text.c_str(), style);
  d->setLayer(layer, true, false);
  d->setXData(xdata);
  return d;
}

AcDbObjectId CAcEntAdd::AddAngleDimension(const AcGePoint3d& line1Start,
                                          const AcGePoint3d& line1End,
                                          const AcGePoint3d& line2Start,
                                          const AcGePoint3d& line2End, const AcGePoint3d& arcPoint,
                                          std::string text, AcDbObjectId layer, AcDbObjectId style,
                                          const resbuf* xdata, AcDbDatabase* db) {
  // The text was taken by value, so this function's own copy can be moved on. The same holds for
  // the other Add functions that end in AddBuilt.
  return AddBuilt(CreateAngleDimension(line1Start, line1End, line2Start, line2End, arcPoint,
                                       std::move(text), layer, style, xdata),
                  db);
}

// Four points select this overload, five the one for two lines. Here the vertex is given outright
// as centre, and the two line points set the directions of the sides.
AcDb3PointAngularDimension* CAcEntAdd::CreateAngleDimension(
    const AcGePoint3d& centre, const AcGePoint3d& line1Point, const AcGePoint3d& line2Point,
    const AcGePoint3d& arcPoint, std::string text, AcDbObjectId layer, AcDbObjectId style,
    const resbuf* xdata) {
  auto* d =
      new AcDb3PointAngularDimension(centre, line1Point, line2Point, arcPoint, text.c_str(), style);
  d->setLayer(layer, true, false);
  d->setXData(xdata);
  return d;
}

AcDbObjectId CAcEntAdd::AddAngleDimension(const AcGePoint3d& centre, const AcGePoint3d& line1Point,
                                          const AcGePoint3d& line2Point,
                                          const AcGePoint3d& arcPoint, std::string text,
                                          AcDbObjectId layer, AcDbObjectId style,
                                          const resbuf* xdata, AcDbDatabase* db) {
  // Create returns an object in every case here, so a null id can come only from the append.
  return AddBuilt(CreateAngleDimension(centre, line1Point, line2Point, arcPoint, std::move(text),
                                       layer, style, xdata),
                  db);
}

// The chord point lies on the curve and the measured radius is its distance from centre. The
// leader length says how far the leader runs on from that point.
AcDbRadialDimension* CAcEntAdd::CreateRadialDimension(const AcGePoint3d& centre,
                                                      const AcGePoint3d& chordPoint,
                                                      double leaderLength, std::string text,
                                                      AcDbObjectId layer, AcDbObjectId style,
                                                      const resbuf* xdata) {
  auto* d = new AcDbRadialDimension(centre, chordPoint, leaderLength, text.c_str(), style);
  d->setLayer(layer, true, false);
  d->setXData(xdata);
  return d;
}

AcDbObjectId CAcEntAdd::AddRadialDimension(const AcGePoint3d& centre, const AcGePoint3d& chordPoint,
                                           double leaderLength, std::string text,
                                           AcDbObjectId layer, AcDbObjectId style,
                                           const resbuf* xdata, AcDbDatabase* db) {
  return AddBuilt(
      CreateRadialDimension(centre, chordPoint, leaderLength, std::move(text), layer, style, xdata),
      db);
}

// The host wants the two ends of a diameter, while callers have the centre and one point on the
// curve, so the opposite end is worked out here.
AcDbDiametricDimension* CAcEntAdd::CreateDiametricDimension(const AcGePoint3d& centre,
                                                            const AcGePoint3d& chordPoint,
                                                            double leaderLength, std::string text,
                                                            AcDbObjectId layer, AcDbObjectId style,
                                                            const resbuf* xdata) {
  AcGePoint3d far = centre;
  // Goes from the centre by the radius in the direction away from chordPoint. For centre (0,0) and
  // chordPoint (3,4) the length is 5 and the angle about 0.927 + pi, so far becomes (-3,-4).
  // Length and angle are taken in XY, and far keeps the centre's z.
  CAcGeo3D::MovePtTo(far, CAcGeo3D::GetLength(centre, chordPoint, 0),
                     CAcGeo3D::GetAngle(centre, chordPoint, 1) + kDimPi);
  auto* d = new AcDbDiametricDimension(chordPoint, far, leaderLength, text.c_str(), style);
  d->setLayer(layer, true, false);
  d->setXData(xdata);
  return d;
}

AcDbObjectId CAcEntAdd::AddDiametricDimension(const AcGePoint3d& centre,
                                              const AcGePoint3d& chordPoint, double leaderLength,
                                              std::string text, AcDbObjectId layer,
                                              AcDbObjectId style, const resbuf* xdata,
                                              AcDbDatabase* db) {
  // Takes the centre, not the opposite point; the conversion happens in the Create twin.
  return AddBuilt(CreateDiametricDimension(centre, chordPoint, leaderLength, std::move(text), layer,
                                           style, xdata),
                  db);
}
