// Terrain model: elevation look-up and the terrain text form.
#include <algorithm>
#include <cctype>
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

// Answers ground height at a plan position from a triangulated terrain, and writes and reads that
// terrain as text. For look-ups, FaceIdx sorts the usable faces into a plan grid, Cell picks the
// candidates for a position, and CalculateZ tests them and has PlaneZAt solve the height. The grid
// is cached in m_pFaceIndex and rebuilt when its recorded sizes or buffers no longer match. Faces
// and the point numbers in them count from 1, with slot 0 of the face array as a placeholder. Save
// and Load share the text form, so a change to one needs the other changed too.
bool FaceIndex::Cell(double x, double y, const int32_t*& begin, const int32_t*& end) const {
  if (gx <= 0 || !std::isfinite(x) || !std::isfinite(y)) return false;
  const double fx = (x - x0) * sx, fy = (y - y0) * sy;
  if (!(fx >= 0) || !(fy >= 0)) return false;
  // The limit is applied before the cast, since converting a double too large for int is
  // undefined. With gx = 4, fx = 4.0 gives 4 and is moved into cell 3 below, while 4.2 is refused.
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
  // The faces of cell c lie between start[c] and start[c + 1]; equal values mean an empty cell.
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

// The leading integer of a text ("12abc" 12, "x" 0).
int LeadingInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  // The value is held in 64 bits and pinned just above the int range, so further digits cannot
  // overflow it: "99999999999" ends as 2147483647. Text without digits gives 0, which is not a
  // valid point number.
  long long v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > 2147483647LL) v = 2147483648LL;  // saturate; such a number is out of range anyway
  }
  if (neg) v = -v;
  return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL));
}

// Unlike LeadingInt, this accepts the text only as a whole: "12abc" fails, while spaces after the
// number are allowed.
bool IsNumberText(const std::string& s) {
  const char* b = s.c_str();
  char* e = nullptr;
  const double v = plat::CStrtod(b, &e);
  if (e == b) return false;
  while (*e && std::isspace(static_cast<unsigned char>(*e))) ++e;
  return *e == 0 && std::isfinite(v);
}

// Empty pieces are kept, so the result has one piece more than there are separators: "a,,b" gives
// three and an empty text gives one.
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

// FaceIdx notices changed sizes and moved buffers, but not a coordinate or corner number
// overwritten in place. Call this after such an edit, or look-ups go on using the old rectangles
// and cells.
void CTriangle::InvalidateFaceIndex() { m_pFaceIndex.reset(); }

