#include <string>

#include "QuorCADStd/CAcDetail.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "detail/DetailParts.h"

using namespace cadstd_detail;

namespace {

struct ElevationPoints {
  double a = 0, side = 0;
  AcGePoint3d T, L, R, P;
};

ElevationPoints PointsOf(AcGePoint3d p1, AcGePoint3d p2, int side, double s) {
  ElevationPoints m;
  m.a = CAcGeo3D::GetAngle(p1, p2, 1);
  m.side = side ? m.a + kPi / 2 : m.a - kPi / 2;
  m.T = Moved(p2, 3 * s, m.a);
  m.L = Moved(Moved(p2, -3 * s, m.a), 3 * s, m.side);
  m.R = Moved(m.T, 3 * s, m.side);
  m.P = Moved(m.R, side ? 0.5 * s : 3.5 * s, m.side);
  return m;
}

// The text of both forms, in no database: measured unturned, then turned along the
// mark, and turned back to read upright (right-aligned 3s across) when it would read
// upside down. Its width goes to w.
AcDbText* ElevationText(AcDbDatabase* db, const ElevationPoints& m, const std::string& text,
                        double s, const CAcTextStyle& style, AcDbObjectId textLayer, double& w) {
  AcDbText* t = NewText(db, m.P, text, style.StyleId, style.Height, style.WidthFactor);
  w = TextWidth(t);
  t->setRotation(m.a);
  if (ReadsUpsideDown(m.a)) {
    t->setRotation(m.a - kPi);
    t->setHorizontalMode(AcDb::kTextRight);
    t->setAlignmentPoint(Moved(m.P, 3 * s, m.a + kPi / 2));
    t->adjustAlignment(db);
  }
  t->setLayer(textLayer, true, false);
  return t;
}

}  // namespace

AcArray<AcDbObjectId> CAcDetail::DrawElevation(AcDbDatabase* db, AcGePoint3d p1, AcGePoint3d p2,
                                               std::string text, int side, double s,
                                               CAcTextStyle style, AcDbObjectId lineLayer,
                                               AcDbObjectId textLayer, const resbuf* xdata) {
  AcArray<AcDbObjectId> ids;
  db = Target(db);
  const ElevationPoints m = PointsOf(p1, p2, side, s);
  ids.append(CAcEntAdd::AddLine(p1, m.T, lineLayer, xdata, db, 1.0));
  double w = 0;
  ids.append(AppendFinished(ElevationText(db, m, text, s, style, textLayer, w), xdata, db));
  const AcGePoint3d M = Moved(m.R, w + 1.5 * s, m.a);
  ids.append(CAcEntAdd::AddLine(p2, m.L, lineLayer, xdata, db, 1.0));
  ids.append(CAcEntAdd::AddLine(p2, m.R, lineLayer, xdata, db, 1.0));
  ids.append(CAcEntAdd::AddLine(m.L, M, lineLayer, xdata, db, 1.0));
  return ids;
}

AcArray<void*> CAcDetail::DrawElevation(AcGePoint3d p1, AcGePoint3d p2, std::string text, int side,
                                        double s, CAcTextStyle style, AcDbObjectId lineLayer,
                                        AcDbObjectId textLayer, const resbuf* xdata) {
  AcArray<void*> out;
  const ElevationPoints m = PointsOf(p1, p2, side, s);
  double w = 0;
  // The same text as the drawing form gives, so that a list appended later matches it.
  out.append(ElevationText(nullptr, m, text, s, style, textLayer, w));
  const AcGePoint3d M = Moved(m.R, w + 1.5 * s, m.a);
  out.append(CAcEntAdd::CreateLine(p1, m.T, lineLayer, xdata, 1.0));
  out.append(CAcEntAdd::CreateLine(p2, m.L, lineLayer, xdata, 1.0));
  out.append(CAcEntAdd::CreateLine(p2, m.R, lineLayer, xdata, 1.0));
  out.append(CAcEntAdd::CreateLine(m.L, M, lineLayer, xdata, 1.0));
  CAcEntOpr::RemoveNullPtr(out);
  return out;
}
