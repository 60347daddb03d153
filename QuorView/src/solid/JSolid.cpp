// The mesh solid: faces, placement, extents, plan drawing, rendering through the
// renderer, and its archive record.
#include "QuorView/JSolid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JGLOpr.h"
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

void RendererColour(JRenderer* r, std::uint32_t rgb, double alpha) {
  r->Color((rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0,
           alpha);
}

}  // namespace

// The other constructors delegate to this one, directly or by way of the copy, or assign over its
// values, so starting values belong here.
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

JSolid::JSolid(const JSolid& other) : JImage(other) { *this = other; }

JSolid::~JSolid() = default;

// The copy constructor, clone and cloneData all copy through this operator, so a new member has to
// be added here to survive a copy.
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

// This word is the key for class registration, the type test in JImageArray::Render and the first
// piece of the data string, so changing it affects all three.
std::string JSolid::desc() { return "SOLID"; }

void JSolid::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JSolid; });
}

std::string JSolid::IsA() const { return desc(); }

// The new solid is not kept anywhere here; it belongs to the caller.
JImage* JSolid::clone() const {
  auto* copy = new JSolid;
  copy->cloneData(this, 1);
  return copy;
}

void JSolid::cloneData(const JSolid* other, int) {
  if (other) *this = *other;
}

void JSolid::Reset() {
  JImage::Reset();
  m_Faces.RemoveAll();
  m_EdgePoints.RemoveAll();
  ReleaseDisplayList();
}

// Stores or loads the record, depending on the archive's direction. Storing writes the newest
// layout; loading reads the same fields in the same order, as far as the record's version has
// them. A new field therefore goes at the end, with a higher kRecordVersion and its own version
// test below. The first part that fails ends the call with 0, and what was read until then stays
// in the object.
int JSolid::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    if (!JImage::ESerialize(ar)) return 0;
    // The position stands in the record twice, before the version and after it. Loading reads
    // both, and the second overwrites the first.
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
  // A record newer than this code has an unknown layout, so it is refused before more is read.
  if (version < 0 || version > kRecordVersion) return 0;
  if (!m_ptPosition.ESerialize(ar) || !m_Matrix.ESerialize(ar)) return 0;
  m_sName = quorview::ReadArchiveText(ar);
  if (!m_Faces.ESerialize(ar)) return 0;
  // A version 0 record ends after the faces. Fields that a record lacks keep the values the object
  // already had: version 3, for example, brings the edge points but leaves m_TexRect and
  // m_dTexAngle alone.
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

// Recomputes the box from the face vertices on each call and refreshes m_Rect, which Intersects
// reads. Position, angles and scales are not included, since the render pass applies those as a
// matrix.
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

// Fills the plan outline of each face in the entity's colour, ignoring z. The origin is subtracted
// before scaling to keep device numbers small: x 500012.3456 with origin 500000 and scale 100
// gives 1234 instead of 50001234.
int JSolid::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (!dc) return 0;
  const std::uint32_t colour = static_cast<std::uint32_t>(GetRGBByIndex(GetColorIndex(), colourOption));
  plat::DrawPen pen;
  pen.color = colour;
  // A width that is infinite or not a number becomes 0; others lose their fraction, so 0.5 at
  // scale 3 gives 1.
  pen.width = std::isfinite(m_dWidth * scale) ? std::trunc(m_dWidth * scale) : 0.0;
  plat::DrawBrush brush;
  brush.color = colour;
  brush.hollow = false;
  const plat::DrawPen oldPen = dc->SelectPen(pen);
  const plat::DrawBrush oldBrush = dc->SelectBrush(brush);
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
  // The device is shared with the entities drawn next, so the earlier brush and pen are put back.
  dc->SelectBrush(oldBrush);
  dc->SelectPen(oldPen);
  return 1;
}

namespace {

// The diffuse colour of the preset materials (1 to 21; anything else the default), as
// the material table gives them: the colour a preset solid is shaded in.
JGLColor PresetDiffuse(int preset) {
  static const float kDiffuse[22][3] = {
      {1, 1, 1},           {0.3f, 0.3f, 0.3f},        {1, 0.69f, 0},
      {0.714f, 0.4284f, 0.18144f}, {0.4f, 0.2368f, 0.1036f}, {0.4f, 0.4f, 0.4f},
      {0.5f, 0.11f, 0},    {0.5508f, 0.2118f, 0.066f}, {0.780392f, 0.568627f, 0.113725f},
      {0.34615f, 0.3143f, 0.0903f}, {0.427451f, 0.470588f, 0.541176f},
      {0.50754f, 0.50754f, 0.50754f}, {0.2775f, 0.2775f, 0.2775f}, {0, 0, 0},
      {0.07568f, 0.61424f, 0.07568f}, {0.54f, 0.89f, 0.63f}, {0.18275f, 0.17f, 0.22525f},
      {1, 0.829f, 0.829f}, {0.61424f, 0.04136f, 0.04136f}, {0.396f, 0.74151f, 0.69102f},
      {0.01f, 0.01f, 0.01f}, {0.01f, 0.01f, 0.01f}};
  // Rows are indexed by preset number, so their order matters. A preset of 0 or 22 falls back to
  // row 0, which is white.
  const int i = preset >= 1 && preset <= 21 ? preset : 0;
  return JGLColor(kDiffuse[i][0], kDiffuse[i][1], kDiffuse[i][2], 1);
}

// Vertices farther than this from the drawing origin are compiled relative to the
// solid's own centre: the list holds floats, and survey coordinates in thousandths
// would lose centimetres.
constexpr double kLocalOriginBeyond = 1000.0;

}  // namespace

