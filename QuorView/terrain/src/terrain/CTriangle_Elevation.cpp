// Terrain model: elevation look-up and the terrain text form.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JBoundingBox.h"
#include "TerrainFaceIndex.h"
#include "platform/NumText.h"

namespace quor::terrain {

bool FaceIndex::Cell(double x, double y, const int32_t*& begin, const int32_t*& end) const {
  if (gx <= 0 || !std::isfinite(x) || !std::isfinite(y)) return false;
  const double fx = (x - x0) * sx, fy = (y - y0) * sy;
  if (!(fx >= 0) || !(fy >= 0)) return false;
  int cx = fx >= gx ? gx : static_cast<int>(fx);
  int cy = fy >= gy ? gy : static_cast<int>(fy);
  // The grid's far edge belongs to its last cell; beyond it nothing is held.
  if (cx == gx) {
    if (fx > gx) return false;
    cx = gx - 1;
  }
  if (cy == gy) {
    if (fy > gy) return false;
    cy = gy - 1;
  }
  const size_t c = static_cast<size_t>(cy) * gx + cx;
  begin = faces.data() + start[c];
  end = faces.data() + start[c + 1];
  return true;
}

}  // namespace quor::terrain

namespace {

JRect FaceRect(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  JRect r;
  r.add(a.get2d());
  r.add(b.get2d());
  r.add(c.get2d());
  return r;
}

// A plan point this far outside a face, as a share of the length of the edge it lies
// beyond, still takes the face's plane when no face holds it: rounding of points
// computed on a border edge, never a detour around a corner.
constexpr double kEdgeShare = 1e-6;

// Where a plan point lies against a face. All sums are taken relative to the face's
// first corner, so survey coordinates keep their precision.
struct FaceHit {
  bool usable = false;  // the face has an area in plan
  bool inside = false;  // inside or on the face
  double share = 0;     // else: distance beyond its farthest edge / that edge's length
};

FaceHit Locate(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& p) {
  FaceHit hit;
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const double px = p.x - a.x, py = p.y - a.y;
  const double area = bx * cy - by * cx;
  if (!std::isfinite(area) || !std::isfinite(px) || !std::isfinite(py) ||
      !(std::fabs(area) > 1e-12 * (std::fabs(bx * cy) + std::fabs(by * cx))))
    return hit;
  hit.usable = true;
  const double sign = area > 0 ? 1.0 : -1.0;
  const double ox[3] = {0, bx, cx}, oy[3] = {0, by, cy};
  const double ex[3] = {bx, cx - bx, -cx}, ey[3] = {by, cy - by, -cy};
  double worst = 0;
  for (int k = 0; k < 3; ++k) {
    const double qx = px - ox[k], qy = py - oy[k];
    const double l = ex[k] * qy, r = ey[k] * qx;
    const double side = sign * (l - r);
    // Within the rounding of the product the point lies on the edge line: inside.
    if (side >= -4 * DBL_EPSILON * (std::fabs(l) + std::fabs(r))) continue;
    worst = std::max(worst, -side / (ex[k] * ex[k] + ey[k] * ey[k]));
  }
  hit.inside = worst == 0;
  hit.share = worst;
  return hit;
}

// The leading integer of a text ("12abc" 12, "x" 0).

bool IsNumberText(const std::string& s) {
  const char* b = s.c_str();
  char* e = nullptr;
  const double v = plat::CStrtod(b, &e);
  if (e == b) return false;
  while (*e && std::isspace(static_cast<unsigned char>(*e))) ++e;
  return *e == 0 && std::isfinite(v);
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    if (at == std::string::npos) {
      out.push_back(text.substr(from));
      return out;
    }
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

}  // namespace

void CTriangle::InvalidateFaceIndex() { m_pFaceIndex.reset(); }

const quor::terrain::FaceIndex& CTriangle::FaceIdx() {
  const int last = std::min(m_nFaceLast, m_aFace.GetSize() - 1);
  const int real = RealPointCount();
  auto& ix = m_pFaceIndex;
  if (ix && ix->faceLast == m_nFaceLast && ix->faceSize == m_aFace.GetSize() &&
      ix->pointSize == m_aPoint.GetSize() && ix->realPoints == real &&
      ix->faceData == m_aFace.Vector().data() && ix->pointData == m_aPoint.Vector().data())
    return *ix;
  ix = std::make_unique<quor::terrain::FaceIndex>();
  ix->faceLast = m_nFaceLast;
  ix->faceSize = m_aFace.GetSize();
  ix->pointSize = m_aPoint.GetSize();
  ix->realPoints = real;
  ix->faceData = m_aFace.Vector().data();
  ix->pointData = m_aPoint.Vector().data();
  if (last < 1) return *ix;
  ix->rect.assign(4 * (static_cast<size_t>(last) + 1), 0.0);
  std::vector<int32_t> valid;
  valid.reserve(static_cast<size_t>(last));
  double l = 0, t = 0, r = 0, b = 0;
  for (int f = 1; f <= last; ++f) {
    PrefetchCorners(f + kAhead, last, real);
    const TagTriangle& rec = m_aFace[f];
    // Records that use no real point (the frame, left-overs, damage) hold no ground.
    if (rec.p1 < 1 || rec.p2 < 1 || rec.p3 < 1 || rec.p1 > real || rec.p2 > real || rec.p3 > real)
      continue;
    const JRect fr = FaceRect(m_aPoint[rec.p1 - 1], m_aPoint[rec.p2 - 1], m_aPoint[rec.p3 - 1]);
    if (!std::isfinite(fr.left) || !std::isfinite(fr.right) || !std::isfinite(fr.top) ||
        !std::isfinite(fr.bottom))
      continue;
    double* q = &ix->rect[4 * static_cast<size_t>(f)];
    q[0] = fr.left, q[1] = fr.top, q[2] = fr.right, q[3] = fr.bottom;
    if (valid.empty()) {
      l = fr.left, t = fr.top, r = fr.right, b = fr.bottom;
    } else {
      l = std::min(l, fr.left), r = std::max(r, fr.right);
      b = std::min(b, fr.bottom), t = std::max(t, fr.top);
    }
    valid.push_back(f);
  }
  if (valid.empty()) return *ix;
  const double w = std::max(r - l, 1e-9), h = std::max(t - b, 1e-9);
  const double cells = std::max(1.0, static_cast<double>(valid.size()));
  ix->gx = std::clamp(static_cast<int>(std::sqrt(cells * w / h)), 1, 4096);
  ix->gy = std::clamp(static_cast<int>(cells / ix->gx), 1, 4096);
  ix->x0 = l;
  ix->y0 = b;
  ix->sx = ix->gx / w;
  ix->sy = ix->gy / h;
  auto cellRange = [&](const double* q, int& cx0, int& cx1, int& cy0, int& cy1) {
    auto clampc = [](double v, int n) {
      if (!(v >= 0)) return 0;
      return v >= n ? n - 1 : static_cast<int>(v);
    };
    cx0 = clampc((q[0] - ix->x0) * ix->sx, ix->gx);
    cx1 = clampc((q[2] - ix->x0) * ix->sx, ix->gx);
    cy0 = clampc((q[3] - ix->y0) * ix->sy, ix->gy);
    cy1 = clampc((q[1] - ix->y0) * ix->sy, ix->gy);
  };
  const size_t ncell = static_cast<size_t>(ix->gx) * ix->gy;
  ix->start.assign(ncell + 1, 0);
  for (int f : valid) {
    int cx0, cx1, cy0, cy1;
    cellRange(&ix->rect[4 * static_cast<size_t>(f)], cx0, cx1, cy0, cy1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) ++ix->start[static_cast<size_t>(cy) * ix->gx + cx + 1];
  }
  for (size_t c = 0; c < ncell; ++c) ix->start[c + 1] += ix->start[c];
  ix->faces.assign(static_cast<size_t>(ix->start[ncell]), 0);
  std::vector<int32_t> fill(ix->start.begin(), ix->start.end() - 1);
  for (int f : valid) {
    int cx0, cx1, cy0, cy1;
    cellRange(&ix->rect[4 * static_cast<size_t>(f)], cx0, cx1, cy0, cy1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx)
        ix->faces[static_cast<size_t>(fill[static_cast<size_t>(cy) * ix->gx + cx]++)] = f;
  }
  return *ix;
}

bool CTriangle::PlaneZAt(double& z, JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d p) {
  const double nx = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
  const double ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
  const double nz = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::fabs(nz) < 1e-10) return false;
  // Offsets from a, not products of whole coordinates: at survey coordinates those
  // would cancel away the millimetres.
  const double v = a.z + (nx * (a.x - p.x) + ny * (a.y - p.y)) / nz;
  // An invalid elevation (a corner without a height) is no answer.
  if (!std::isfinite(v)) return false;
  z = v;
  return true;
}

