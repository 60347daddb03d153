// Drawing entities as an SVG document: plan x and y in drawing units, the drawing's y
// axis turned up by the one group that holds everything.
#include <cmath>
#include <cstdio>
#include <string>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbText.h"
#include "platform/Folders.h"

namespace {

constexpr double kSvgPi = 3.14159265358979323846;

std::string SvgNum(double v) { return CStringOpr::TrimZero(v, -1, 1); }

std::string SvgXml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters have no place in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        out += c;
    }
  }
  return out;
}

std::string SvgColour(AcDbEntity* e) {
  const int rgb = GetRGBByIndex(CAcEntOpr::GetColorIndex(e), 1);
  char buf[40];
  std::snprintf(buf, sizeof buf, "rgb(%d, %d, %d)", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return buf;
}

std::string SvgStroke(const std::string& colour, const std::string& width = "0.1") {
  return " style=\"fill: none; stroke:" + colour + "\" stroke-width=\"" + width + "\"";
}

std::string SvgFill(const std::string& colour) {
  return " style=\"fill: " + colour + "; stroke:none\" stroke-width=\"0.1\"";
}

std::string SvgPath(const std::string& d, const std::string& style) { return "<path d=\"" + d + "\"" + style + "/>\n"; }

// The SVG arc to q for a bulged segment of that chord: radius, large-arc and sweep flags
// (sweep 1 counter-clockwise in the drawing, before the group's flip).
std::string SvgBulgeArc(double chord, double bulge, double qx, double qy) {
  const double sweep = 4 * std::atan(std::abs(bulge));
  const double r = chord / (2 * std::sin(sweep / 2));
  return "A" + SvgNum(r) + " " + SvgNum(r) + " 0 " + (sweep > kSvgPi ? "1" : "0") + " " + (bulge > 0 ? "1" : "0") + " " + SvgNum(qx) +
         " " + SvgNum(qy) + " ";
}

// One closed or open run of vertices with bulges as path data.
std::string SvgVertexPath(const AcGePoint2dArray& v, const AcGeDoubleArray& b, bool closed) {
  const int n = v.length();
  if (n == 0) return "";
  std::string d = "M" + SvgNum(v[0].x) + " " + SvgNum(v[0].y) + " ";
  for (int i = 0; i < n; ++i) {
    if (i + 1 == n && !closed) break;
    const AcGePoint2d& p = v[i];
    const AcGePoint2d& q = v[(i + 1) % n];
    const double bulge = i < b.length() ? b[i] : 0;
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    if (std::abs(bulge) > 1e-12 && chord > 1e-12)
      d += SvgBulgeArc(chord, bulge, q.x, q.y);
    else
      d += "L" + SvgNum(q.x) + " " + SvgNum(q.y) + " ";
  }
  if (closed) d += "Z";
  return d;
}

// An arc command between two points of a curve; a full turn gets an end just short of
// the start, so the command has two distinct ends.
std::string SvgCurveArc(AcDbCurve* c, double rx, double ry, double rotationDeg, double sweep, bool ccw) {
  AcGePoint3d s, e;
  c->getStartPoint(s);
  c->getEndPoint(e);
  if (s.distanceTo(e) < 1e-5) {
    double p0 = 0, p1 = 0;
    c->getStartParam(p0);
    c->getEndParam(p1);
    c->getPointAtParam(p0 + (p1 - p0) * 0.9999, e);
  }
  return "M" + SvgNum(s.x) + " " + SvgNum(s.y) + " A" + SvgNum(rx) + " " + SvgNum(ry) + " " + SvgNum(rotationDeg) + " " +
         (sweep >= kSvgPi ? "1" : "0") + " " + (ccw ? "1" : "0") + " " + SvgNum(e.x) + " " + SvgNum(e.y);
}

double SvgSweep(double a0, double a1) {
  double s = a1 - a0;
  if (s < 0) s += 2 * kSvgPi;
  return s;
}

std::string SvgPolyline(AcDbPolyline* pl, const std::string& colour) {
  const int n = static_cast<int>(pl->numVerts());
  if (n == 0) return "";
  const bool closed = pl->isClosed();
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  bool even = true;
  double width = -1;
  double constant = 0;
  const bool hasConstant = pl->getConstantWidth(constant) == Acad::eOk;
  for (int i = 0; i < n; ++i) {
    AcGePoint2d p;
    pl->getPointAt(i, p);
    double bulge = 0, w0 = 0, w1 = 0;
    pl->getBulgeAt(i, bulge);
    pl->getWidthsAt(i, w0, w1);
    v.append(p);
    b.append(bulge);
    if (i + 1 == n && !closed) break;
    if (width < 0) width = w0;
    if (std::abs(w0 - width) > 1e-12 || std::abs(w1 - width) > 1e-12) even = false;
  }
  if (hasConstant) even = true, width = constant;
  // One width all along: a stroke of that width (a zero width a hairline, never nothing).
  if (even) return SvgPath(SvgVertexPath(v, b, closed), SvgStroke(colour, width > 0 ? SvgNum(width) : "0.1"));
  // Widths that change: each straight segment a band reaching half its width to each
  // side, each arc a stroke of its middle width.
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i + 1 == n && !closed) break;
    const AcGePoint2d p = v[i], q = v[(i + 1) % n];
    double w0 = 0, w1 = 0;
    pl->getWidthsAt(i, w0, w1);
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    if (chord < 1e-12) continue;
    if (std::abs(b[i]) > 1e-12) {
      out += SvgPath("M" + SvgNum(p.x) + " " + SvgNum(p.y) + " " + SvgBulgeArc(chord, b[i], q.x, q.y),
                  SvgStroke(colour, SvgNum(std::max((w0 + w1) / 2, 0.1))));
      continue;
    }
    const double nx = -(q.y - p.y) / chord, ny = (q.x - p.x) / chord;
    if (w0 <= 0 && w1 <= 0) {
      out += SvgPath("M" + SvgNum(p.x) + " " + SvgNum(p.y) + " L" + SvgNum(q.x) + " " + SvgNum(q.y), SvgStroke(colour));
      continue;
    }
    const double h0 = w0 / 2, h1 = w1 / 2;
    out += SvgPath("M" + SvgNum(p.x + nx * h0) + " " + SvgNum(p.y + ny * h0) + " L" + SvgNum(q.x + nx * h1) + " " + SvgNum(q.y + ny * h1) +
                    " L" + SvgNum(q.x - nx * h1) + " " + SvgNum(q.y - ny * h1) + " L" + SvgNum(p.x - nx * h0) + " " +
                    SvgNum(p.y - ny * h0) + " Z",
                SvgFill(colour));
  }
  return out;
}

