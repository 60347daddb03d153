// The mesh solid: faces, placement, extents, plan drawing, rendering through the
// renderer, and its archive record.
#include "QuorView/JSolid.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JLineType.h"
#include "QuorView/ViewGraphics.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRenderer.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "platform/Archive.h"
#include "platform/DrawDevice.h"
#include "platform/NumText.h"

PLAT_IMPLEMENT_SERIAL(JSolid, JImage, 1)

namespace {

// Edge lines over a rendered mesh have one fixed colour (0x00BBGGRR).
constexpr std::uint32_t kEdgeColour = 0x00AF511D;

}  // namespace

JSolid::JSolid() : m_vStore1(0, 0, 0, 0), m_vStore2(1, 1, 1, 0), m_TexRect(0, 1, 1, 0) {}

JSolid::JSolid(const JFace3dArray& faces) : JSolid() { m_Faces = faces; }

JSolid::JSolid(const JFace3d& face) : JSolid() { m_Faces.Add(face); }

JSolid::JSolid(const JVertexArray& vertices) : JSolid() {
  JFace3d face(vertices);
  m_Faces.Add(face);
}

JSolid::JSolid(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) : JSolid() {
  JFace3d face(a, b, c);
  m_Faces.Add(face);
}

JSolid::JSolid(const JSolid& other) : JImage(NoGuid{}) { *this = other; }

JSolid::~JSolid() = default;

JSolid& JSolid::operator=(const JSolid& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_ptPosition = other.m_ptPosition;
  m_Matrix = other.m_Matrix;
  m_vStore1 = other.m_vStore1;
  m_vStore2 = other.m_vStore2;
  m_sName = other.m_sName;
  m_Faces = other.m_Faces;
  m_EdgePoints = other.m_EdgePoints;
  m_TexRect = other.m_TexRect;
  m_dTexAngle = other.m_dTexAngle;
  m_nKind = other.m_nKind;
  m_IntArray = other.m_IntArray;
  m_Params = other.m_Params;
  m_SolidBill = other.m_SolidBill;
  m_dAngleX = other.m_dAngleX;
  m_dAngleY = other.m_dAngleY;
  m_dAngleZ = other.m_dAngleZ;
  m_dScaleX = other.m_dScaleX;
  m_dScaleY = other.m_dScaleY;
  m_dScaleZ = other.m_dScaleZ;
  // The copy draws other geometry than whatever list this one had compiled.
  ReleaseDisplayList();
  return *this;
}

std::string JSolid::desc() { return "SOLID"; }

void JSolid::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JSolid; });
}

std::string JSolid::IsA() const { return desc(); }

JImage* JSolid::clone() const { return new JSolid(*this); }

void JSolid::cloneData(const JSolid* other, int) {
  if (other) *this = *other;
}

void JSolid::Reset() {
  JImage::Reset();
  m_Faces.RemoveAll();
  m_EdgePoints.RemoveAll();
  ReleaseDisplayList();
}

int JSolid::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    if (!JImage::ESerialize(ar)) return 0;
    if (!m_ptPosition.ESerialize(ar)) return 0;
    ar << static_cast<std::int32_t>(kRecordVersion);
    if (!m_ptPosition.ESerialize(ar) || !m_Matrix.ESerialize(ar)) return 0;
    quorview::WriteArchiveText(ar, m_sName);
    if (!m_Faces.ESerialize(ar)) return 0;
    ar << static_cast<std::int32_t>(m_nKind);
    if (!m_IntArray.ESerialize(ar) || !m_Params.ESerialize(ar) || !m_SolidBill.ESerialize(ar) ||
        !m_vStore1.ESerialize(ar) || !m_vStore2.ESerialize(ar) || !m_EdgePoints.ESerialize(ar) ||
        !m_TexRect.ESerialize(ar))
      return 0;
    ar << m_dTexAngle;
    return 1;
  }
  if (!JImage::ESerialize(ar)) return 0;
  ReleaseDisplayList();
  if (!m_ptPosition.ESerialize(ar)) return 0;
  std::int32_t version = 0;
  ar >> version;
  if (version < 0 || version > kRecordVersion) return 0;
  if (!m_ptPosition.ESerialize(ar) || !m_Matrix.ESerialize(ar)) return 0;
  m_sName = quorview::ReadArchiveText(ar);
  if (!m_Faces.ESerialize(ar)) return 0;
  if (version >= 1) {
    std::int32_t kind = 0;
    ar >> kind;
    m_nKind = kind;
    if (!m_IntArray.ESerialize(ar) || !m_Params.ESerialize(ar) || !m_SolidBill.ESerialize(ar))
      return 0;
    // Version 1 records carry a position that was never applied.
    if (version == 1) m_ptPosition = JPoint3d();
  }
  if (version >= 2 && (!m_vStore1.ESerialize(ar) || !m_vStore2.ESerialize(ar))) return 0;
  if (version >= 3 && !m_EdgePoints.ESerialize(ar)) return 0;
  if (version >= 4) {
    if (!m_TexRect.ESerialize(ar)) return 0;
    ar >> m_dTexAngle;
  }
  return 1;
}