// Returns the cached grid, or builds it in three steps: rectangles and overall extent, grid size,
// then the face lists by counting. The reference is good until the next rebuild or
// InvalidateFaceIndex.
const quor::terrain::FaceIndex& CTriangle::FaceIdx() {
  const int last = std::min(m_nFaceLast, m_aFace.GetSize() - 1);
  const int real = RealPointCount();
  auto& ix = m_pFaceIndex;
  if (ix && ix->faceLast == m_nFaceLast && ix->faceSize == m_aFace.GetSize() &&
      ix->pointSize == m_aPoint.GetSize() && ix->realPoints == real &&
      ix->faceData == m_aFace.Vector().data() && ix->pointData == m_aPoint.Vector().data())
    return *ix;
  ix = std::make_unique<quor::terrain::FaceIndex>();
  // The key is stored before the early returns below, so a terrain without usable faces is cached
  // as an empty index too, and Cell refuses it because gx is not positive.
  ix->faceLast = m_nFaceLast;
  ix->faceSize = m_aFace.GetSize();
  ix->pointSize = m_aPoint.GetSize();
  ix->realPoints = real;
  ix->faceData = m_aFace.Vector().data();
  ix->pointData = m_aPoint.Vector().data();
  if (last < 1) return *ix;
  // Four numbers per face, addressed by the face number itself: left, top, right, bottom. Skipped
  // faces keep zeros here but are never listed in a cell.
  ix->rect.assign(4 * (static_cast<size_t>(last) + 1), 0.0);
  std::vector<int32_t> valid;
  valid.reserve(static_cast<size_t>(last));
  double l = 0, t = 0, r = 0, b = 0;
  for (int f = 1; f <= last; ++f) {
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
  // The lower limit keeps the divisions below defined when the faces have no width or height in
  // plan.
  const double w = std::max(r - l, 1e-9), h = std::max(t - b, 1e-9);
  const double cells = std::max(1.0, static_cast<double>(valid.size()));
  // Aims at about one cell per face, shaped like the terrain. For 200 faces over 200 by 100, gx is
  // sqrt(200 * 2) = 20 and gy is 200 / 20 = 10.
  ix->gx = std::clamp(static_cast<int>(std::sqrt(cells * w / h)), 1, 4096);
  ix->gy = std::clamp(static_cast<int>(cells / ix->gx), 1, 4096);
  ix->x0 = l;
  ix->y0 = b;
  ix->sx = ix->gx / w;
  ix->sy = ix->gy / h;
  // Gives the block of cells a rectangle touches. The scaling must stay the same as in Cell, far
  // edge in the last cell included, or a look-up would search a cell where the face was not
  // entered. Top is the larger y, so it sets cy1.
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
    // Counts go one slot further on, so that the running sum turns them into start offsets: counts
    // 2, 0, 3 become 0, 2, 2, 5.
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) ++ix->start[static_cast<size_t>(cy) * ix->gx + cx + 1];
  }
  for (size_t c = 0; c < ncell; ++c) ix->start[c + 1] += ix->start[c];
  ix->faces.assign(static_cast<size_t>(ix->start[ncell]), 0);
  // Holds the next free slot of each cell. Faces are entered in rising number, so within a cell
  // the lowest-numbered face is tried first.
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

// Takes the normal (b - a) x (c - a) and solves the plane equation for z at p. For (0,0,0),
// (10,0,10), (0,10,0) the normal is (-100, 0, 100), and at x = 3, y = 2 the height is 3. On
// failure z is left as it was.
bool CTriangle::PlaneZAt(double& z, JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d p) {
  const double nx = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
  const double ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
  const double nz = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // nz is twice the plan area; near zero the face is upright or has collapsed, and no single
  // height exists.
  if (std::fabs(nz) < 1e-10) return false;
  const double v = (nx * a.x + ny * a.y + nz * a.z - nx * p.x - ny * p.y) / nz;
  // An invalid elevation (a corner without a height) is no answer.
  if (!std::isfinite(v)) return false;
  z = v;
  return true;
}

int CTriangle::CalculateZ(double& z, JPoint3d p) {
  // Only the plan position counts: a point's own height must not move it off a face.
  p.z = 0;
  const quor::terrain::FaceIndex& ix = FaceIdx();
  const int32_t* it = nullptr;
  const int32_t* end = nullptr;
  if (!ix.Cell(p.x, p.y, it, end)) return 0;
  for (; it != end; ++it) {
    const int f = *it;
    const double* q = &ix.rect[4 * static_cast<size_t>(f)];
    const JRect rect(q[0], q[1], q[2], q[3]);
    // The rectangle test is a cheap filter ahead of the region test, as a cell also lists faces
    // that merely reach into it.
    if (!rect.PtInRect(p)) continue;
    const TagTriangle& rec = m_aFace[f];
    const JPoint3d& a = m_aPoint[rec.p1 - 1];
    const JPoint3d& b = m_aPoint[rec.p2 - 1];
    const JPoint3d& c = m_aPoint[rec.p3 - 1];
    const JPoint3dArray flat(a.get2d(), b.get2d(), c.get2d());
    if (CGeometry3D::PtInRegion(flat, p, 0.1) <= 0) continue;
    // A face that cannot give a height does not end the search; the next candidate may cover the
    // same spot.
    if (PlaneZAt(z, a, b, c, p)) return 1;
  }
  return 0;
}

