#include <algorithm>
#include <string>
#include <vector>

#include "QuorCADStd/CAcDetail.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbLine.h"
#include "detail/DetailParts.h"

using namespace cadstd_detail;

namespace {

AcGePoint3d Off(const AcGePoint3d& p, double dx, double dy) {
  return AcGePoint3d(p.x + dx, p.y + dy, p.z);
}

AcDbObjectId AddLeaderLine(AcGePoint3d a, AcGePoint3d b, AcDbObjectId layer, const resbuf* xdata,
                           AcDbDatabase* db) {
  auto* line = new AcDbLine(a, b);
  line->setLayer(layer, true, false);
  return AppendFinished(line, xdata, db);
}

// The width a text of the style would take in the drawing, measured without adding it.
double WidthOf(const std::string& text, const CAcTextStyle& style, AcDbDatabase* db) {
  AcDbText* t =
      NewText(db, AcGePoint3d::kOrigin, text, style.StyleId, style.Height, style.WidthFactor);
  const double w = TextWidth(t);
  delete t;
  return w;
}

}  // namespace

AcArray<AcDbObjectId> CAcDetail::DrawLeader(AcArray<AcGePoint3d> points,
                                            const std::vector<std::string>* upper,
                                            const std::vector<std::string>* lower,
                                            CAcTextStyle style, AcDbObjectId textLayer,
                                            AcDbObjectId lineLayer, const resbuf* xdata,
                                            AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  if (points.length() < 3) return ids;
  db = Target(db);
  const AcGePoint3d A = points[0], B = points[1], C = points[2];
  ids.append(AddLeaderLine(A, B, lineLayer, xdata, db));
  ids.append(AddLeaderLine(B, C, lineLayer, xdata, db));

  const double h = style.Height;
  double ang = CAcGeo3D::GetAngle(B, C, 1);
  AcGePoint3d S = B;
  if (ReadsUpsideDown(ang)) {
    // Read from the shelf's far end instead.
    ang -= kPi;
    S = C;
  }
  S = Moved(S, 0.5 * h, ang);
  auto add = [&](const std::string& text, const AcGePoint3d& at) {
    AcDbText* t = NewText(db, at, text, style.StyleId, h, style.WidthFactor);
    t->setRotation(ang);
    t->setLayer(textLayer, true, false);
    ids.append(AppendFinished(t, xdata, db));
  };
  if (upper)
    for (std::size_t i = 0; i < upper->size(); ++i)
      if (!(*upper)[i].empty())
        add((*upper)[i], Off(S, 0, 4 * h / 3 * static_cast<double>(i) + h / 3));
  if (lower)
    for (std::size_t i = 0; i < lower->size(); ++i)
      if (!(*lower)[i].empty())
        add((*lower)[i], Off(S, 0, -4 * h / 3 * static_cast<double>(i + 1)));
  return ids;
}

AcArray<AcDbObjectId> CAcDetail::DrawLeader(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                            const std::vector<std::string>* upper,
                                            const std::vector<std::string>* lower,
                                            CAcTextStyle style, AcDbObjectId textLayer,
                                            AcDbObjectId lineLayer, const resbuf* xdata,
                                            AcDbDatabase* db) {
  AcArray<AcGePoint3d> points;
  points.append(p1);
  points.append(p2);
  points.append(p3);
  return DrawLeader(points, upper, lower, style, textLayer, lineLayer, xdata, db);
}

AcArray<AcDbObjectId> CAcDetail::DrawLeader(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                            std::string upper, std::string lower,
                                            CAcTextStyle style, AcDbObjectId textLayer,
                                            AcDbObjectId lineLayer, const resbuf* xdata,
                                            AcDbDatabase* db) {
  const std::vector<std::string> up{upper}, down{lower};
  return DrawLeader(p1, p2, p3, &up, &down, style, textLayer, lineLayer, xdata, db);
}

AcArray<AcDbObjectId> CAcDetail::DrawLeader(AcGePoint3d p1, AcGePoint3d p2, double shelfAngle,
                                            std::string upper, std::string lower,
                                            CAcTextStyle style, AcDbObjectId textLayer,
                                            AcDbObjectId lineLayer, const resbuf* xdata,
                                            AcDbDatabase* db) {
  const double shelf =
      std::max(WidthOf(upper, style, Target(db)), WidthOf(lower, style, Target(db))) + style.Height;
  return DrawLeader(p1, p2, Moved(p2, shelf, shelfAngle), upper, lower, style, textLayer, lineLayer,
                    xdata, db);
}