int JSolid::GetFaceCount() { return m_Faces.GetSize(); }

JBoundingBox JSolid::GetBox() {
  m_Box.clear();
  m_Box.AddBox(m_Faces.GetBox());
  m_Rect = m_Box.GetRect();
  return m_Box;
}

JRect JSolid::GetRect() {
  GetBox();
  return m_Rect;
}

int JSolid::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (!dc) return 0;
  const int index = JDrawingStyles::ColourOf(*this);
  const std::uint32_t colour =
      static_cast<std::uint32_t>(GetRGBByIndex(index == 256 ? GetColorIndex() : index, colourOption));
  plat::DrawPen pen;
  pen.color = colour;
  pen.width = std::isfinite(m_dWidth * scale) ? std::trunc(m_dWidth * scale) : 0.0;
  plat::DrawBrush brush;
  brush.color = colour;
  brush.hollow = false;
  const plat::DrawPen oldPen = dc->SelectPen(pen);
  const plat::DrawBrush oldBrush = dc->SelectBrush(brush);
  // Shown as its mesh alone (a drawing's 3-D faces): the edges of its faces, in the
  // solid's line type, which cover nothing drawn beneath them.
  if ((m_nDisplayMode & kMeshOnlyMask) == kMeshOnly) {
    const JLinePattern* pattern = JDrawingStyles::PatternOf(*this);
    const double unit = scale * JDrawingStyles::PatternScaleOf(*this);
    std::vector<std::pair<double, double>> ring;
    for (int f = 0; f < m_Faces.GetSize(); ++f) {
      const JVertexArray& verts = m_Faces[f].m_aVertex;
      if (verts.GetSize() < 2) continue;
      ring.clear();
      for (int v = 0; v <= verts.GetSize(); ++v) {
        const JPoint3d& p = verts[v % verts.GetSize()].m_ptPos;
        ring.emplace_back(std::trunc((p.x - origin.x) * scale), std::trunc((p.y - origin.y) * scale));
      }
      StrokePattern(dc, ring, pattern, unit, 1.0);
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    return 1;
  }
  std::vector<plat::DrawPoint> pts;
  for (int f = 0; f < m_Faces.GetSize(); ++f) {
    const JVertexArray& verts = m_Faces[f].m_aVertex;
    if (verts.GetSize() == 0) continue;
    pts.clear();
    for (int v = 0; v < verts.GetSize(); ++v) {
      const JPoint3d& p = verts[v].m_ptPos;
      pts.push_back({std::trunc((p.x - origin.x) * scale), std::trunc((p.y - origin.y) * scale)});
    }
    dc->Polygon(pts);
  }
  dc->SelectBrush(oldBrush);
  dc->SelectPen(oldPen);
  return 1;
}

