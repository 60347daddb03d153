// DXF import: the callback object that dxflib drives, and ReadDxf, which checks the
// file before any of it reaches the caller's database.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "DxfCommon.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/JVertexArray.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

bool ParseInt(const std::string& s, long& v) {
  const std::string t = Trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtol(t.c_str(), &end, 10);
  return end && *end == '\0';
}

bool SamePoint(const JPoint3d& a, const JPoint3d& b) {
  return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12 &&
         std::fabs(a.z - b.z) < 1e-12;
}

// Layouts after the first are *Paper_Space0, *Paper_Space1, ...
bool IsPaperBlock(const std::string& name) {
  const std::string n = plat::AsciiLower(name);
  return n.rfind("*paper_space", 0) == 0 || n.rfind("$paper_space", 0) == 0;
}

bool IsLayoutBlock(const std::string& name) {
  const std::string n = plat::AsciiLower(name);
  return IsPaperBlock(name) || n == "*model_space" || n == "$model_space";
}

// The groups dxflib does not hand over (full handle, thickness, constant width, vertex
// flags and face indexes), kept from the raw pairs of the entity just finished.
struct RawGroups {
  std::string handle;
  bool hasThickness = false;
  double thickness = 0.0;
  bool hasConstWidth = false;
  double constWidth = 0.0;
  int flags70 = 0;
  int face[4] = {0, 0, 0, 0};
  // The entity's own elevation: group 38 (LWPOLYLINE) or the z of group 10 (POLYLINE).
  bool hasElevation = false;
  double elevation = 0.0;
  bool hasZ = false;
  double z = 0.0;
  // Start and end width (groups 40 and 41) after each group 10: one per vertex of an
  // LWPOLYLINE, the VERTEX's own, or a POLYLINE's defaults.
  struct Widths {
    bool hasStart = false, hasEnd = false;
    double start = 0.0, end = 0.0;
  };
  std::vector<Widths> widths;
  bool lightweight = false;
  bool polyline = false;
};

// Corners of one face without repeats; fewer than three give no face.
bool AddFace(JFace3dArray& faces, const std::vector<JPoint3d>& corners) {
  JPoint3dArray pts;
  for (const JPoint3d& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    if (pts.GetSize() > 0 && SamePoint(pts[pts.GetSize() - 1], p)) continue;
    pts.Add(p);
  }
  if (pts.GetSize() > 1 && SamePoint(pts[0], pts[pts.GetSize() - 1])) pts.RemoveAt(pts.GetSize() - 1);
  if (pts.GetSize() < 3) return false;
  faces.Add(JFace3d(JVertexArray(pts)));
  return true;
}

}  // namespace

// The callback object of one import. Entities go to the database's list, or to the
// list of the block definition being read; a polyline or a run of 3DFACEs is kept
// pending until it is complete, so that lists learn its full extent.
class JDxf_CreationClass : public DL_CreationAdapter {
 public:
  explicit JDxf_CreationClass(JDatabase* database) : m_pDatabase(database) { endBlock(); }
  ~JDxf_CreationClass() override {
    delete m_pPending;
  }

  int Recognised() const { return m_nRecognised; }
  void Finish() { FlushPending(); }

  void processCodeValuePair(unsigned int code, const std::string& value) override {
    switch (code) {
      case 0: {
        m_Done = std::move(m_Cur);
        m_Cur = RawGroups();
        const std::string type = Trim(value);
        m_Cur.lightweight = type == "LWPOLYLINE";
        m_Cur.polyline = m_Cur.lightweight || type == "POLYLINE" || type == "VERTEX";
        break;
      }
      case 10:
        if (m_Cur.polyline) m_Cur.widths.emplace_back();
        break;
      case 40:
      case 41:
        if (!m_Cur.widths.empty()) {
          RawGroups::Widths& w = m_Cur.widths.back();
          const double v = plat::CAtof(value.c_str());
          if (!std::isfinite(v)) break;
          (code == 40 ? w.hasStart : w.hasEnd) = true;
          (code == 40 ? w.start : w.end) = v;
        }
        break;
      case 5: {
        std::string h = Trim(value);
        for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        m_Cur.handle = h;
        break;
      }
      case 39:
        m_Cur.hasThickness = true;
        m_Cur.thickness = plat::CAtof(value.c_str());
        break;
      case 30:
        if (!m_Cur.hasZ) {
          m_Cur.hasZ = true;
          m_Cur.z = plat::CAtof(value.c_str());
        }
        break;
      case 38:
        m_Cur.hasElevation = true;
        m_Cur.elevation = plat::CAtof(value.c_str());
        break;
      case 43:
        m_Cur.hasConstWidth = true;
        m_Cur.constWidth = plat::CAtof(value.c_str());
        break;
      case 70: {
        long v = 0;
        if (ParseInt(value, v)) m_Cur.flags70 = static_cast<int>(v);
        break;
      }
      case 71: case 72: case 73: case 74: {
        long v = 0;
        if (ParseInt(value, v) && v > -1000000000L && v < 1000000000L)
          m_Cur.face[code - 71] = static_cast<int>(v);
        break;
      }
      default:
        break;
    }
  }