// Sends the solid's geometry to the current renderer, normally into its own display list. The
// solid's position, angles and scales are not applied here: JImageArray::Render puts them on the
// matrix around the list call. After this returns, that caller tests Owns to learn whether a list
// was made.
void JSolid::Render(JPoint3d origin, JBoundingBox&, unsigned long flags, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  // With -100 no list is opened, and the commands go straight to the renderer. The test is made
  // once, before BeginList, so that BeginList and EndList stay paired.
  const bool ownList = m_nDisplayList != -100;
  // BeginList frees the list this solid compiled before, so repeated renders reuse
  // one list's worth of memory.
  if (ownList && !r->BeginList(m_nDisplayList)) return;

  // Material: a database material by name, else the preset, else the entity colour.
  JDatabase* db = GetDatabase();
  // This points into the database's own array, so materials must not be added or removed while it
  // is in use.
  const JMaterial* named = nullptr;
  if (db && !m_sMaterial.empty()) {
    const int at = db->m_MaterialArray.FindByName(m_sMaterial);
    if (at >= 0) named = &db->m_MaterialArray[static_cast<std::size_t>(at)];
  }
  // Mode 0 means the plain entity colour, -1 a material. Colour 256 also gives -1, but without a
  // named material or preset it still ends in the DrawColorIndex branch below.
  const int drawMode = (!named && m_nColor != 256 && m_nMaterial == 0) ? 0 : -1;
  bool transparent = m_dAlpha < 1.0;
  if (named)
    transparent = transparent || named->m_Ambient.m_fAlpha < 1 || named->m_Diffuse.m_fAlpha < 1 ||
                  named->m_Specular.m_fAlpha < 1;
  if (db) {
    if (named) db->m_sCurMaterial = m_sMaterial;
    else if (drawMode == -1) db->m_nCurMaterial = m_nMaterial;
    db->m_nCurDrawMode = drawMode;
  }

  // Far from the drawing origin the list is compiled about the solid's centre and
  // moved there by one translation, computed in double.
  JPoint3d local = origin;
  const JBoundingBox extent = m_Faces.GetBox();
  if (m_Faces.GetSize() > 0) {
    const JPoint3d centre = extent.Center();
    // A centre that is not finite would spoil every vertex, so the origin is kept then. For a
    // vertex at x 500000, the scaled value 5e8 has a float step of 32 thousandths; 20 units from
    // the centre, the scaled value 20000 has a step of about 0.002.
    if (std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) &&
        (std::fabs(centre.x - origin.x) > kLocalOriginBeyond ||
         std::fabs(centre.y - origin.y) > kLocalOriginBeyond ||
         std::fabs(centre.z - origin.z) > kLocalOriginBeyond))
      local = centre;
  }
  // For a finite origin an exact comparison is enough, as local is either an untouched copy of it
  // or a centre more than 1000 units away along some axis.
  const bool shifted = !(local.x == origin.x && local.y == origin.y && local.z == origin.z);
  if (shifted) {
    r->PushMatrix();
    // Vertices are sent as v - local, so adding local - origin here brings them back to v -
    // origin.
    r->Translate((local.x - origin.x) * 1000.0, (local.y - origin.y) * 1000.0,
                 (local.z - origin.z) * 1000.0);
  }

  // The snapshot pass sends flags 17, which lacks this bit, so its solids are compiled without
  // edge lines.
  if (flags & 0x100) {
    // Edge lines are not lit and not smoothed.
    r->Enable(JRenderer::Lighting, false);
    r->Enable(JRenderer::LineSmooth, false);
    RendererColour(r, kEdgeColour, 1.0);
    // Points are taken in pairs as separate segments. Five points give two segments, and the last
    // point is skipped.
    for (int i = 0; i + 1 < m_EdgePoints.GetSize(); i += 2) {
      r->Begin(JRenderer::LineStrip);
      JGLOpr::GL_Point(m_EdgePoints[i] - local, 1000.0);
      JGLOpr::GL_Point(m_EdgePoints[i + 1] - local, 1000.0);
      r->End();
    }
    r->Enable(JRenderer::LineSmooth, true);
    r->Enable(JRenderer::Lighting, true);
  }
  // Under OpenGL lighting a plain colour has no effect unless it is tied to the material, so this
  // comes before the colour is set.
  r->Enable(JRenderer::ColorMaterial, true);
  if (named) {
    const JGLColor& d = named->m_Diffuse;
    // The lower alpha wins: a material at 0.8 on an entity at 0.5 is drawn at 0.5.
    r->Color(d.m_fRed, d.m_fGreen, d.m_fBlue, std::min<double>(d.m_fAlpha, m_dAlpha));
  } else if (drawMode == -1 && m_nMaterial != 0) {
    const JGLColor d = PresetDiffuse(m_nMaterial);
    r->Color(d.m_fRed, d.m_fGreen, d.m_fBlue, m_dAlpha);
  } else {
    JGLOpr::DrawColorIndex(GetColorIndex(), m_dAlpha, colourOption);
  }
  // A transparent solid shows each face once; an opaque one also from behind.
  for (int f = 0; f < m_Faces.GetSize(); ++f) {
    const JVertexArray& verts = m_Faces[f].m_aVertex;
    const int n = verts.GetSize();
    if (n == 0) continue;
    for (int pass = 0; pass < (transparent ? 1 : 2); ++pass) {
      r->Begin(JRenderer::Polygon);
      for (int k = 0; k < n; ++k) {
        // The second pass runs backwards, for four vertices 3, 2, 1, 0, which turns the winding
        // round. The normals are sent unchanged in both passes.
        const JVertex& v = verts[pass == 0 ? k : n - 1 - k];
        r->Normal(v.m_ptNormal.x, v.m_ptNormal.y, v.m_ptNormal.z);
        JGLOpr::GL_Point(v.m_ptPos - local, 1000.0);
      }
      r->End();
    }
  }
  r->Enable(JRenderer::ColorMaterial, false);
  // The pop has to be recorded before EndList, otherwise each call of the list would leave a
  // matrix on the stack.
  if (shifted) r->PopMatrix();
  if (ownList) r->EndList();
}