int CTriangle::CalculateZ(double& z, JPoint3d p) {
  // Only the plan position counts: a point's own height must not move it off a face.
  p.z = 0;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
  const quor::terrain::FaceIndex& ix = FaceIdx();
  if (ix.gx <= 0) return 0;
  // A point just outside the grid (rounding on the outline) reads the border cell.
  const double w = ix.gx / ix.sx, h = ix.gy / ix.sy;
  const double qx = std::clamp(p.x, ix.x0, std::nextafter(ix.x0 + w, ix.x0));
  const double qy = std::clamp(p.y, ix.y0, std::nextafter(ix.y0 + h, ix.y0));
  if (std::fabs(qx - p.x) > kEdgeShare * w || std::fabs(qy - p.y) > kEdgeShare * h) return 0;
  const int32_t* it = nullptr;
  const int32_t* end = nullptr;
  if (!ix.Cell(qx, qy, it, end)) return 0;
  // The face that holds the point answers; only when none does, the nearest face within
  // the edge tolerance.
  bool near = false;
  double nearShare = kEdgeShare, nearZ = 0;
  for (; it != end; ++it) {
    const int f = *it;
    const double* q = &ix.rect[4 * static_cast<size_t>(f)];
    const double mx = kEdgeShare * (q[2] - q[0]), my = kEdgeShare * (q[1] - q[3]);
    if (p.x < q[0] - mx || p.x > q[2] + mx || p.y < q[3] - my || p.y > q[1] + my) continue;
    const TagTriangle& rec = m_aFace[f];
    const JPoint3d& a = m_aPoint[rec.p1 - 1];
    const JPoint3d& b = m_aPoint[rec.p2 - 1];
    const JPoint3d& c = m_aPoint[rec.p3 - 1];
    const FaceHit hit = Locate(a, b, c, p);
    if (!hit.usable) continue;
    if (hit.inside) {
      if (PlaneZAt(z, a, b, c, p)) return 1;
      continue;
    }
    double zf = 0;
    if (hit.share <= nearShare && PlaneZAt(zf, a, b, c, p))
      near = true, nearShare = hit.share, nearZ = zf;
  }
  if (!near) return 0;
  z = nearZ;
  return 1;
}