  void setVariableString(const std::string& key, const std::string& value, int) override {
    ++m_nRecognised;
    if (key == "$ACADVER") m_nVersion = quordxf::VersionNumber(Trim(value));
    if (key == "$DWGCODEPAGE") m_sCodePage = Trim(value);
  }
  void setVariableInt(const std::string&, int, int) override { ++m_nRecognised; }
  void setVariableDouble(const std::string&, double, int) override { ++m_nRecognised; }
  void setVariableVector(const std::string&, double, double, double, int) override {
    ++m_nRecognised;
  }

  void addLayer(const DL_LayerData& data) override {
    ++m_nRecognised;
    const DL_Attributes& a = getAttributes();
    const std::string name = Name(data.name);
    JLayer layer(name, name, quordxf::ColourFromDxf(a.getColor(), a.getColor24()),
                 a.getLinetype().empty() ? "BYLAYER" : Name(a.getLinetype()));
    layer.Setflags(data.flags);  // bits: 1 frozen, 4 locked
    layer.bOff = (data.off || a.getColor() < 0) ? 1 : 0;
    JLayerArray& table = m_pDatabase->m_LayerArray;
    for (JLayer& old : table) {
      if (quordxf::NameKey(old.Name) == quordxf::NameKey(name)) {
        old = layer;
        return;
      }
    }
    table.push_back(layer);
  }