namespace {

// Vertices farther than this from the drawing origin are compiled relative to the
// solid's own centre: the list holds floats, and survey coordinates in thousandths
// would lose centimetres.
constexpr double kLocalOriginBeyond = 1000.0;

// The texture slot drawn on faces: the diffuse one.
constexpr int kDiffuseSlot = 1;

// Texture coordinates of the solid's mapping: each vertex coordinate turned about the
// origin by the texture angle, then the texture rectangle stretched onto the image.
// The rectangle is taken with its low y as bottom, however it was ordered when set.
struct TexMapping {
  TexMapping(const JRect& rect, double angle)
      : left(std::min(rect.left, rect.right)),
        right(std::max(rect.left, rect.right)),
        bottom(std::min(rect.bottom, rect.top)),
        top(std::max(rect.bottom, rect.top)),
        angle(angle) {
    sx = right - left > 0 ? 1.0 / (right - left) : 0.0;
    sy = top - bottom > 0 ? 1.0 / (top - bottom) : 0.0;
  }
  // False when the turned point lies outside the rectangle: the vertex then takes no
  // coordinate of its own.
  bool Map(const JPoint3d& tex, double& s, double& t) const {
    JPoint3d p = tex;
    if (angle != 0.0) CGeometry3D::RotatePoint(JPoint3d(0, 0, 0), p, angle);
    // The turn leaves rounding dust (cos 90° is 6e-17), which must not push a
    // coordinate on the rectangle's edge out of it.
    const double eps = 1e-9 * std::max({1.0, right - left, top - bottom});
    if (!(left - eps <= p.x && p.x <= right + eps && bottom - eps <= p.y && p.y <= top + eps))
      return false;
    s = (p.x - left) * sx;
    t = (p.y - bottom) * sy;
    return true;
  }
  double left, right, bottom, top, angle, sx = 0, sy = 0;
};

bool MaterialSeeThrough(const JMaterial& m) {
  return m.m_Ambient.m_fAlpha < 1 || m.m_Diffuse.m_fAlpha < 1 || m.m_Specular.m_fAlpha < 1;
}

}  // namespace

void JSolid::PushPlacement(JRenderer& r) const {
  constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
  r.Translate(m_ptPosition.x * 1000.0, m_ptPosition.y * 1000.0, m_ptPosition.z * 1000.0);
  r.Rotate(m_dAngleX * kRadToDeg, 1, 0, 0);
  r.Rotate(m_dAngleY * kRadToDeg, 0, 1, 0);
  r.Rotate(m_dAngleZ * kRadToDeg, 0, 0, 1);
  r.Scale(m_dScaleX, m_dScaleY, m_dScaleZ);
}