std::string SvgHatch(AcDbHatch* h, const std::string& colour) {
  if (std::string(h->patternName()) != "SOLID") return "";
  // All loops in one path filled even-odd, so islands stay open.
  std::string d;
  for (int i = 0; i < h->numLoops(); ++i) {
    int type = 0;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    if (h->getLoopAt(i, type, v, b) != Acad::eOk || v.length() == 0) continue;
    d += SvgVertexPath(v, b, true) + " ";
  }
  if (d.empty()) return "";
  return "<path d=\"" + d + "\" fill-rule=\"evenodd\"" + SvgFill(colour) + "/>\n";
}

std::string SvgText(AcDbText* t, const std::string& colour) {
  const double r = t->rotation();
  const AcGePoint3d p = t->position();
  return "<g transform=\"matrix(" + SvgNum(t->widthFactor()) + ",0,0,1," + SvgNum(p.x) + "," + SvgNum(p.y) + ")\">" +
         "<text style=\"font-size:" + SvgNum(t->height() * 1.45) +
         "px;font-style:normal;font-weight:normal;text-align:justify;text-anchor:start;fill:" + colour +
         ";fill-opacity:1;stroke:none;font-family:Bitstream Vera Sans\" x=\"0\" y=\"0\" transform=\"matrix(" +
         SvgNum(std::cos(r)) + "," + SvgNum(std::sin(r)) + "," + SvgNum(std::sin(r)) + "," + SvgNum(-std::cos(r)) + ",0,0)\">" +
         SvgXml(t->textStringConst()) + "</text></g>\n";
}