  void addTextStyle(const DL_StyleData& data) override {
    ++m_nRecognised;
    const std::string name = Name(data.name);
    if (name.empty()) return;
    std::string font = Name(data.primaryFontFile);
    const std::string lower = plat::AsciiLower(font);
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".shx") == 0) {
      std::string bare = font;
      for (char& c : bare)
        if (c == '\\') c = '/';
      const std::size_t slash = bare.rfind('/');
      if (slash != std::string::npos) font = font.substr(slash + 1);
    }
    const double height = data.fixedTextHeight > 0 ? data.fixedTextHeight : data.lastHeightUsed;
    JFont style(name, name, font, Name(data.bigFontFile), height,
                data.widthFactor > 0 ? data.widthFactor : 1.0);
    m_pDatabase->m_FontArray.AddValue(style);
  }

  void addBlock(const DL_BlockData& data) override {
    ++m_nRecognised;
    FlushPending();
    const std::string name = Name(data.name);
    if (IsLayoutBlock(name)) {
      // Its entities join the drawing's list, in the space the block stands for.
      m_bPaperBlock = IsPaperBlock(name);
      return;
    }
    endBlock();  // a definition never opens inside another one
    auto* def = new JBlockTable();
    def->m_sBlockName = name;
    def->m_ptBase = JPoint3d(data.bpx, data.bpy, data.bpz);
    m_pList->AddImgToDb(def, m_pDatabase, m_pIndexing);
    Apply(def, false);
    m_pList = &def->m_images;
    m_pIndexing = nullptr;
  }

  void endBlock() override {
    FlushPending();
    m_bPaperBlock = false;
    m_pList = &m_pDatabase->m_ImageArray;
    m_pIndexing = m_pDatabase;
  }

  void addPoint(const DL_PointData& d) override {
    auto* e = new JPoint();
    e->m_ptPosition = JPoint3d(d.x, d.y, d.z);
    Add(e, true);
  }

  void addLine(const DL_LineData& d) override {
    auto* e = new JLine(JPoint3d(d.x1, d.y1, d.z1), JPoint3d(d.x2, d.y2, d.z2), std::string());
    Add(e, true);
  }

  void addArc(const DL_ArcData& d) override {
    const JPoint3d n = Normal();
    const double off = quordxf::OcsAngleOffset(n);
    auto* e = new JArc(quordxf::OcsToWcs(JPoint3d(d.cx, d.cy, d.cz), n), d.radius,
                       d.angle1 * kPi / 180.0 + off, d.angle2 * kPi / 180.0 + off, 0,
                       std::string());
    e->m_Normal = n;
    Add(e, true);
  }

  void addCircle(const DL_CircleData& d) override {
    const JPoint3d n = Normal();
    auto* e = new JCircle(quordxf::OcsToWcs(JPoint3d(d.cx, d.cy, d.cz), n), d.radius,
                          std::string());
    e->m_ptCircleNormal = n;
    e->m_Normal = n;
    Add(e, true);
  }

  void addPolyline(const DL_PolylineData& d) override {
    FlushPending();
    ++m_nRecognised;
    m_nPolyFlags = d.flags;
    m_PolyNormal = Normal();
    // dxflib reads group 38 only; an R12 POLYLINE keeps its elevation in group 30.
    m_dElevation = m_Done.hasElevation ? m_Done.elevation : m_Done.hasZ ? m_Done.z : d.elevation;
    if (!std::isfinite(m_dElevation)) m_dElevation = 0.0;
    m_nMeshM = static_cast<int>(d.m);
    m_nMeshN = static_cast<int>(d.n);
    m_MeshVertices.clear();
    m_MeshFaces.clear();
    if (d.flags & (16 | 64)) {
      // A polygon or polyface mesh becomes a solid when its sequence ends.
      auto* s = new JSolid();
      m_PendingRaw = m_Done;
      SetPending(s, false);
      m_bMesh = true;
      return;
    }
    auto* p = new JPolyLine();
    p->m_bClosed = (d.flags & 1) ? 1 : 0;
    p->m_Normal = m_PolyNormal;
    if (m_Done.hasConstWidth) p->m_dWidth = m_Done.constWidth;
    m_nVertex = 0;
    m_DefaultWidths = (!m_Done.lightweight && !m_Done.widths.empty()) ? m_Done.widths.front()
                                                                      : RawGroups::Widths();
    m_PendingRaw = m_Done;
    SetPending(p, false);
    m_bMesh = false;
  }

  void addVertex(const DL_VertexData& d) override {
    if (!m_pPending) return;  // a vertex with no polyline is dropped
    const int vflags = m_Done.flags70;
    if (m_bMesh) {
      if ((m_nPolyFlags & 64) && (vflags & 128) && !(vflags & 64)) {
        m_MeshFaces.push_back({m_Done.face[0], m_Done.face[1], m_Done.face[2], m_Done.face[3]});
      } else {
        m_MeshVertices.push_back(JPoint3d(d.x, d.y, d.z));
      }
      return;
    }
    auto* p = dynamic_cast<JPolyLine*>(m_pPending);
    if (!p) return;
    if (vflags & 16) return;  // spline frame control point
    JPoint3d at(d.x, d.y, d.z);
    if (!(m_nPolyFlags & 8)) {
      // 2-D polylines: vertices in the object coordinate system at the elevation.
      if (std::fabs(at.z) < 1e-300) at.z = m_dElevation;
      at = quordxf::OcsToWcs(at, m_PolyNormal);
    }
    p->addVertexAt(at, d.bulge);
    // Widths of the segment that starts here: the LWPOLYLINE's record of this vertex,
    // or the VERTEX's own, falling back on the POLYLINE's defaults.
    RawGroups::Widths w = m_DefaultWidths;
    const RawGroups::Widths* own = nullptr;
    if (m_PendingRaw.lightweight) {
      if (m_nVertex < m_PendingRaw.widths.size()) own = &m_PendingRaw.widths[m_nVertex];
    } else if (!m_Done.widths.empty()) {
      own = &m_Done.widths.front();
    }
    ++m_nVertex;
    if (own && own->hasStart) w.start = own->start;
    if (own && own->hasEnd) w.end = own->end;
    p->m_StartWidths.push_back(w.start);
    p->m_EndWidths.push_back(w.end);
  }

  void endSequence() override {
    if (m_bMesh) BuildMesh();
    FlushPending();
  }

  void addInsert(const DL_InsertData& d) override {
    const JPoint3d n = Normal();
    JPoint3d scale(d.sx, d.sy, d.sz);
    double angle = 0.0;
    quordxf::InsertToModel(n, d.angle * kPi / 180.0, scale, angle);
    auto* e =
        new JBlock(quordxf::OcsToWcs(JPoint3d(d.ipx, d.ipy, d.ipz), n), Name(d.name), scale, angle);
    Add(e, false);
  }

  void addTrace(const DL_TraceData& d) override { AddFlatFill(d); }
  void addSolid(const DL_SolidData& d) override { AddFlatFill(d); }

  void add3dFace(const DL_3dFaceData& d) override {
    std::vector<JPoint3d> c;
    for (int i = 0; i < 4; ++i) c.push_back(JPoint3d(d.x[i], d.y[i], d.z[i]));
    // A run of faces with the same attributes is one solid, as the writer puts a
    // solid out as one 3DFACE per face.
    const DL_Attributes& a = getAttributes();
    const std::string key = a.getLayer() + '\x1f' + std::to_string(a.getColor()) + '\x1f' +
                            std::to_string(a.getColor24()) + '\x1f' + a.getLinetype() +
                            (a.isInPaperSpace() ? "\x1fP" : "\x1fM");
    auto* open = dynamic_cast<JSolid*>(m_pPending);
    if (open && m_bFaceRun && key == m_sFaceKey) {
      ++m_nRecognised;
      AddFace(open->m_Faces, c);
      return;
    }
    FlushPending();
    ++m_nRecognised;
    auto* s = new JSolid();
    if (!AddFace(s->m_Faces, c)) {
      delete s;
      return;
    }
    m_PendingRaw = m_Done;
    SetPending(s, false);
    m_bFaceRun = true;
    m_sFaceKey = key;
  }

  void addText(const DL_TextData& d) override {
    auto* t = new JText();
    FillText(t, d);
    Add(t, true);
  }

  void addAttribute(const DL_AttributeData& d) override {
    auto* t = new JText();
    FillText(t, d);
    t->m_sSpare1 = Text(d.tag);  // the attribute tag
    Add(t, true);
  }

  void addMTextChunk(const std::string& text) override {
    // Pieces come in file order ahead of the final part; a hostile file cannot grow
    // the text past what it holds itself.
    m_sChunks += text;
  }

  void addMText(const DL_MTextData& d) override {
    auto* t = new JText();
    const JPoint3d n = Normal();
    t->m_InsertPoint = JPoint3d(d.ipx, d.ipy, d.ipz);
    t->m_AlignPoint = t->m_InsertPoint;
    t->m_Normal = n;
    static const int kHorz[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    static const int kVert[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const int ap = d.attachmentPoint;
    t->m_nHorzAlign = (ap >= 1 && ap <= 9) ? kHorz[ap - 1] : 1;
    t->m_nVertAlign = (ap >= 1 && ap <= 9) ? kVert[ap - 1] : 1;
    t->m_sStyle = Name(d.style);
    t->m_Font = m_pDatabase->m_FontArray.GetStyleByName(t->m_sStyle);
    if (d.height > 0) t->m_dHeight = d.height;
    // The direction vector, when there is one, decides the rotation; the normal
    // stays the extrusion.
    if (std::fabs(d.dirx) > 1e-12 || std::fabs(d.diry) > 1e-12) {
      const JPoint3d dir = quordxf::WcsToOcs(JPoint3d(d.dirx, d.diry, d.dirz), n);
      t->m_dAngle = std::atan2(dir.y, dir.x);
    } else {
      t->m_dAngle = d.angle * kPi / 180.0;  // dxflib hands the MTEXT angle in degrees
    }
    t->m_sText = Text(m_sChunks + d.text);
    m_sChunks.clear();
    Add(t, true);
  }

  void endEntity() override {}

 private:
  JPoint3d Normal() {
    const DL_Extrusion* x = getExtrusion();
    if (!x) return JPoint3d(0, 0, 1);
    const double* v = x->getDirection();
    JPoint3d n(v[0], v[1], v[2]);
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(l > 1e-12) || !std::isfinite(l)) return JPoint3d(0, 0, 1);
    return JPoint3d(n.x / l, n.y / l, n.z / l);
  }

  std::string Text(const std::string& raw) const {
    return quordxf::DecodeText(raw, m_nVersion, m_sCodePage);
  }
  std::string Name(const std::string& raw) const { return Text(raw); }

  void FillText(JText* t, const DL_TextData& d) {
    const JPoint3d n = Normal();
    const JPoint3d p10 = quordxf::OcsToWcs(JPoint3d(d.ipx, d.ipy, d.ipz), n);
    const JPoint3d p11 = quordxf::OcsToWcs(JPoint3d(d.apx, d.apy, d.apz), n);
    const int h = (d.hJustification >= 0 && d.hJustification <= 5) ? d.hJustification : 0;
    const int v = (d.vJustification >= 0 && d.vJustification <= 3) ? d.vJustification : 0;
    // One mapping, mirrored by the writer: the model's insertion point is where the
    // text is anchored (group 11 for justified texts, group 10 otherwise; aligned and
    // fitted texts keep their two baseline ends as insertion and second point).
    if (h == 3 || h == 5) {
      t->m_InsertPoint = p10;
      t->m_AlignPoint = p11;
    } else if (h != 0 || v != 0) {
      t->m_InsertPoint = p11;
      t->m_AlignPoint = p10;
    } else {
      t->m_InsertPoint = p10;
      t->m_AlignPoint = p10;
    }
    t->m_Normal = n;
    t->m_nHorzAlign = h;
    t->m_nVertAlign = 3 - v;
    t->m_sStyle = Name(d.style);
    t->m_Font = m_pDatabase->m_FontArray.GetStyleByName(t->m_sStyle);
    t->m_dHeight = d.height;
    t->m_dWidthFactor = d.xScaleFactor > 0 ? d.xScaleFactor : 1.0;
    t->m_sText = Text(d.text);
    t->m_dAngle = d.angle;
  }

  template <class Fill>
  void AddFlatFill(const Fill& d) {
    FlushPending();
    ++m_nRecognised;
    const JPoint3d n = Normal();
    // SOLID and TRACE corners run 1, 2, 4, 3 around the outline.
    const int order[4] = {0, 1, 3, 2};
    std::vector<JPoint3d> c;
    for (int i : order) c.push_back(quordxf::OcsToWcs(JPoint3d(d.x[i], d.y[i], d.z[i]), n));
    auto* s = new JSolid();
    if (!AddFace(s->m_Faces, c)) {
      delete s;
      return;
    }
    m_PendingRaw = m_Done;
    SetPending(s, false);
    FlushPending();
  }

  void BuildMesh() {
    auto* s = dynamic_cast<JSolid*>(m_pPending);
    if (!s) return;
    const int nv = static_cast<int>(m_MeshVertices.size());
    if (m_nPolyFlags & 64) {
      for (const auto& f : m_MeshFaces) {
        std::vector<JPoint3d> c;
        for (int k = 0; k < 4; ++k) {
          const int i = std::abs(f[static_cast<std::size_t>(k)]);
          if (i >= 1 && i <= nv) c.push_back(m_MeshVertices[static_cast<std::size_t>(i - 1)]);
        }
        AddFace(s->m_Faces, c);
      }
    } else {
      const int m = m_nMeshM, n = m_nMeshN;
      if (m >= 2 && n >= 2 && static_cast<long long>(m) * n <= nv) {
        const bool closeM = m_nPolyFlags & 1, closeN = m_nPolyFlags & 32;
        auto at = [&](int i, int j) { return m_MeshVertices[static_cast<std::size_t>(i * n + j)]; };
        for (int i = 0; i < (closeM ? m : m - 1); ++i) {
          for (int j = 0; j < (closeN ? n : n - 1); ++j) {
            const int i2 = (i + 1) % m, j2 = (j + 1) % n;
            AddFace(s->m_Faces, {at(i, j), at(i, j2), at(i2, j2), at(i2, j)});
          }
        }
      }
    }
    m_MeshVertices.clear();
    m_MeshFaces.clear();
    m_bMesh = false;
  }

  void SetPending(JImage* e, bool) {
    m_pPending = e;
    m_PendingAttr = getAttributes();
    m_bFaceRun = false;
  }

  void FlushPending() {
    if (!m_pPending) return;
    JImage* e = m_pPending;
    m_pPending = nullptr;
    m_bFaceRun = false;
    if (m_bMesh) {
      BuildMesh();
    }
    if (auto* s = dynamic_cast<JSolid*>(e); s && s->m_Faces.GetSize() == 0) {
      delete e;  // a mesh without a face
      return;
    }
    if (auto* p = dynamic_cast<JPolyLine*>(e);
        p && p->m_StartWidths.isZero() && p->m_EndWidths.isZero()) {
      // A thin polyline or one of constant width keeps no per-segment widths.
      p->m_StartWidths.clear();
      p->m_EndWidths.clear();
    }
    const RawGroups saved = m_Done;
    m_Done = m_PendingRaw;
    m_pList->AddImgToDb(e, m_pDatabase, m_pIndexing);
    ApplyRaw(e, m_PendingAttr, !dynamic_cast<JPolyLine*>(e));
    m_Done = saved;
  }

  void Add(JImage* e, bool thicknessIsDepth) {
    FlushPending();
    ++m_nRecognised;
    m_pList->AddImgToDb(e, m_pDatabase, m_pIndexing);
    Apply(e, thicknessIsDepth);
  }

  void Apply(JImage* e, bool thicknessIsDepth) { ApplyRaw(e, getAttributes(), thicknessIsDepth); }

  void ApplyRaw(JImage* e, const DL_Attributes& a, bool thicknessIsDepth) {
    const std::string layer = Name(a.getLayer());
    e->m_sLayer = layer.empty() ? "0" : layer;
    e->m_nColor = quordxf::ColourFromDxf(a.getColor(), a.getColor24());
    if (thicknessIsDepth && m_Done.hasThickness) e->m_dWidth = m_Done.thickness;
    const std::string lt = a.getLinetype();
    e->m_sLineType = lt.empty() ? "BYLAYER" : Name(lt);
    e->m_dLineTypeScale = a.getLinetypeScale();
    e->m_sHandle = m_Done.handle;
    const bool paper = a.isInPaperSpace() || m_bPaperBlock;
    e->m_nSpaceFlag = paper ? JDatabaseDxf::kPaperSpace : JDatabaseDxf::kModelSpace;
  }

 private:
  JDatabase* m_pDatabase;
  JImageArray* m_pList = nullptr;
  JDatabase* m_pIndexing = nullptr;
  int m_nVersion = 14;
  std::string m_sCodePage;
  int m_nRecognised = 0;
  bool m_bPaperBlock = false;

  RawGroups m_Cur, m_Done, m_PendingRaw;
  DL_Attributes m_PendingAttr;
  JImage* m_pPending = nullptr;
  bool m_bFaceRun = false;
  std::string m_sFaceKey;
  bool m_bMesh = false;
  int m_nPolyFlags = 0;
  JPoint3d m_PolyNormal{0, 0, 1};
  double m_dElevation = 0.0;
  std::size_t m_nVertex = 0;
  RawGroups::Widths m_DefaultWidths;
  int m_nMeshM = 0, m_nMeshN = 0;
  std::vector<JPoint3d> m_MeshVertices;
  std::vector<std::array<int, 4>> m_MeshFaces;
  std::string m_sChunks;
};

