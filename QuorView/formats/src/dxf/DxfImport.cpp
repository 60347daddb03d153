// DXF import: the callback object that dxflib drives, and ReadDxf, which checks the
// file before any of it reaches the caller's database.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DxfCommon.h"
#include "QuorDxf/DxfGroups.h"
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
#include "QuorView/Tessellation.h"
#include "core/AngleConst.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

using quorview::kPi;

std::string_view Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::string Trim(const std::string& s) { return std::string(Trim(std::string_view(s))); }

bool ParseInt(std::string_view s, long& v) {
  const std::string_view t = Trim(s);
  if (t.empty()) return false;
  // Group values are short; a longer one is no number this reads anyway.
  char buf[64];
  if (t.size() >= sizeof buf) {
    const std::string copy(t);
    char* end = nullptr;
    v = std::strtol(copy.c_str(), &end, 10);
    return end && *end == '\0';
  }
  std::memcpy(buf, t.data(), t.size());
  buf[t.size()] = '\0';
  char* end = nullptr;
  v = std::strtol(buf, &end, 10);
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
  std::string type;     // the group 0 that opened it
  std::string section;  // the section it lies in
  bool taken = false;   // a callback of ours brought it in (or chose to leave it out)
  std::string name;     // group 2
  bool hasAngle = false;
  double angle = 0.0;               // group 50 as written (degrees)
  double dir[3] = {0.0, 0.0, 0.0};  // groups 11, 21, 31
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
  // The dash lengths of an LTYPE record (group 49), and every pair of a HATCH, which
  // dxflib does not hand over whole (polyline boundaries, the loops' order).
  std::vector<double> dashes;
  std::vector<std::pair<int, std::string>> pairs;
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
  void Finish() {
    FinishRecord(m_Cur);
    FlushPending();
    NoteLeftOut(m_Done);
    NoteLeftOut(m_Cur);
    for (const std::string& name : m_DimBlocksToFind)
      if (m_pDatabase->FindBlockTable(name) < 0) ++m_LeftOut["DIMENSION (without its block)"];
  }
  // Entities of the file that did not come in, by kind.
  const std::map<std::string, int>& LeftOut() const { return m_LeftOut; }

  // The name of the layout whose block record is *Paper_Space (the layout its entities
  // belong to); a file whose layouts name no such record gives its first paper layout.
  std::string PaperLayout() const {
    const Layout* best = nullptr;
    for (const Layout& l : m_Layouts) {
      if (plat::AsciiLower(l.name) == "model" || l.name.empty()) continue;
      if (!m_sPaperRecord.empty() && l.record == m_sPaperRecord) return Text(l.name);
      if (!best || l.order < best->order) best = &l;
    }
    return best ? Text(best->name) : std::string();
  }

  void processCodeValuePair(unsigned int code, const std::string& value) override {
    NoteLayoutGroup(code, value);
    if (code != 0 && m_Cur.type == "HATCH") m_Cur.pairs.emplace_back(static_cast<int>(code), value);
    if (code == 49 && m_Cur.type == "LTYPE") {
      const double v = plat::CAtof(value.c_str());
      if (std::isfinite(v)) m_Cur.dashes.push_back(v);
    }
    switch (code) {
      case 0: {
        FinishRecord(m_Cur);
        NoteLeftOut(m_Done);
        m_Done = std::move(m_Cur);
        m_Cur = RawGroups();
        const std::string type = Trim(value);
        m_Cur.type = type;
        m_Cur.section = m_sSection;
        m_Cur.lightweight = type == "LWPOLYLINE";
        m_Cur.polyline = m_Cur.lightweight || type == "POLYLINE" || type == "VERTEX";
        break;
      }
      case 2:
        m_Cur.name = Trim(value);
        if (m_Cur.type == "SECTION") m_sSection = m_Cur.name;
        break;
      case 10:
        if (m_Cur.polyline) m_Cur.widths.emplace_back();
        break;
      case 11:
      case 21:
      case 31:
        m_Cur.dir[(code - 11) / 10] = plat::CAtof(value.c_str());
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
      case 50:
        m_Cur.hasAngle = true;
        m_Cur.angle = plat::CAtof(value.c_str());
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
  void setVariableDouble(const std::string& key, double value, int) override {
    ++m_nRecognised;
    // A scale that cannot be one keeps the default rather than hiding every pattern.
    if (key == "$LTSCALE" && value > 0 && std::isfinite(value)) m_pDatabase->m_dLineTypeScale = value;
  }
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
    m_Done.taken = true;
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
      s->m_nDisplayMode = JSolid::kMeshOnly;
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
    m_Done.taken = true;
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
    s->m_nDisplayMode = JSolid::kMeshOnly;  // a plan shows the edges of 3-D faces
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
    if (m_Done.flags70 & 1) {  // invisible: kept out rather than shown
      m_Done.taken = true;
      ++m_LeftOut["ATTRIB (invisible)"];
      return;
    }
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
    // stays the extrusion. Both are taken from the groups themselves: what dxflib
    // hands over for group 50 depends on state of its own. The model measures the
    // angle in the plane +Z turned onto the normal, the file from the x axis the
    // arbitrary-axis rule gives that plane.
    const double* v = m_Done.dir;
    if (std::fabs(v[0]) > 1e-12 || std::fabs(v[1]) > 1e-12) {
      const JPoint3d dir = quordxf::WcsToOcs(JPoint3d(v[0], v[1], v[2]), n);
      t->m_dAngle = std::atan2(dir.y, dir.x) + quordxf::OcsAngleOffset(n);
    } else {
      t->m_dAngle = (m_Done.hasAngle ? m_Done.angle * kPi / 180.0 : 0.0) + quordxf::OcsAngleOffset(n);
    }
    t->m_sText = quordxf::DecodeMText(m_sChunks + d.text, m_nVersion, m_sCodePage);
    m_sChunks.clear();
    Add(t, true);
  }

  // An ellipse or elliptical arc: a polyline through points of the curve, spaced as
  // arcs are smoothed (pieces per turn and longest piece, measured on the major axis).
  void addEllipse(const DL_EllipseData& d) override {
    FlushPending();
    m_Done.taken = true;
    const JPoint3d n = Normal();
    const JPoint3d c(d.cx, d.cy, d.cz), major(d.mx, d.my, d.mz);
    const double a = std::sqrt(major.x * major.x + major.y * major.y + major.z * major.z);
    double t0 = d.angle1, t1 = d.angle2;
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(d.ratio) || !std::isfinite(t0) ||
        !std::isfinite(t1)) {
      ++m_LeftOut["ELLIPSE (degenerate)"];
      return;
    }
    // The sweep decides a whole ellipse before the parameters are brought into one
    // turn (without a loop: they may be of any size).
    double sweep = t1 - t0;
    if (!std::isfinite(sweep) || sweep >= 2 * kPi - 1e-9) {
      sweep = 2 * kPi;
    } else {
      sweep = std::fmod(sweep, 2 * kPi);
      if (sweep < 0) sweep += 2 * kPi;
      if (sweep <= 1e-12) sweep = 2 * kPi;
    }
    t0 = std::fmod(t0, 2 * kPi);
    t1 = t0 + sweep;
    const bool full = sweep == 2 * kPi;
    const JPoint3d u(major.x / a, major.y / a, major.z / a);
    const double b = a * std::fabs(d.ratio);
    const JPoint3d w(n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x);
    auto* p = new JPolyLine();
    double step = 0;
    const int pieces = quorview::CurveSegmentCount(step, a, t0, full ? t0 + 2 * kPi : t1,
                                                   p->m_dSmooth, p->m_dSmoothLen);
    const int last = full ? pieces - 1 : pieces;
    for (int i = 0; i <= last; ++i) {
      const double t = (i == pieces) ? t1 : t0 + i * step;
      const double ct = std::cos(t), st = std::sin(t);
      p->addVertexAt(JPoint3d(c.x + a * ct * u.x + b * st * w.x, c.y + a * ct * u.y + b * st * w.y,
                              c.z + a * ct * u.z + b * st * w.z),
                     0.0);
    }
    p->m_bClosed = full ? 1 : 0;
    p->m_Normal = n;
    Add(p, false);
  }

  void addSpline(const DL_SplineData& d) override {
    FlushPending();
    m_Done.taken = true;
    m_bSpline = true;
    m_nSplineDegree = static_cast<int>(d.degree);
    m_nSplineFlags = d.flags;
    m_SplineKnots.clear();
    m_SplineControl.clear();
    m_SplineWeights.clear();
    m_SplineFit.clear();
    m_SplineTangents[0] = JPoint3d(d.tangentStartX, d.tangentStartY, d.tangentStartZ);
    m_SplineTangents[1] = JPoint3d(d.tangentEndX, d.tangentEndY, d.tangentEndZ);
    m_SplineAttr = getAttributes();
    m_SplineRaw = m_Done;
    m_SplineNormal = Normal();
  }
  void addKnot(const DL_KnotData& d) override {
    if (m_bSpline) m_SplineKnots.push_back(d.k);
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (!m_bSpline) return;
    m_SplineControl.push_back(JPoint3d(d.x, d.y, d.z));
    m_SplineWeights.push_back(d.w > 0 && std::isfinite(d.w) ? d.w : 1.0);
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (m_bSpline) m_SplineFit.push_back(JPoint3d(d.x, d.y, d.z));
  }

  // A dimension comes in as a reference to the block that draws it.
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { AddDimension(); }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { AddDimension(); }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { AddDimension(); }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override {
    AddDimension();
  }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override {
    AddDimension();
  }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override {
    AddDimension();
  }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override {
    AddDimension();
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
    // In the model the angle is measured in the plane +Z turned onto the normal (as an
    // arc's), in the file from the axis of the arbitrary-axis rule.
    t->m_dAngle = d.angle + quordxf::OcsAngleOffset(n);
    t->m_nMirror = d.textGenerationFlags & 6;
  }

  template <class Fill>
  void AddFlatFill(const Fill& d) {
    m_Done.taken = true;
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

  void AddDimension() {
    m_Done.taken = true;
    const std::string name = Name(m_Done.name);
    // Inside a block definition the dimension's own block may still follow.
    if (name.empty() || (m_pIndexing && m_pDatabase->FindBlockTable(name) < 0)) {
      FlushPending();
      ++m_LeftOut["DIMENSION (without its block)"];
      return;
    }
    if (!m_pIndexing) m_DimBlocksToFind.push_back(name);
    Add(new JBlock(JPoint3d(0, 0, 0), name, JPoint3d(1, 1, 1), 0.0), false);
  }

  // The spline read last, as a polyline: its NURBS curve sampled until every piece
  // lies within the tolerance arcs are smoothed to, or its fit points when it has no
  // control points.
  void FlushSpline() {
    if (!m_bSpline) return;
    m_bSpline = false;
    JPoint3dArray pts;
    if ((m_SplineControl.empty() && !InterpolateFitPoints()) || !SplinePoints(pts)) {
      ++m_LeftOut["SPLINE (damaged)"];
      return;
    }
    auto* p = new JPolyLine();
    const bool closed = pts.GetSize() > 2 && SamePoint(pts[0], pts[pts.GetSize() - 1]);
    if (closed) pts.RemoveAt(pts.GetSize() - 1);
    for (int i = 0; i < pts.GetSize(); ++i) p->addVertexAt(pts[i], 0.0);
    p->m_bClosed = (closed || (m_nSplineFlags & 1)) ? 1 : 0;
    p->m_Normal = m_SplineNormal;
    ++m_nRecognised;
    const RawGroups saved = m_Done;
    m_Done = m_SplineRaw;
    m_pList->AddImgToDb(p, m_pDatabase, m_pIndexing);
    ApplyRaw(p, m_SplineAttr, false);
    m_Done = saved;
  }

  bool SplinePoints(JPoint3dArray& out) const {
    const int deg = m_nSplineDegree;
    const int nc = static_cast<int>(m_SplineControl.size());
    const auto finite = [](const JPoint3d& q) {
      return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
    };
    const std::vector<double>& k = m_SplineKnots;
    if (deg < 1 || deg > 25 || nc < deg + 1 || static_cast<int>(k.size()) != nc + deg + 1)
      return false;
    for (std::size_t i = 0; i < k.size(); ++i)
      if (!std::isfinite(k[i]) || (i > 0 && k[i] < k[i - 1])) return false;
    JPoint3d lo = m_SplineControl[0], hi = lo;
    for (const JPoint3d& q : m_SplineControl) {
      if (!finite(q)) return false;
      lo = JPoint3d(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
      hi = JPoint3d(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
    }
    const double t0 = k[static_cast<std::size_t>(deg)], t1 = k[static_cast<std::size_t>(nc)];
    if (!(t1 > t0)) return false;
    // The tolerance of a curve of the spline's size: the gap an arc of that radius
    // leaves when smoothed, and no piece longer than the smoothing length.
    const double size =
        0.5 * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                        (hi.z - lo.z) * (hi.z - lo.z));
    const JPolyLine defaults;
    const double perTurn = defaults.m_dSmooth > 2 ? defaults.m_dSmooth : 24.0;
    const double gap = size * (1 - std::cos(kPi / perTurn));
    double longest = defaults.m_dSmoothLen > 1e-5 ? defaults.m_dSmoothLen : 0.0;
    if (longest > 0) longest = std::max(longest, 4 * size / quorview::kMaxCurveSegments);
    auto at = [&](double t) { return SplineAt(t); };
    auto dist = [](const JPoint3d& a, const JPoint3d& b) {
      return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                       (a.z - b.z) * (a.z - b.z));
    };
    out.Add(at(t0));
    int budget = quorview::kMaxCurveSegments;
    // Pieces of [a, b] with the curve's points pa and pb, halved until close enough.
    struct Piece {
      double a, b;
      JPoint3d pa, pb;
      int depth;
    };
    for (int s = deg; s < nc; ++s) {
      const double ka = k[static_cast<std::size_t>(s)], kb = k[static_cast<std::size_t>(s + 1)];
      if (!(kb > ka)) continue;
      const int first = 4;  // a few pieces per span, so that no bend hides between samples
      for (int j = 0; j < first; ++j) {
        const double a = ka + (kb - ka) * j / first;
        const double b = j + 1 == first ? kb : ka + (kb - ka) * (j + 1) / first;
        std::vector<Piece> stack{{a, b, out[out.GetSize() - 1], at(b), 0}};
        while (!stack.empty()) {
          Piece p = stack.back();
          stack.pop_back();
          const double m = 0.5 * (p.a + p.b);
          const JPoint3d pm = at(m);
          const JPoint3d mid((p.pa.x + p.pb.x) / 2, (p.pa.y + p.pb.y) / 2, (p.pa.z + p.pb.z) / 2);
          const bool fine = dist(pm, mid) <= gap && (longest <= 0 || dist(p.pa, p.pb) <= longest);
          if (fine || p.depth >= 30 || budget <= 0) {
            out.Add(p.pb);
            --budget;
            continue;
          }
          stack.push_back({m, p.b, pm, p.pb, p.depth + 1});  // the later half is done last
          stack.push_back({p.a, m, p.pa, pm, p.depth + 1});
        }
      }
    }
    return true;
  }

  // A spline given by fit points only: the cubic through them with chord-length
  // parameters and its end tangents (the stored ones, else those of the parabola
  // through the first and last three points), of the length of the fit polygon.
  bool InterpolateFitPoints() {
    std::vector<JPoint3d> q;
    for (const JPoint3d& f : m_SplineFit) {
      if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) return false;
      if (q.empty() || !SamePoint(q.back(), f)) q.push_back(f);
    }
    if (q.size() < 2) return false;
    auto sub = [](const JPoint3d& a, const JPoint3d& b) {
      return JPoint3d(a.x - b.x, a.y - b.y, a.z - b.z);
    };
    auto add = [](const JPoint3d& a, const JPoint3d& b, double f) {
      return JPoint3d(a.x + f * b.x, a.y + f * b.y, a.z + f * b.z);
    };
    auto len = [](const JPoint3d& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
    const JPoint3d o = q[0];  // solved relative to the first point, for survey coordinates
    for (JPoint3d& f : q) f = sub(f, o);
    const std::size_t n = q.size() - 1;
    std::vector<double> u(n + 1, 0.0);
    for (std::size_t i = 1; i <= n; ++i) u[i] = u[i - 1] + len(sub(q[i], q[i - 1]));
    const double total = u[n];
    if (!(total > 0) || !std::isfinite(total)) return false;
    for (double& x : u) x /= total;
    u[n] = 1.0;
    // End tangents: stored, or of the parabola through three points (a line for two).
    auto estimate = [&](std::size_t a, std::size_t b, std::size_t c, bool three) {
      if (!three) return sub(q[b], q[a]);
      const JPoint3d s1 = sub(q[b], q[a]), s2 = sub(q[c], q[b]);
      const double d1 = len(s1), d2 = len(s2), w = d1 / (d1 + d2);
      // 2 s1 - ((1 - w) s1 + w s2) with the chords as unit vectors
      return add(add(JPoint3d(0, 0, 0), s1, (1 + w) / d1), s2, -w / d2);
    };
    JPoint3d t0 = m_SplineTangents[0], t1 = m_SplineTangents[1];
    if (!(len(t0) > 1e-12) || !std::isfinite(len(t0))) t0 = estimate(0, 1, 2, n >= 2);
    if (!(len(t1) > 1e-12) || !std::isfinite(len(t1))) {
      const JPoint3d back = n >= 2 ? estimate(n, n - 1, n - 2, true) : estimate(n, n - 1, 0, false);
      t1 = JPoint3d(-back.x, -back.y, -back.z);
    }
    if (!(len(t0) > 0) || !(len(t1) > 0)) return false;
    const double m0 = total / len(t0), m1 = total / len(t1);

    // Knots 0,0,0,0, u1..u(n-1), 1,1,1,1; control points P0..P(n+2), of which P0, P1,
    // P(n+1) and P(n+2) follow from the ends and their tangents.
    std::vector<double> knots(4, 0.0);
    knots.insert(knots.end(), u.begin() + 1, u.end() - 1);
    knots.insert(knots.end(), 4, 1.0);
    std::vector<JPoint3d> p(n + 3);
    p[0] = q[0];
    p[1] = add(q[0], t0, knots[4] / 3 * m0);
    p[n + 1] = add(q[n], t1, -(1 - knots[n + 2]) / 3 * m1);
    p[n + 2] = q[n];
    // C(u_k) = Q_k for k = 1..n-1: three basis functions of a knot each, a tridiagonal
    // system in P2..Pn (row r for k = r + 1).
    const std::size_t m = n - 1;
    std::vector<double> lo(m), di(m), up(m);
    std::vector<JPoint3d> rhs(m);
    for (std::size_t r = 0; r < m; ++r) {
      double nb[4];
      CubicBasis(knots, static_cast<int>(r + 4), u[r + 1], nb);
      lo[r] = nb[0];
      di[r] = nb[1];
      up[r] = nb[2];
      rhs[r] = q[r + 1];
      if (r == 0) rhs[r] = add(rhs[r], p[1], -nb[0]);
      if (r + 1 == m) rhs[r] = add(rhs[r], p[n + 1], -nb[2]);
    }
    // Elimination without pivoting: the system is banded and totally positive.
    for (std::size_t r = 1; r < m; ++r) {
      if (!(std::fabs(di[r - 1]) > 1e-300)) return false;
      const double f = lo[r] / di[r - 1];
      di[r] -= f * up[r - 1];
      rhs[r] = add(rhs[r], rhs[r - 1], -f);
    }
    for (std::size_t r = m; r-- > 0;) {
      if (!(std::fabs(di[r]) > 1e-300)) return false;
      const JPoint3d b = r + 1 < m ? add(rhs[r], p[r + 3], -up[r]) : rhs[r];
      p[r + 2] = JPoint3d(b.x / di[r], b.y / di[r], b.z / di[r]);
    }
    m_nSplineDegree = 3;
    m_SplineKnots = knots;
    m_SplineControl.clear();
    for (const JPoint3d& c : p) m_SplineControl.push_back(add(c, o, 1));
    m_SplineWeights.assign(m_SplineControl.size(), 1.0);
    return true;
  }

  // The four cubic basis functions that do not vanish in knot span s, at t.
  static void CubicBasis(const std::vector<double>& k, int s, double t, double n[4]) {
    double left[4], right[4];
    n[0] = 1.0;
    for (int j = 1; j <= 3; ++j) {
      left[j] = t - k[static_cast<std::size_t>(s + 1 - j)];
      right[j] = k[static_cast<std::size_t>(s + j)] - t;
      double saved = 0.0;
      for (int r = 0; r < j; ++r) {
        const double den = right[r + 1] + left[j - r];
        const double tmp = den != 0 ? n[r] / den : 0.0;
        n[r] = saved + right[r + 1] * tmp;
        saved = left[j - r] * tmp;
      }
      n[j] = saved;
    }
  }

  // De Boor's algorithm on the weighted control points.
  JPoint3d SplineAt(double t) const {
    const int deg = m_nSplineDegree;
    const int nc = static_cast<int>(m_SplineControl.size());
    const std::vector<double>& k = m_SplineKnots;
    int s = deg;
    while (s < nc - 1 && !(t < k[static_cast<std::size_t>(s + 1)])) ++s;
    std::vector<std::array<double, 4>> d(static_cast<std::size_t>(deg + 1));
    for (int j = 0; j <= deg; ++j) {
      const std::size_t i = static_cast<std::size_t>(j + s - deg);
      const double w = m_SplineWeights[i];
      const JPoint3d& q = m_SplineControl[i];
      d[static_cast<std::size_t>(j)] = {q.x * w, q.y * w, q.z * w, w};
    }
    for (int r = 1; r <= deg; ++r) {
      for (int j = deg; j >= r; --j) {
        const double left = k[static_cast<std::size_t>(j + s - deg)];
        const double right = k[static_cast<std::size_t>(j + 1 + s - r)];
        const double alpha = right > left ? (t - left) / (right - left) : 0.0;
        for (int c = 0; c < 4; ++c)
          d[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] =
              (1 - alpha) * d[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)] +
              alpha * d[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
      }
    }
    const auto& h = d[static_cast<std::size_t>(deg)];
    const double w = h[3] != 0 ? h[3] : 1.0;
    return JPoint3d(h[0] / w, h[1] / w, h[2] / w);
  }

  // A record whose groups are all in: a line type of the drawing's table, or a hatch.
  void FinishRecord(RawGroups& g) {
    if (g.type == "LTYPE" && g.section == "TABLES") {
      const std::string name = Name(g.name);
      const std::string key = plat::AsciiLower(name);
      if (!name.empty() && key != "bylayer" && key != "byblock") {
        JLinePattern pattern;
        pattern.elements = g.dashes;
        m_pDatabase->m_LineTypes.Set(name, pattern);
      }
    } else if (g.type == "HATCH" && (g.section == "ENTITIES" || g.section == "BLOCKS")) {
      AddHatch(g);
    }
  }

  // One boundary loop of a hatch, in the hatch's object coordinates.
  // Bulges are cut into points: a filled polyline draws its segments as chords.
  struct HatchLoop {
    std::vector<JPoint3d> pts;
    int flags = 0;
  };

  // The points after p1 on the segment p1-p2 of bulge b, up to p2.
  static void BulgePoints(std::vector<JPoint3d>& out, const JPoint3d& p1, const JPoint3d& p2,
                          double b) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, len = std::hypot(dx, dy);
    if (std::fabs(b) > 1e-9 && len > 0 && std::isfinite(b)) {
      const double f = (1 - b * b) / (4 * b);
      const double cx = (p1.x + p2.x) / 2 - dy * f, cy = (p1.y + p2.y) / 2 + dx * f;
      const double r = std::hypot(p1.x - cx, p1.y - cy), a0 = std::atan2(p1.y - cy, p1.x - cx);
      const double sweep = 4 * std::atan(b);
      const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 36))), 2, 72);
      for (int i = 1; i < n; ++i) {
        const double t = a0 + sweep * i / n;
        out.push_back(JPoint3d(cx + r * std::cos(t), cy + r * std::sin(t), 0));
      }
    }
    out.push_back(p2);
  }

  // The points of an arc or elliptic arc of a boundary, from its start to its end in
  // the loop's direction. Angles are in degrees, as the file stores them: a clockwise
  // edge keeps its angles measured the other way round.
  static void EdgeCurve(std::vector<JPoint3d>& out, double cx, double cy, double ax, double ay,
                        double ratio, double a0, double a1, bool ccw) {
    double sweep = std::fmod(a1 - a0, 360.0);
    if (!(sweep > 1e-9)) sweep += 360.0;
    if (!std::isfinite(sweep) || sweep > 360.0) sweep = 360.0;
    const double start = (ccw ? a0 : -a0) * kPi / 180.0;
    const double turn = (ccw ? sweep : -sweep) * kPi / 180.0;
    // Minor axis: the major one turned a quarter, times the ratio.
    const double bx = -ay * ratio, by = ax * ratio;
    const int n = std::clamp(static_cast<int>(std::ceil(sweep / 5.0)), 2, 72);
    for (int i = 0; i <= n; ++i) {
      const double t = start + turn * i / n;
      out.push_back(JPoint3d(cx + ax * std::cos(t) + bx * std::sin(t),
                             cy + ay * std::cos(t) + by * std::sin(t), 0));
    }
  }

  // Reads a hatch from its pairs: the boundary loops (polylines or edges), the fill.
  void AddHatch(RawGroups& g) {
    const auto& pr = g.pairs;
    std::size_t k = 0;
    auto num = [&](std::size_t i) { return plat::CAtof(pr[i].second.c_str()); };
    auto integer = [&](std::size_t i) {
      long v = 0;
      return ParseInt(pr[i].second, v) ? v : 0L;
    };
    DL_Attributes a;
    a.setLayer("0");
    a.setColor(256);
    a.setColor24(-1);
    a.setLinetype("BYLAYER");
    a.setLinetypeScale(1.0);
    JPoint3d normal(0, 0, 1);
    double elevation = 0;
    std::string pattern;
    bool solid = false;
    long loops = -1;
    // Attributes and the hatch's own groups up to the loop count.
    for (; k < pr.size() && loops < 0; ++k) {
      switch (pr[k].first) {
        case 8: a.setLayer(pr[k].second); break;
        case 62: a.setColor(static_cast<int>(integer(k))); break;
        case 420: a.setColor24(static_cast<int>(integer(k))); break;
        case 6: a.setLinetype(Trim(pr[k].second)); break;
        case 48: a.setLinetypeScale(num(k)); break;
        case 67: a.setInPaperSpace(integer(k) != 0); break;
        case 30: elevation = num(k); break;
        case 210: normal.x = num(k); break;
        case 220: normal.y = num(k); break;
        case 230: normal.z = num(k); break;
        case 2: pattern = Name(Trim(pr[k].second)); break;
        case 70: solid = integer(k) & 1; break;
        case 91: loops = integer(k); break;
        default: break;
      }
    }
    const double nl = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    normal = (nl > 1e-12 && std::isfinite(nl)) ? JPoint3d(normal.x / nl, normal.y / nl, normal.z / nl)
                                               : JPoint3d(0, 0, 1);
    auto at = [&](int code) { return k < pr.size() && pr[k].first == code; };
    // The value of the next group when it has that code (consumed), else fallback.
    auto take = [&](int code, double fallback) {
      if (!at(code)) return fallback;
      return num(k++);
    };
    std::vector<HatchLoop> rings;
    for (long l = 0; l < loops && k < pr.size(); ++l) {
      while (k < pr.size() && pr[k].first != 92) ++k;
      if (k >= pr.size()) break;
      HatchLoop ring;
      ring.flags = static_cast<int>(integer(k++));
      if (ring.flags & 2) {
        const bool hasBulge = take(72, 0) != 0;
        take(73, 1);
        const long nv = static_cast<long>(take(93, 0));
        std::vector<JPoint3d> corners;
        std::vector<double> bulges;
        for (long v = 0; v < nv && at(10); ++v) {
          const double x = take(10, 0), y = take(20, 0);
          corners.push_back(JPoint3d(x, y, 0));
          bulges.push_back(hasBulge ? take(42, 0) : 0);
        }
        for (std::size_t v = 0; v < corners.size(); ++v) {
          if (v == 0) ring.pts.push_back(corners[0]);
          BulgePoints(ring.pts, corners[v], corners[(v + 1) % corners.size()], bulges[v]);
        }
      } else {
        const long ne = static_cast<long>(take(93, 0));
        for (long e = 0; e < ne && at(72); ++e) {
          const int type = static_cast<int>(take(72, 0));
          std::vector<JPoint3d> piece;
          if (type == 1) {
            const double x1 = take(10, 0), y1 = take(20, 0), x2 = take(11, 0), y2 = take(21, 0);
            piece = {JPoint3d(x1, y1, 0), JPoint3d(x2, y2, 0)};
          } else if (type == 2 || type == 3) {
            const double cx = take(10, 0), cy = take(20, 0);
            double ax = 0, ay = 0, ratio = 1;
            if (type == 2) {
              ax = take(40, 0);
            } else {
              ax = take(11, 0);
              ay = take(21, 0);
              ratio = take(40, 1);
            }
            const double a0 = take(50, 0), a1 = take(51, 360);
            const bool ccw = take(73, 1) != 0;
            EdgeCurve(piece, cx, cy, ax, ay, ratio, a0, a1, ccw);
          } else {
            // A spline edge: its fit points, else its control points, stand in for it.
            std::vector<JPoint3d> control, fit;
            while (k < pr.size() && pr[k].first != 72 && pr[k].first != 97 && pr[k].first != 92) {
              const int c = pr[k].first;
              if ((c == 10 || c == 11) && k + 1 < pr.size() && pr[k + 1].first == c + 10)
                (c == 10 ? control : fit).push_back(JPoint3d(num(k), num(k + 1), 0)), ++k;
              ++k;
            }
            piece = fit.size() >= 2 ? fit : control;
          }
          for (const JPoint3d& q : piece)
            if (ring.pts.empty() || !SamePoint(ring.pts.back(), q)) ring.pts.push_back(q);
        }
      }
      while (ring.pts.size() > 1 && SamePoint(ring.pts.front(), ring.pts.back())) ring.pts.pop_back();
      bool finite = true;
      for (const JPoint3d& q : ring.pts) finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
      if (finite && ring.pts.size() >= 3) rings.push_back(std::move(ring));
    }
    double angle = 0, scale = 1;
    for (; k < pr.size(); ++k) {
      if (pr[k].first == 52) angle = num(k);
      if (pr[k].first == 41) scale = num(k);
      if (pr[k].first == 78) break;  // the pattern's own lines follow
    }
    g.taken = true;
    if (rings.empty()) {
      ++m_LeftOut["HATCH (without a boundary)"];
      return;
    }
    FlushPending();
    auto add = [&](std::vector<const HatchLoop*> parts) {
      auto* p = new JPolyLine();
      // A solid fill of several loops is one outline running through them all: its
      // even-odd fill leaves the holes open, each doubled join cancelling out. A loop
      // joins the outline where the two come nearest, so no join crosses an open hole.
      std::vector<JPoint3d> outline = parts.front()->pts;
      for (std::size_t r = 1; r < parts.size(); ++r) {
        const std::vector<JPoint3d>& ring = parts[r]->pts;
        std::size_t at = 0, from = 0;
        double best = std::numeric_limits<double>::infinity();
        // Past this the nearest pair costs too much to look for; the first vertices do.
        if (outline.size() * ring.size() <= 4000000) {
          for (std::size_t i = 0; i < outline.size(); ++i)
            for (std::size_t j = 0; j < ring.size(); ++j) {
              const double d = std::hypot(outline[i].x - ring[j].x, outline[i].y - ring[j].y);
              if (d < best) best = d, at = i, from = j;
            }
        }
        std::vector<JPoint3d> joined(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        for (std::size_t j = 0; j <= ring.size(); ++j) joined.push_back(ring[(from + j) % ring.size()]);
        joined.insert(joined.end(), outline.begin() + static_cast<std::ptrdiff_t>(at), outline.end());
        outline = std::move(joined);
      }
      for (JPoint3d q : outline) {
        q.z = elevation;
        p->addVertexAt(quordxf::OcsToWcs(q, normal), 0.0);
      }
      p->m_bClosed = 1;
      p->m_Normal = normal;
      p->m_bFill = 1;
      p->m_sHatch = solid || pattern.empty() ? "SOLID" : pattern;
      if (!solid) {
        // A hatched fill keeps its pattern angle (radians) and scale in the first widths.
        p->m_StartWidths.assign(1, std::isfinite(angle) ? angle * kPi / 180.0 : 0.0);
        p->m_EndWidths.assign(1, std::isfinite(scale) && scale > 0 ? scale : 1.0);
      }
      ++m_nRecognised;
      const RawGroups saved = m_Done;
      m_Done = g;
      m_pList->AddImgToDb(p, m_pDatabase, m_pIndexing);
      ApplyRaw(p, a, false);
      m_Done = saved;
    };
    if (solid && rings.size() > 1) {
      std::vector<const HatchLoop*> all;
      for (const HatchLoop& r : rings) all.push_back(&r);
      add(all);
    } else {
      for (const HatchLoop& r : rings) add({&r});
    }
  }

  static bool Structural(const std::string& type) {
    return type.empty() || type == "SECTION" || type == "ENDSEC" || type == "BLOCK" ||
           type == "ENDBLK" || type == "VERTEX" || type == "SEQEND" || type == "EOF" ||
           type == "VIEWPORT";
  }

  void NoteLeftOut(RawGroups& g) {
    if (!g.taken && (g.section == "ENTITIES" || g.section == "BLOCKS") && !Structural(g.type))
      ++m_LeftOut[g.type];
    g.taken = true;
  }

  void FlushPending() {
    FlushSpline();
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
    // The attributes are those of the entity that opened it; swapped in and back
    // rather than copied, as every polyline passes here.
    std::swap(m_Done, m_PendingRaw);
    m_pList->AddImgToDb(e, m_pDatabase, m_pIndexing);
    ApplyRaw(e, m_PendingAttr, !dynamic_cast<JPolyLine*>(e));
    std::swap(m_Done, m_PendingRaw);
  }

  void Add(JImage* e, bool thicknessIsDepth) {
    m_Done.taken = true;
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
  // Paper-space layouts as the OBJECTS section lists them, and the handle of the
  // *Paper_Space block record from the tables.
  struct Layout {
    std::string name, record;
    long order = 0;
  };
  std::vector<Layout> m_Layouts;
  bool m_bInLayout = false;  // past the AcDbLayout marker of the current LAYOUT
  std::string m_sPaperRecord;

  static std::string HandleText(const std::string& value) {
    std::string h = Trim(value);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
  }

  void NoteLayoutGroup(unsigned int code, const std::string& value) {
    if (code == 0) {
      m_bInLayout = false;
      return;
    }
    if (m_Cur.type == "BLOCK_RECORD" && code == 2 &&
        plat::AsciiLower(Trim(value)) == "*paper_space") {
      m_sPaperRecord = m_Cur.handle;
      return;
    }
    if (m_Cur.type != "LAYOUT" || m_sSection != "OBJECTS") return;
    if (code == 100) {
      m_bInLayout = Trim(value) == "AcDbLayout";
      if (m_bInLayout) m_Layouts.emplace_back();
      return;
    }
    if (!m_bInLayout) return;
    Layout& l = m_Layouts.back();
    long v = 0;
    if (code == 1) l.name = value;
    else if (code == 330) l.record = HandleText(value);
    else if (code == 71 && ParseInt(value, v)) l.order = v;
  }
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
  std::string m_sSection;
  std::map<std::string, int> m_LeftOut;
  bool m_bSpline = false;
  int m_nSplineDegree = 0, m_nSplineFlags = 0;
  std::vector<double> m_SplineKnots, m_SplineWeights;
  std::vector<JPoint3d> m_SplineControl, m_SplineFit;
  DL_Attributes m_SplineAttr;
  RawGroups m_SplineRaw;
  JPoint3d m_SplineNormal{0, 0, 1};
  JPoint3d m_SplineTangents[2];
  std::vector<std::string> m_DimBlocksToFind;
};

// Checks the group structure before dxflib sees the text: every code line a number,
// no line longer than the parser takes whole, no element count that the rest of the
// file cannot hold (dxflib sizes its vertex, knot and leader arrays by them), and every
// section closed before the end-of-file group, so that a cut file is not taken for a
// smaller drawing. `end` receives the length up to and with that group.
bool CheckGroups(const std::string& bytes, std::string& why, std::size_t& end) {
  if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0) {
    why = "is a binary DXF file, which is not supported";
    return false;
  }
  // Lines are looked at in place: a drawing has millions of them.
  auto lineEnd = [&](std::size_t pos) {
    const void* nl = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
    return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data())
              : bytes.size();
  };
  auto lineAt = [&](std::size_t pos, std::size_t stop) {
    std::size_t len = stop - pos;
    if (len > 0 && bytes[pos + len - 1] == '\r') --len;
    return std::string_view(bytes.data() + pos, len);
  };
  std::size_t lineCount = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t stop = lineEnd(pos);
    if (lineAt(pos, stop).size() >= DL_DXF_MAXLINE - 2) {
      why = plat::CFormat("is damaged: line %zu is longer than %d bytes", lineCount + 1,
                          DL_DXF_MAXLINE - 3);
      return false;
    }
    ++lineCount;
    pos = stop + 1;
  }
  const std::size_t pairs = lineCount / 2;
  std::string_view entity;
  bool counted = false;
  bool inSection = false, finished = false;
  dxfcodec::GroupReader reader(bytes);
  dxfcodec::Group g;
  while (!finished && reader.Next(g)) {
    const int code = g.code;
    const std::string_view value = g.value;
    const std::size_t valueLine = static_cast<std::size_t>(g.line) + 1;
    if (code == 0) {
      entity = Trim(value);
      if (entity == "SECTION") {
        if (inSection) {
          why = plat::CFormat("is damaged: a section opens inside another (line %zu)", valueLine);
          return false;
        }
        inSection = true;
      } else if (entity == "ENDSEC") {
        inSection = false;
      } else if (entity == "EOF") {
        if (inSection) {
          why = plat::CFormat("is damaged: it ends inside a section (line %zu)", valueLine);
          return false;
        }
        finished = true;
        end = static_cast<std::size_t>(value.data() - bytes.data()) + value.size();
      }
      counted = entity == "LWPOLYLINE" || entity == "SPLINE" || entity == "LEADER" ||
                entity == "HATCH" || entity == "MLINE" || entity == "MPOLYGON";
      continue;
    }
    if (counted && ((code >= 72 && code <= 76) || (code >= 90 && code <= 98))) {
      long n = 0;
      const std::size_t left = pairs > static_cast<std::size_t>(g.line) / 2 ? pairs - static_cast<std::size_t>(g.line) / 2 : 0;
      if (ParseInt(value, n) && (n < 0 || static_cast<unsigned long>(n) > left)) {
        why = plat::CFormat("is damaged: %s holds a count of %ld (line %zu)",
                            std::string(entity).c_str(), n, valueLine);
        return false;
      }
    }
  }
  if (reader.Failed() && !finished) {
    why = plat::CFormat("is damaged: line %d is not a group code", reader.ErrorLine());
    if (reader.Truncated())
      why = inSection ? "is cut short: its last section has no end"
                      : "is cut short: it has no end-of-file group";
    return false;
  }
  if (!finished) {
    why = inSection ? "is cut short: its last section has no end"
                    : "is cut short: it has no end-of-file group";
    return false;
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  // Read straight into the string, sized once when the size is known.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size) + 1);
    std::rewind(f);
  }
  char buf[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// dxflib hands the raw group pairs (full handles, thickness) to the callbacks only on
// its FILE reader, so the checked bytes are read through a stream over memory: what
// was checked is what is read, without a second copy on disk. The loop is the one
// DL_Dxf::in runs on a file it opened itself.
bool ParseBytes(DL_Dxf& dxf, std::string& bytes, DL_CreationInterface& creator) {
  if (bytes.empty()) bytes.push_back('\n');  // a stream over nothing cannot be opened
  FILE* f = ::fmemopen(bytes.data(), bytes.size(), "r");
  if (!f) return false;
  // Reading an empty stream puts the parser in the state a read starts from.
  {
    std::istringstream nothing;
    DL_CreationAdapter ignore;
    dxf.in(nothing, &ignore);
  }
  struct CLocale {  // numbers with a dot, whatever the caller's locale
    std::locale old = std::locale::global(std::locale::classic());
    ~CLocale() { std::locale::global(old); }
  } numbers;
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  while (dxf.readDxfGroups(f, &creator)) {
  }
  return true;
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
  std::size_t end = bytes.size();
  if (!CheckGroups(bytes, why, end)) {
    plat::Ui().Diagnostic("The DXF file " + path + " " + why + "; nothing was read.");
    return 0;
  }
  // The drawing is built aside and takes the caller's place only when it was read.
  JDatabase fresh;
  fresh.Reset();
  int recognised = 0;
  std::string paperLayout;
  std::map<std::string, int> leftOut;
  // Whatever follows the end-of-file group is not part of the drawing.
  if (end < bytes.size()) bytes.resize(end);
  try {
    JDxf_CreationClass creator(&fresh);
    DL_Dxf dxf;
    if (!ParseBytes(dxf, bytes, creator)) {
      plat::Ui().Diagnostic("The DXF file " + path + " could not be read.");
      return 0;
    }
    creator.Finish();
    recognised = creator.Recognised();
    paperLayout = creator.PaperLayout();
    leftOut = creator.LeftOut();
  } catch (const std::exception& e) {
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
  db.m_sPaperLayout = paperLayout;
  db.m_dLineTypeScale = fresh.m_dLineTypeScale;
  db.m_LineTypes = std::move(fresh.m_LineTypes);
  if (!leftOut.empty()) {
    std::string list;
    for (const auto& [kind, n] : leftOut)
      list += (list.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
    plat::Ui().Diagnostic("The DXF file " + path +
                          " was read, but these could not be brought in: " + list + ".");
  }
  return 1;
}