// Searches the given faces in order without the grid, so the cost grows with their number. The
// height comes from the plane of the first three corners, which suits a larger face only if it is
// flat.
int CTriangle::CalculateZ(JFace3dArray& faces, double& z, JPoint3d p) {
  p.z = 0;
  for (int i = 0; i < faces.GetSize(); ++i) {
    JFace3d& face = faces[i];
    if (!face.GetBox().GetRect().PtInRect(p)) continue;
    const JPoint3dArray pts = face.m_aVertex.GetPoint(0);
    if (pts.GetSize() <= 2) continue;
    if (CGeometry3D::PtInRegion(pts.get2d(), p, 0.1) <= 0) continue;
    if (PlaneZAt(z, pts[0], pts[1], pts[2], p)) return 1;
  }
  return 0;
}

std::string CTriangle::Save(int flag) {
  if (flag == 1) return m_elevPoint.Save();
  // Only the terrain's own points: the frame of a triangulation is left out and the
  // point numbers after it close up.
  const int size = m_aPoint.GetSize();
  const bool frame = m_nFrameAt >= 0 && m_nFrameAt + 3 <= size;
  // Maps an old point number to its number in the text, or to 0 if it is not written. With
  // m_nFrameAt = 4, numbers 1 to 4 stay, 5 to 7 are the frame and give 0, and 8 becomes 5.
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
    // Faces touching the frame are left out, so face numbers may close up as well and need not
    // survive a save and load.
    if (a == 0 || b == 0 || c == 0) continue;
    text += plat::CFormat("\n%d,%d,%d", a, b, c);
  }
  return text;
}

// Replaces the terrain with what can be read from the text. A return of 0 does not mean nothing
// changed: the good points and faces are loaded, and m_sLastError tells how many lines were not.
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
  // Without a separator the whole text is taken as points and the terrain gets no faces.
  const size_t sep = text.find("\nf\n");
  if (sep != std::string::npos) {
    pointPart = text.substr(0, sep);
    facePart = text.substr(sep + 3);
  } else if (text.size() >= 2 && text.compare(0, 2, "f\n") == 0) {
    // A model without points writes its separator at the very start.
    pointPart.clear();
    facePart = text.substr(2);
  }
  int badPoints = 0, badFaces = 0;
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
      ++badPoints;
      // An unreadable point still takes its slot, otherwise the numbers in the face lines would
      // shift. It is only marked, and faces that use it are rejected below.
      usable[i] = 0;
    }
    m_aPoint.Vector().push_back(std::move(p));
  }
  m_aPoint.SetTreeIs3D(0);
  const int npts = m_aPoint.GetSize();
  m_aFace.RemoveAll();
  // Slot 0 is filled by hand so that the first real face gets number 1.
  m_aFace.Vector().emplace_back();
  bool first = true;
  for (const std::string& line : facePart.empty() ? std::vector<std::string>() : Split(facePart, '\n')) {
    if (line.empty()) continue;
    const std::vector<std::string> parts = Split(line, ',');
    if (parts.size() != 3) {
      ++badFaces;
      continue;
    }
    const TagTriangle t(LeadingInt(parts[0]), LeadingInt(parts[1]), LeadingInt(parts[2]));
    if (first) {
      // The first record is the placeholder of slot 0, as Save writes it.
      first = false;
      // A first record other than 0,0,0 is treated as an ordinary face.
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
  // Save leaves the frame out, so loaded points have none.
  m_nFrameAt = -1;
  m_nFaceLast = m_aFace.GetSize() - 1;
  m_aVertex.Reset();
  addTopology();
  setElevationPoint();
  // New arrays can match the old ones in size and even in address, which the key in FaceIdx could
  // not tell apart, so the grid is dropped outright.
  InvalidateFaceIndex();
  if (badPoints || badFaces) {
    m_sLastError = plat::CFormat("地形文本有误：%d个点、%d个三角面无法读取", badPoints, badFaces);
    return 0;
  }
  return 1;
}