void JSolid::Render(JPoint3d origin, JBoundingBox&, unsigned long flags, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;

  // A material of the database by name, with its diffuse texture. The texture is
  // uploaded before the list opens, so the upload is not compiled into it.
  JDatabase* db = GetDatabase();
  JMaterial* named = nullptr;
  if (db && !m_sMaterial.empty()) {
    const int at = db->m_MaterialArray.Find(m_sMaterial);
    if (at >= 0) named = &db->m_MaterialArray[static_cast<std::size_t>(at)];
  }
  // Textures, materials and the polygon mode are OpenGL state beside the renderer's
  // calls. They need a current context, and none can exist while the graphics library
  // is not loaded: a render into a recorder then loads nothing.
  ViewGraphics* gl = ViewGraphics::Loaded();
  int texture = -1;
  if (named && gl && gl->HaveContext()) texture = gl->LoadTexture(named->m_Texture[kDiffuseSlot]);

  const bool ownList = m_nDisplayList != -100;
  // BeginList frees the list this solid compiled before, so repeated renders reuse
  // one list's worth of memory.
  if (ownList && !r->BeginList(m_nDisplayList)) return;

  // 0 plain colour, −1 material (by name or preset). A solid by layer takes its
  // layer's colour like every other entity, rather than a white default material.
  const int drawMode = (!named && m_nMaterial == 0) ? 0 : -1;
  // A see-through material makes the solid see-through whether or not this solid is
  // the one that applied it.
  const bool transparent = m_dAlpha < 1.0 || (named && MaterialSeeThrough(*named));

  // The database remembers the material last applied, so a run of solids in one
  // material sets it once. A preset and a named material overwrite each other, so each
  // kind forgets the other when it applies.
  if (named) {
    if (db->m_sCurMaterial != m_sMaterial || db->m_nCurDrawMode != drawMode) {
      if (gl) gl->AddMaterial(*named);
      db->m_nCurMaterial = -1;
    }
    db->m_sCurMaterial = m_sMaterial;
    db->m_nCurDrawMode = drawMode;
  } else if (db) {
    if (db->m_nCurMaterial != m_nMaterial || db->m_nCurDrawMode != drawMode ||
        !db->m_sCurMaterial.empty()) {
      if (gl) gl->AddMaterial(JMaterial(m_nMaterial));
      db->m_nCurMaterial = m_nMaterial;
      db->m_sCurMaterial.clear();
    }
    db->m_nCurDrawMode = drawMode;
  } else if (drawMode == -1) {
    // Without a database there is nothing to remember it in.
    if (gl) gl->AddMaterial(JMaterial(m_nMaterial));
  }

  // Far from the drawing origin the list is compiled about the solid's centre and
  // moved there by one translation, computed in double.
  JPoint3d local = origin;
  if (m_Faces.GetSize() > 0) {
    const JPoint3d centre = m_Faces.GetBox().Center();
    if (std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) &&
        (std::fabs(centre.x - origin.x) > kLocalOriginBeyond ||
         std::fabs(centre.y - origin.y) > kLocalOriginBeyond ||
         std::fabs(centre.z - origin.z) > kLocalOriginBeyond))
      local = centre;
  }
  const bool shifted = !(local.x == origin.x && local.y == origin.y && local.z == origin.z);
  if (shifted) {
    r->PushMatrix();
    r->Translate((local.x - origin.x) * 1000.0, (local.y - origin.y) * 1000.0,
                 (local.z - origin.z) * 1000.0);
  }

  if (flags & 0x100) {
    // Edge lines are not lit and not smoothed.
    r->Enable(JRenderer::Lighting, false);
    r->Enable(JRenderer::LineSmooth, false);
    JGLOpr::DrawColor(kEdgeColour & 0xFF, (kEdgeColour >> 8) & 0xFF, (kEdgeColour >> 16) & 0xFF,
                      1.0);
    for (int i = 0; i + 1 < m_EdgePoints.GetSize(); i += 2) {
      r->Begin(JRenderer::LineStrip);
      JGLOpr::GL_Point(m_EdgePoints[i] - local, 1000.0);
      JGLOpr::GL_Point(m_EdgePoints[i + 1] - local, 1000.0);
      r->End();
    }
    r->Enable(JRenderer::LineSmooth, true);
    r->Enable(JRenderer::Lighting, true);
  }

  const bool textured = drawMode == -1 && texture > 0;
  if (textured) {
    // The image modulated by a white surface colour: the lit texture as it is.
    r->Enable(JRenderer::Texture2D, true);
    r->Enable(JRenderer::ColorMaterial, true);
    gl->BindTexture(texture);
    r->Color(1, 1, 1, m_dAlpha);
  } else if (drawMode == 0) {
    r->Enable(JRenderer::ColorMaterial, true);
    JGLOpr::DrawColorIndex(GetColorIndex(), m_dAlpha, colourOption);
  }
  if (gl) gl->FillBothFaces();

  const TexMapping mapping(m_TexRect, m_dTexAngle);
  auto vertex = [&](const JVertex& v) {
    r->Normal(v.m_ptNormal.x, v.m_ptNormal.y, v.m_ptNormal.z);
    double s = 0, t = 0;
    if (textured && mapping.Map(v.m_ptTexture, s, t)) r->TexCoord(s, t);
    JGLOpr::GL_Point(v.m_ptPos - local, 1000.0);
  };
  // Each face once. An opaque solid is seen from both sides with culling off (two-sided
  // lighting shades its backs); a see-through one culls its backs, so only its near
  // side blends. Runs of triangles go out as one primitive: a terrain of a million
  // triangles is then a handful of draws, not a million.
  r->Enable(JRenderer::CullFace, transparent);
  bool inTriangles = false;
  for (int f = 0; f < m_Faces.GetSize(); ++f) {
    const JVertexArray& verts = m_Faces[f].m_aVertex;
    const int n = verts.GetSize();
    if (n == 0) continue;
    if (n == 3) {
      if (!inTriangles) r->Begin(JRenderer::Triangles), inTriangles = true;
      for (int k = 0; k < 3; ++k) vertex(verts[k]);
      continue;
    }
    if (inTriangles) r->End(), inTriangles = false;
    r->Begin(JRenderer::Polygon);
    for (int k = 0; k < n; ++k) vertex(verts[k]);
    r->End();
  }
  if (inTriangles) r->End();
  if (transparent) r->Enable(JRenderer::CullFace, false);

  if (textured) {
    r->Enable(JRenderer::ColorMaterial, false);
    gl->UnbindTexture();
    r->Enable(JRenderer::Texture2D, false);
  } else if (drawMode == 0) {
    r->Enable(JRenderer::ColorMaterial, false);
  }
  if (shifted) r->PopMatrix();
  if (ownList) r->EndList();
}