namespace {

// Checks the group structure before dxflib sees the text: every code line a number,
// no line longer than the parser takes whole, and no element count that the rest of
// the file cannot hold (dxflib sizes its vertex, knot and leader arrays by them).
bool CheckGroups(const std::string& bytes, std::string& why) {
  if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0) {
    why = "is a binary DXF file, which is not supported";
    return false;
  }
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // offset, length
  lines.reserve(bytes.size() / 8 + 1);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::size_t len = end - pos;
    if (len > 0 && bytes[pos + len - 1] == '\r') --len;
    if (len >= DL_DXF_MAXLINE - 2) {
      why = plat::CFormat("is damaged: line %zu is longer than %d bytes", lines.size() + 1,
                          DL_DXF_MAXLINE - 3);
      return false;
    }
    lines.emplace_back(pos, len);
    pos = end + 1;
  }
  const std::size_t pairs = lines.size() / 2;
  std::string entity;
  bool counted = false;
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::string codeText = bytes.substr(lines[2 * i].first, lines[2 * i].second);
    long code = 0;
    if (!ParseInt(codeText, code) || code < -5 || code > 1071) {
      if (Trim(codeText).empty() && i + 1 == pairs) break;  // blank lines at the end
      why = plat::CFormat("is damaged: line %zu is not a group code", 2 * i + 1);
      return false;
    }
    const std::string value = bytes.substr(lines[2 * i + 1].first, lines[2 * i + 1].second);
    if (code == 0) {
      entity = Trim(value);
      counted = entity == "LWPOLYLINE" || entity == "SPLINE" || entity == "LEADER" ||
                entity == "HATCH" || entity == "MLINE" || entity == "MPOLYGON";
      continue;
    }
    if (counted && ((code >= 72 && code <= 76) || (code >= 90 && code <= 98))) {
      long n = 0;
      if (ParseInt(value, n) && (n < 0 || static_cast<unsigned long>(n) > pairs - i)) {
        why = plat::CFormat("is damaged: %s holds a count of %ld (line %zu)", entity.c_str(),
                            n, 2 * i + 2);
        return false;
      }
    }
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  char buf[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Entities inside block definitions learn their database too.
void Adopt(JImageArray& list, JDatabase* db) {
  for (int i = 0; i < list.GetSize(); ++i) {
    JImage* e = list.GetAt(i);
    if (!e) continue;
    e->SetDatabase(db);
    if (auto* def = dynamic_cast<JBlockTable*>(e)) Adopt(def->m_images, db);
  }
}

}  // namespace