// Outlines the faces of a selected solid in its selection colour. JImageArray::Render calls this
// right after the list, under the same placement matrix, so selecting a solid needs no
// recompiling.
void JSolid::RenderSelect(JPoint3d origin, JBoundingBox&, unsigned long) {
  if (!m_bSelect) return;
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  r->Enable(JRenderer::Lighting, false);
  // Without the depth test the outline also shows through geometry in front of it.
  r->Enable(JRenderer::DepthTest, false);
  JGLOpr::DrawColorIndex(m_nSelectColor, m_dAlpha, 0);
  for (int f = 0; f < m_Faces.GetSize(); ++f) {
    const JVertexArray& verts = m_Faces[f].m_aVertex;
    const int n = verts.GetSize();
    r->Begin(JRenderer::LineStrip);
    // The origin is used here even if the list was compiled about the centre, because the list
    // pops its own shift before it ends.
    for (int k = 0; k < n; ++k) JGLOpr::GL_Point(verts[k].m_ptPos - origin, 1000.0);
    // An outline not already closed by a repeated first vertex is closed here.
    if (n > 0 && !(verts[0].m_ptPos == verts[n - 1].m_ptPos))
      JGLOpr::GL_Point(verts[0].m_ptPos - origin, 1000.0);
    r->End();
  }
  r->Enable(JRenderer::DepthTest, true);
  r->Enable(JRenderer::Lighting, true);
}

// Writes the transformation into the vertices and edge points themselves. The box is recomputed
// after the faces have changed, and the list is released because it holds the old vertices.
int JSolid::transformBy(const JMatrix& m) {
  JImage::transformBy(m);
  m_Faces.transformBy(m);
  GetBox();
  m.Transform(m_EdgePoints);
  ReleaseDisplayList();
  return 0;
}

std::string JSolid::GetDataToString() { return desc() + "=|=" + m_ptPosition.GetDataToString(","); }

// Reads the form GetDataToString writes, the type word, the separator and the position. If the
// split gives the type word alone, the position stays as it was and the result is still 1.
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

// Keys handled here fall through to the release at the end and return 1, while others return
// whatever the base class answers. VEC_CAL and REVERSE act at once and ignore the value.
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
    // KIND is a second key for the name, here and in GetEnt; m_nKind is not touched.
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

// Tests against m_Rect as GetBox last left it, without recomputing it.
int JSolid::Intersects(const JRect& r) {
  JPoint3d a = r.minPoint(), b = r.maxPoint();
  a.z = b.z = 0;
  if (b.x < a.x) std::swap(a.x, b.x);
  if (b.y < a.y) std::swap(a.y, b.y);
  // The sorted corners are passed as left, top, right, bottom with the larger y on top: (10, 8)
  // and (2, 3) give 2, 8, 10, 3.
  const JRect window(a.x, b.y, b.x, a.y);
  return window.IsIncludeThisRect(m_Rect) ? 1 : 0;
}

// Only the position changes, here and in MoveHandleTo. The render pass applies it outside the
// compiled list, so the list stays valid.
void JSolid::MoveTo(const JRect& r) {
  CGeometry3D::MovePtTo(m_ptPosition, r.minPoint(), r.maxPoint());
}

void JSolid::MoveHandleTo(int, JPoint3d p) { m_ptPosition = p; }

// The index counts through the vertices of all faces in turn. With faces of 4 and 3 vertices,
// index 5 skips the first face and gives vertex 1 of the second, while index 7 returns 0 and
// leaves out unchanged.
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