int CTriangle::CalculateZ(JFace3dArray& faces, double& z, JPoint3d p) {
  p.z = 0;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
  bool near = false;
  double nearShare = kEdgeShare, nearZ = 0;
  for (int i = 0; i < faces.GetSize(); ++i) {
    JFace3d& face = faces[i];
    JRect r = face.GetBox().GetRect();
    const double mx = kEdgeShare * r.Width(), my = kEdgeShare * r.Height();
    if (p.x < std::min(r.left, r.right) - mx || p.x > std::max(r.left, r.right) + mx ||
        p.y < std::min(r.top, r.bottom) - my || p.y > std::max(r.top, r.bottom) + my)
      continue;
    const JPoint3dArray pts = face.m_aVertex.GetPoint(0);
    if (pts.GetSize() <= 2) continue;
    // A face of more corners is taken as the fan of triangles from its first corner.
    FaceHit hit;
    for (int k = 1; k + 1 < pts.GetSize() && !hit.inside; ++k) {
      const FaceHit part = Locate(pts[0], pts[k], pts[k + 1], p);
      if (!part.usable) continue;
      if (!hit.usable || part.inside || part.share < hit.share) hit = part;
    }
    if (!hit.usable) continue;
    if (hit.inside) {
      if (PlaneZAt(z, pts[0], pts[1], pts[2], p)) return 1;
      continue;
    }
    double zf = 0;
    if (hit.share <= nearShare && PlaneZAt(zf, pts[0], pts[1], pts[2], p))
      near = true, nearShare = hit.share, nearZ = zf;
  }
  if (!near) return 0;
  z = nearZ;
  return 1;
}

std::string CTriangle::Save(int flag) {
  if (flag == 1) return m_elevPoint.Save();
  // Only the terrain's own points: the frame of a triangulation is left out and the
  // point numbers after it close up.
  const int size = m_aPoint.GetSize();
  const bool frame = m_nFrameAt >= 0 && m_nFrameAt + 3 <= size;
  auto renumber = [&](int v) {
    if (v < 1 || v > size) return 0;
    if (!frame || v <= m_nFrameAt) return v;
    if (v <= m_nFrameAt + 3) return 0;
    return v - 3;
  };
  JPoint3dArray pts;
  pts.Vector().reserve(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i)
    if (!frame || i < m_nFrameAt || i >= m_nFrameAt + 3) pts.Vector().push_back(m_aPoint[i]);
  std::string text = pts.GetDataToString("\n", std::string());
  text += "\nf\n0,0,0";
  const int last = std::min(m_nFaceLast, m_aFace.GetSize() - 1);
  for (int f = 1; f <= last; ++f) {
    const TagTriangle& t = m_aFace[f];
    const int a = renumber(t.p1), b = renumber(t.p2), c = renumber(t.p3);
    if (a == 0 || b == 0 || c == 0) continue;
    text += plat::CFormat("\n%d,%d,%d", a, b, c);
  }
  return text;
}