int JDatabaseDxf::DxfVersionNumber(const std::string& versionText) {
  return quordxf::VersionNumber(versionText);
}

int JDatabaseDxf::ReadDxf(JDatabase& db, const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    plat::Ui().Diagnostic(path + " could not be opened.");
    return 0;
  }
  std::string why;
  if (!CheckGroups(bytes, why)) {
    plat::Ui().Diagnostic("The DXF file " + path + " " + why + "; nothing was read.");
    return 0;
  }
  // The drawing is built aside and takes the caller's place only when it was read.
  JDatabase fresh;
  fresh.Reset();
  int recognised = 0;
  // dxflib hands the raw group pairs (full handles, thickness) to the callbacks only
  // when it reads a file, so the checked bytes are parsed from a private copy: what
  // was checked is what is read.
  const std::string copy = plat::UniqueTempPath("dxf", ".dxf");
  {
    FILE* f = std::fopen(copy.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) f = nullptr;
    if (!written || !f) {
      std::remove(copy.c_str());
      plat::Ui().Diagnostic("The DXF file " + path + " could not be read: no room for a work copy.");
      return 0;
    }
  }
  bytes.clear();
  bytes.shrink_to_fit();
  try {
    JDxf_CreationClass creator(&fresh);
    DL_Dxf dxf;
    const bool read = dxf.in(copy, &creator);
    std::remove(copy.c_str());
    if (!read) {
      plat::Ui().Diagnostic("The DXF file " + path + " could not be read.");
      return 0;
    }
    creator.Finish();
    recognised = creator.Recognised();
  } catch (const std::exception& e) {
    std::remove(copy.c_str());
    plat::Ui().Diagnostic("The DXF file " + path + " is damaged (" + e.what() +
                          "); nothing was read.");
    return 0;
  }
  if (recognised == 0) {
    plat::Ui().Diagnostic("The file " + path + " holds nothing that DXF import recognises.");
    return 0;
  }
  db.Reset();
  db.m_ImageArray = std::move(fresh.m_ImageArray);
  Adopt(db.m_ImageArray, &db);
  db.m_LayerArray = fresh.m_LayerArray;
  db.m_FontArray = fresh.m_FontArray;
  db.m_mapGuid = std::move(fresh.m_mapGuid);
  db.m_mapBlock = std::move(fresh.m_mapBlock);
  return 1;
}