std::string SvgElement(AcDbEntity* e) {
  const std::string colour = SvgColour(e);
  if (auto* l = AcDbLine::cast(e)) {
    return "<line x1=\"" + SvgNum(l->startPoint().x) + "\" y1=\"" + SvgNum(l->startPoint().y) + "\" x2=\"" + SvgNum(l->endPoint().x) +
           "\" y2=\"" + SvgNum(l->endPoint().y) + "\"" + SvgStroke(colour) + "/>\n";
  }
  if (auto* s = AcDbSpline::cast(e)) {
    // Sampled along the curve: the points lie on it whatever its degree or knots.
    double p0 = 0, p1 = 0;
    if (s->getStartParam(p0) != Acad::eOk || s->getEndParam(p1) != Acad::eOk) return "";
    std::string d;
    for (int i = 0; i <= 64; ++i) {
      AcGePoint3d p;
      if (s->getPointAtParam(i == 64 ? p1 : p0 + (p1 - p0) * i / 64, p) != Acad::eOk) continue;
      d += (d.empty() ? "M" : "L") + SvgNum(p.x) + " " + SvgNum(p.y) + " ";
    }
    return d.empty() ? "" : SvgPath(d, SvgStroke(colour));
  }
  if (auto* el = AcDbEllipse::cast(e)) {
    const AcGeVector3d major = el->majorAxis();
    const bool ccw = el->normal().z >= 0;
    // The major axis's own direction, seen from above.
    const double rot = std::atan2(major.y, major.x) * 180 / kSvgPi;
    return SvgPath(SvgCurveArc(el, major.length(), major.length() * el->radiusRatio(), rot,
                         SvgSweep(el->startParam(), el->endParam()), ccw),
                SvgStroke(colour));
  }
  if (auto* a = AcDbArc::cast(e)) {
    return SvgPath(SvgCurveArc(a, a->radius(), a->radius(), 0, SvgSweep(a->startAngle(), a->endAngle()), a->normal().z >= 0),
                SvgStroke(colour));
  }
  if (auto* c = AcDbCircle::cast(e)) return SvgPath(SvgCurveArc(c, c->radius(), c->radius(), 0, 2 * kSvgPi, true), SvgStroke(colour));
  if (auto* t = AcDbText::cast(e)) return SvgText(t, colour);
  if (auto* pl = AcDbPolyline::cast(e)) return SvgPolyline(pl, colour);
  if (auto* h = AcDbHatch::cast(e)) return SvgHatch(h, colour);
  return "";
}

}  // namespace

int CAcJImage::SaveSVGFile(AcArray<void*>& entities, std::string path) {
  if (path.empty()) return 0;
  AcDbExtents box;
  std::string body;
  for (int i = 0; i < entities.length(); ++i) {
    auto* object = static_cast<AcRxObject*>(entities[i]);
    auto* e = AcDbEntity::cast(object);
    if (!e) continue;
    AcDbExtents one;
    if (e->getGeomExtents(one) == Acad::eOk) box.addExt(one);
    body += SvgElement(e);
  }
  char view[200];
  if (box.isValid()) {
    const double dx = box.maxPoint().x - box.minPoint().x, dy = box.maxPoint().y - box.minPoint().y;
    double m = 0.05 * std::min(dx, dy);
    // A flat or single-point drawing still gets a visible margin.
    if (m <= 0) m = 0.05 * std::max(dx, dy);
    if (m <= 0) m = 1;
    std::snprintf(view, sizeof view, "%.3f %.3f %.3f %.3f", box.minPoint().x - m, -box.maxPoint().y - m, dx + 2 * m,
                  dy + 2 * m);
  } else {
    std::snprintf(view, sizeof view, "0 0 1 1");
  }
  const std::string doc = std::string("<?xml version=\"1.0\" ?>\n") +
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"" +
                          view + "\">\n<g transform=\"matrix(1 0 0 -1 0 0)\">\n" + body + "</g>\n</svg>\n";
  // Whatever stands at the path is replaced whole, never read.
  return plat::WriteFileAtomic(path, doc) ? 1 : 0;
}