AcArray<AcDbObjectId> CAcDetail::DrawGraphicsName(AcGePoint3d O, double, std::string title,
                                                  std::string sideText, std::string lowerText,
                                                  int secondLine, AcDbObjectId thickLayer,
                                                  AcDbObjectId thinLayer, AcDbObjectId textLayer,
                                                  AcDbObjectId textStyle, double k,
                                                  AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  db = Target(db);
  constexpr double kWidthFactor = 0.7;
  auto text = [&](const std::string& s, AcGePoint3d at, double height) {
    AcDbText* t = NewText(db, at, s, textStyle, height, kWidthFactor);
    t->setLayer(textLayer, true, false);
    return t;
  };
  auto place = [](AcDbText* t, AcGePoint3d at) {
    t->setPosition(at);
    t->setAlignmentPoint(at);
  };
  double W = 4 * k;
  if (!title.empty()) {
    AcDbText* t = text(title, Off(O, 0, 2 * k), 10 * k);
    const double w1 = TextWidth(t);
    W = w1 + 4 * k;
    place(t, Off(O, -w1 / 2, 2 * k));
    ids.append(AppendFinished(t, nullptr, db));
  }
  if (!sideText.empty())
    ids.append(AppendFinished(text(sideText, Off(O, W / 2 + 5 * k, k), 6 * k), nullptr, db));
  if (!lowerText.empty()) {
    AcDbText* t = text(lowerText, O, 4 * k);
    place(t, Off(O, -TextWidth(t) / 2, -6 * k));
    ids.append(AppendFinished(t, nullptr, db));
  }
  const AcGePoint3d flat(O.x, O.y, 0);
  ids.append(AppendFinished(
      Stroke({Off(flat, W / 2, 0), Off(flat, -W / 2, 0)}, 0.5 * k, thickLayer), nullptr, db));
  if (secondLine)
    ids.append(AppendFinished(Stroke({Off(flat, W / 2, -k), Off(flat, -W / 2, -k)}, -1, thinLayer),
                              nullptr, db));
  return ids;
}

AcArray<AcDbObjectId> CAcDetail::AddGraphName(std::string text, std::string, double d,
                                              AcArray<AcDbObjectId>& entities, int horizontalPlace,
                                              int verticalPlace, CAcTextStyle style,
                                              AcDbObjectId layer, AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  const AcDbExtents ext = CAcEntOpr::GetGeomExtents(entities);
  // Entities without a box give no place to put the name.
  if (!ext.isValid()) return ids;
  db = Target(db);
  std::vector<std::string> lines;
  CStringOpr::SpliteStrToAry(text, "\r\n", lines);
  const AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
  AcGePoint3d P((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0);
  if (horizontalPlace == 0)
    P.x = lo.x + d;
  else if (horizontalPlace == 2)
    P.x = hi.x - d;
  if (verticalPlace == 0)
    P.y = hi.y + 5 * d;
  else if (verticalPlace == 2)
    P.y = lo.y - 10 * d;

  const double h = style.Height;
  AcGePoint3d Q = Off(P, 0, -0.5 * h);
  for (const std::string& line : lines) {
    ids.append(CAcEntAdd::AddText(Q, line, 0, style, AcDb::kTextMid, AcDb::kTextVertMid, layer,
                                  nullptr, db));
    Q.y -= h + d;
  }
  Q.y += 0.5 * h;
  const AcDbExtents box = CAcEntOpr::GetGeomExtents(ids);
  if (!box.isValid()) return ids;
  AcDbPolyline* pl = Stroke({AcGePoint3d(box.minPoint().x - 2 * d, Q.y + 0.3 * d, 0),
                             AcGePoint3d(box.maxPoint().x + 2 * d, Q.y + 0.3 * d, 0)},
                            -1, layer);
  pl->setConstantWidth(0.6 * d);
  ids.append(AppendFinished(pl, nullptr, db));
  return ids;
}