int CTriangle::Load(const std::string& textIn, int flag) {
  if (flag == 1) {
    m_elevPoint.Load(textIn);
    return 1;
  }
  m_sLastError.clear();
  // Texts written on Windows end their lines with CR-LF.
  std::string text;
  text.reserve(textIn.size());
  for (size_t i = 0; i < textIn.size(); ++i)
    if (!(textIn[i] == '\r' && i + 1 < textIn.size() && textIn[i + 1] == '\n')) text += textIn[i];
  std::string pointPart = text, facePart;
  const size_t sep = text.find("\nf\n");
  if (sep != std::string::npos) {
    pointPart = text.substr(0, sep);
    facePart = text.substr(sep + 3);
  } else if (text.size() >= 2 && text.compare(0, 2, "f\n") == 0) {
    // A model without points writes its separator at the very start.
    pointPart.clear();
    facePart = text.substr(2);
  }
  int badPoints = 0, badFaces = 0, firstBad = 0;
  std::vector<std::string> lines;
  if (!pointPart.empty()) lines = Split(pointPart, '\n');
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  m_aPoint.Reset();
  m_aPoint.Vector().reserve(lines.size());
  std::vector<char> usable(lines.size(), 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    JPoint3d p;
    p.SetDataByString(lines[i], ",");
    const std::vector<std::string> parts = Split(lines[i], ',');
    bool ok = parts.size() >= 2 && parts.size() <= 3;
    for (size_t k = 0; ok && k < parts.size(); ++k) ok = IsNumberText(parts[k]);
    if (!ok || !std::isfinite(p.x) || !std::isfinite(p.y)) {
      if (!badPoints) firstBad = static_cast<int>(i) + 1;
      ++badPoints;
      usable[i] = 0;
    }
    m_aPoint.Vector().push_back(std::move(p));
  }
  m_aPoint.SetTreeIs3D(0);
  const int npts = m_aPoint.GetSize();
  m_aFace.RemoveAll();
  m_aFace.Vector().emplace_back();
  bool first = true;
  for (const std::string& line : facePart.empty() ? std::vector<std::string>() : Split(facePart, '\n')) {
    if (line.empty()) continue;
    const std::vector<std::string> parts = Split(line, ',');
    if (parts.size() != 3) {
      ++badFaces;
      continue;
    }
    const TagTriangle t(plat::CLeadingInt(parts[0]), plat::CLeadingInt(parts[1]), plat::CLeadingInt(parts[2]));
    if (first) {
      // The first record is the placeholder of slot 0, as Save writes it.
      first = false;
      if (t.p1 == 0 && t.p2 == 0 && t.p3 == 0) continue;
    }
    auto inRange = [&](int v) { return v >= 1 && v <= npts && usable[static_cast<size_t>(v - 1)]; };
    if (!inRange(t.p1) || !inRange(t.p2) || !inRange(t.p3)) {
      ++badFaces;
      continue;
    }
    m_aFace.Vector().push_back(t);
  }
  m_nPoint = npts;
  m_nFrameAt = -1;
  m_nFaceLast = m_aFace.GetSize() - 1;
  m_aVertex.Reset();
  addTopology();
  // An unreadable line keeps its place so that face numbers still count right, but it
  // is no elevation point: read as 0 it would put ground at the origin.
  m_elevPoint.Reset();
  JPoint3dArray readable;
  readable.Vector().reserve(static_cast<size_t>(npts));
  for (int i = 0; i < npts; ++i)
    if (usable[static_cast<size_t>(i)]) readable.Vector().push_back(m_aPoint[i]);
  m_elevPoint.AddElevation(readable);
  InvalidateFaceIndex();
  if (badPoints || badFaces) {
    m_sLastError = plat::CFormat("地形文本有误：%d个点、%d个三角面无法读取", badPoints, badFaces);
    if (firstBad) m_sLastError += plat::CFormat("（第%d行起）", firstBad);
    return 0;
  }
  return 1;
}