void JSolid::RenderSelect(JPoint3d origin, JBoundingBox&, unsigned long) {
  if (!m_bSelect) return;
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  r->Enable(JRenderer::Lighting, false);
  r->Enable(JRenderer::DepthTest, false);
  JGLOpr::DrawColorIndex(m_nSelectColor, m_dAlpha, 0);
  for (int f = 0; f < m_Faces.GetSize(); ++f) {
    const JVertexArray& verts = m_Faces[f].m_aVertex;
    const int n = verts.GetSize();
    r->Begin(JRenderer::LineStrip);
    for (int k = 0; k < n; ++k) JGLOpr::GL_Point(verts[k].m_ptPos - origin, 1000.0);
    // An outline not already closed by a repeated first vertex is closed here.
    if (n > 0 && !(verts[0].m_ptPos == verts[n - 1].m_ptPos))
      JGLOpr::GL_Point(verts[0].m_ptPos - origin, 1000.0);
    r->End();
  }
  r->Enable(JRenderer::DepthTest, true);
  r->Enable(JRenderer::Lighting, true);
}

int JSolid::transformBy(const JMatrix& m) {
  JImage::transformBy(m);
  m_Faces.transformBy(m);
  GetBox();
  m.Transform(m_EdgePoints);
  ReleaseDisplayList();
  return 0;
}

std::string JSolid::GetDataToString() { return desc() + "=|=" + m_ptPosition.GetDataToString(","); }

int JSolid::SetDataByString(const std::string& text) {
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(text, "=|=", pieces);
  if (pieces.empty()) return 0;
  // The type word is not checked: the caller chose the entity by it.
  if (pieces.size() > 1) m_ptPosition.SetDataByString(pieces[1], ",");
  GetRect();
  return 1;
}

void JSolid::List(std::vector<std::string>& lines) { m_Faces.List(lines); }

int JSolid::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  if (key == "VEC_CAL") {
    SortVertexByVector();
  } else if (key == "REVERSE") {
    m_Faces.reverseNormal();
  } else if (key == "TEXRECT") {
    m_TexRect.SetDataByString(value);
    m_TexRect.t2b(1);
  } else if (key == "TEXANGLE") {
    m_dTexAngle = plat::CAtof(value.c_str());
  } else if (key == "NAME" || key == "KIND") {
    m_sName = value;
  } else {
    return JImage::SetEnt(key, value);
  }
  // Orientation, texture mapping and name all change what a compiled list shows.
  ReleaseDisplayList();
  return 1;
}

std::string JSolid::GetEnt(const std::string& key) {
  if (key == "TEXRECT") return m_TexRect.GetDataToString();
  if (key == "TEXANGLE") return CStringOpr::TrimZero(m_dTexAngle, -1, 1);
  if (key == "NAME" || key == "KIND") return m_sName;
  return JImage::GetEnt(key);
}

JPoint3d JSolid::GetHandle(int i) { return i == 0 ? m_ptPosition : JImage::GetHandle(i); }

JCursor JSolid::GetHandleCursor(int i) {
  return i >= 1 && i <= 3 ? JCursor::Cross : JCursor::SizeAll;
}

int JSolid::Intersects(const JRect& r) {
  JPoint3d a = r.minPoint(), b = r.maxPoint();
  a.z = b.z = 0;
  if (b.x < a.x) std::swap(a.x, b.x);
  if (b.y < a.y) std::swap(a.y, b.y);
  const JRect window(a.x, b.y, b.x, a.y);
  return window.IsIncludeThisRect(m_Rect) ? 1 : 0;
}

void JSolid::MoveTo(const JRect& r) {
  CGeometry3D::MovePtTo(m_ptPosition, r.minPoint(), r.maxPoint());
}

void JSolid::MoveHandleTo(int, JPoint3d p) { m_ptPosition = p; }

int JSolid::getVertexAt(int index, JPoint3d& out, int which) const {
  if (index < 0) return 0;
  for (int f = 0; f < m_Faces.GetSize(); ++f) {
    const int n = m_Faces[f].m_aVertex.GetSize();
    if (index < n) {
      out = m_Faces[f].m_aVertex[index].GetPoint(which);
      return 1;
    }
    index -= n;
  }
  return 0;
}

int JSolid::getVertexAt(int face, int vertex, JPoint3d& out, int which) const {
  if (face < 0 || vertex < 0 || face >= m_Faces.GetSize()) return 0;
  return m_Faces[face].getVertexAt(vertex, out, which);
}

namespace {

const JEntityType g_solidEntityType(JSolid::desc(), &JSolid::RxInit, JEntityType::kRenderedPlaced);

}  // namespace
