// The navigation cube and buttons as entities, which part a pick designates, and what a
// click on each part does.
#include <cmath>
#include <limits>

#include "QuorView/CGLViewBase.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/JVertex.h"
#include "QuorView/JVertexArray.h"

namespace {

JPoint3d Add(const JPoint3d& a, double x, double y, double z) {
  return JPoint3d(a.x + x, a.y + y, a.z + z);
}

double Axis(const JPoint3d& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

JPoint3d Step(int k, double v) {
  return JPoint3d(k == 0 ? v : 0, k == 1 ? v : 0, k == 2 ? v : 0);
}

// A quadrilateral wound counter-clockwise as seen from the side 'outward' points to.
JFace3d Quad(JPoint3d q[4], const JPoint3d& outward, bool withNormal) {
  const JPoint3d u = q[1] - q[0], v = q[2] - q[0];
  const double nx = u.y * v.z - u.z * v.y, ny = u.z * v.x - u.x * v.z, nz = u.x * v.y - u.y * v.x;
  if (nx * outward.x + ny * outward.y + nz * outward.z < 0) std::swap(q[1], q[3]);
  JVertexArray chain;
  for (int i = 0; i < 4; ++i) chain.Add(withNormal ? JVertex(q[i], outward) : JVertex(q[i]));
  return JFace3d(chain);
}

JSolid* Piece(JFace3dArray& faces) {
  faces.ResetNormal(0);
  return new JSolid(faces);
}

}  // namespace

void CGLViewBase::DrawNavigation(JImageArray& list, JPoint3d c, double sx, double sy,
                                 double sz) {
  const double hx = sx / 2, hy = sy / 2, hz = sz / 2, a = sx / 3;
  // Corner signs of P0 … P7.
  static const int sign[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  JPoint3d P[8];
  for (int i = 0; i < 8; ++i) P[i] = Add(c, sign[i][0] * hx, sign[i][1] * hy, sign[i][2] * hz);

  // Face panels: the middle third of each face.
  struct Panel {
    int corner[4];
    int axis, dir;
  };
  static const Panel panels[6] = {{{4, 5, 6, 7}, 2, 1},  {{0, 3, 2, 1}, 2, -1},
                                  {{0, 4, 7, 3}, 0, -1}, {{1, 2, 6, 5}, 0, 1},
                                  {{0, 1, 5, 4}, 1, -1}, {{2, 3, 7, 6}, 1, 1}};
  for (const Panel& p : panels) {
    JPoint3d q[4];
    for (int k = 0; k < 4; ++k) {
      const int* s = sign[p.corner[k]];
      JPoint3d v = P[p.corner[k]];
      for (int ax = 0; ax < 3; ++ax)
        if (ax != p.axis) v = v + Step(ax, -s[ax] * a);
      q[k] = v;
    }
    JFace3dArray faces;
    faces.Add(Quad(q, Step(p.axis, p.dir), true));
    list.Add(Piece(faces));
  }

  // Corner pieces: an a × a square in each of the three faces meeting at the corner,
  // in the face order z, x, y.
  static const int faceOrder[3] = {2, 0, 1};
  for (int i = 0; i < 8; ++i) {
    JFace3dArray faces;
    for (int n : faceOrder) {
      int m1 = -1, m2 = -1;
      for (int ax = 0; ax < 3; ++ax)
        if (ax != n) (m1 < 0 ? m1 : m2) = ax;
      const JPoint3d in1 = Step(m1, -sign[i][m1] * a), in2 = Step(m2, -sign[i][m2] * a);
      JPoint3d q[4] = {P[i], P[i] + in2, P[i] + in1 + in2, P[i] + in1};
      faces.Add(Quad(q, Step(n, sign[i][n]), false));
    }
    list.Add(Piece(faces));
  }

  // Edge pieces: a strip of width a on each of the two faces meeting at the edge,
  // between the corner squares.
  static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) {
    const int ia = e[0], ib = e[1];
    int k = 0;
    for (int ax = 0; ax < 3; ++ax)
      if (sign[ia][ax] != sign[ib][ax]) k = ax;
    const double dir = Axis(P[ib], k) > Axis(P[ia], k) ? 1 : -1;
    const JPoint3d along = Step(k, dir * a);
    JFace3dArray faces;
    for (int n : faceOrder) {
      if (n == k) continue;
      const int m = 3 - n - k;
      const JPoint3d in = Step(m, -sign[ia][m] * a);
      JPoint3d q[4] = {P[ia] + along, P[ia] + along + in, P[ib] - along + in, P[ib] - along};
      faces.Add(Quad(q, Step(n, sign[ia][n]), false));
    }
    list.Add(Piece(faces));
  }
}

void CGLViewBase::DrawButton(JImageArray& list, JPoint3d c, const std::string& text, double w,
                             double h) {
  JPoint3d q[4] = {Add(c, -w / 2, -h / 2, 0), Add(c, w / 2, -h / 2, 0), Add(c, w / 2, h / 2, 0),
                   Add(c, -w / 2, h / 2, 0)};
  JVertexArray chain;
  for (const JPoint3d& p : q) chain.Add(JVertex(p, JPoint3d(0, 0, 1)));
  list.Add(new JSolid(JFace3d(chain)));
  if (text.empty()) return;  // labelled by the window instead
  // The fallback fonts draw CJK glyphs well past the nominal height: this keeps a
  // three-character label inside its button.
  list.Add(new JText(c, text, 1, 1, "", 0.36 * h, 0.8));
}

std::vector<std::string> CGLViewBase::ButtonLabels() const {
  return {"范围", "窗口", "上一个", (m_nDisplayMode & 0x100) ? "隐藏边" : "显示边",
          m_camera.m_bAntiAliasing == 1 ? "关透明" : "开透明"};
}

int CGLViewBase::GetSelectNaviButton(const CIntArray& names) const {
  const int b = m_nNaviNameBase;
  if (b < 0) return -1;
  for (int name : names)
    if (name >= b + kNaviButtons && name <= b + kNaviLast) return name;

  // The rotation the frame applies (no move), so that the larger eye z is the nearer.
  double rot[16];
  CameraMatrix(m_camera.m_vRotate.x, m_camera.m_vRotate.y, m_camera.m_vRotate.z, JPoint3d(0, 0, 0),
               false, rot);
  int best = -1;
  double bestZ = -std::numeric_limits<double>::infinity();
  const int pieces = m_naviImages.GetSize() - 1;  // the last entry is the cube body
  for (int off = 0; off < pieces; ++off) {
    JImage* e = m_naviImages.GetAt(off);
    if (!e || e->IsA() != "SOLID") continue;
    bool named = false;
    for (int name : names) named = named || name == b + off;
    if (!named) continue;
    const JFace3dArray& faces = static_cast<JSolid*>(e)->m_Faces;
    double sum = 0;
    int count = 0;
    for (int f = 0; f < faces.GetSize(); ++f)
      for (int v = 0; v < faces[f].m_aVertex.GetSize(); ++v, ++count) {
        const JPoint3d& p = faces[f].m_aVertex[v].m_ptPos;
        sum += rot[2] * p.x + rot[6] * p.y + rot[10] * p.z;
      }
    const double mean = count ? sum / count : 0;
    if (best < 0 || mean > bestZ) best = off, bestZ = mean;
  }
  return best < 0 ? -1 : b + best;
}

bool CGLViewBase::ActOnNaviPart(int name) {
  if (m_nNaviNameBase < 0 || name < 0) return false;
  const int off = name - m_nNaviNameBase;
  // Corner and edge pieces: fixed rotations (x, y, z in degrees).
  static const double turns[20][3] = {
      {225, 0, 45},  {225, 0, -45},  {225, 0, 225},  {225, 0, 135},  {-45, 0, 45},
      {-45, 0, -45}, {-45, 0, 225},  {-45, 0, 135},  {225, 0, 0},    {225, 0, 270},
      {225, 0, 180}, {225, 0, 90},   {-45, 0, 0},    {-45, 0, 270},  {-45, 0, 180},
      {-45, 0, 90},  {270, 0, 45},   {270, 0, -45},  {270, 0, 225},  {270, 0, 135}};
  switch (off) {
    case 0: TopView(); break;
    case 1: BottomView(); break;
    case 2: RightView(); break;
    case 3: LeftView(); break;
    case 4: BackView(); break;
    case 5: FrontView(); break;
    case kNaviButtons: FitAll(); break;
    case kNaviButtons + 1: m_bZoomWindow = m_bZoomWindowArmed = 1; break;
    case kNaviButtons + 2: PreviousCamera(); break;
    case kNaviButtons + 3: {
      m_nDisplayMode ^= 0x100;
      JImageArray& list = m_database.m_ImageArray;
      int treated = 0;
      for (int i = 0; i < list.GetSize(); ++i) {
        JImage* e = list.GetAt(i);
        if (!e || e->IsA() != "SOLID" || static_cast<JSolid*>(e)->m_EdgePoints.GetSize() == 0)
          continue;
        JRenderer::ReleaseList(e->m_nDisplayList);
        if (e->m_nDisplayList != -100) e->m_nDisplayList = -1;
        if (++treated > 5000) {
          Refresh();
          treated = 0;
        }
      }
      Refresh();
      break;
    }
    case kNaviButtons + 4:
      m_camera.m_bAntiAliasing = m_camera.m_bAntiAliasing ? 0 : 1;
      Refresh();
      break;
    default:
      if (off >= kNaviCorners && off < kNaviBody) {
        const double* t = turns[off - kNaviCorners];
        m_camera.m_vRotate.x = t[0], m_camera.m_vRotate.y = t[1], m_camera.m_vRotate.z = t[2];
        PhotoCamera();
        Refresh();
        break;
      }
      return false;
  }
  return true;
}
