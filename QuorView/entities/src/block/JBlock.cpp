#include "QuorView/JBlock.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "block/EntityText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JLineType.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "RenderParts.h"
#include "platform/Archive.h"
#include "platform/UiHooks.h"

PLAT_IMPLEMENT_SERIAL(JBlock, JImage, 1)

namespace {

JImage* NewBlock() { return new JBlock; }

// The definitions being expanded on this thread, outermost first. A reference whose
// definition is already on the stack would expand forever.
thread_local std::vector<const JBlockTable*> g_expanding;

class ExpandScope {
 public:
  ExpandScope(const JBlockTable* def, const std::string& name) {
    if (std::find(g_expanding.begin(), g_expanding.end(), def) != g_expanding.end()) {
      plat::Ui().Diagnostic("块定义循环引用，已跳过块 \"" + name + "\"");
      return;
    }
    if (static_cast<int>(g_expanding.size()) >= JBlock::kMaxNesting) {
      plat::Ui().Diagnostic("块嵌套过深，已跳过块 \"" + name + "\"");
      return;
    }
    g_expanding.push_back(def);
    ok_ = true;
  }
  ~ExpandScope() {
    if (ok_) g_expanding.pop_back();
  }
  ExpandScope(const ExpandScope&) = delete;
  ExpandScope& operator=(const ExpandScope&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// The definition with that id when it carries the name; null otherwise.
JBlockTable* DefinitionAt(JImageArray* list, int id, const std::string& name) {
  if (!list || id < 0) return nullptr;
  JImage* e = list->OpenId(id);
  if (!e || e->IsA() != JBlockTable::desc()) return nullptr;
  auto* def = static_cast<JBlockTable*>(e);
  return def->m_sBlockName == name ? def : nullptr;
}

double Factor(double f) { return f == 0.0 ? 1.0 : f; }

JVector Linear(const JMatrix& m, const JVector& v) {
  JVector out;
  m.Transform(v, out);
  return out;
}

double Dot(const JVector& a, const JVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

JVector Cross(const JVector& a, const JVector& b) {
  return JVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0);
}

// The axes a plane entity of that normal is drawn in: +Z turned onto the normal.
void PlaneAxes(const JPoint3d& normal, JVector& ex, JVector& ey) {
  JMatrix up;
  up.Rotating(JVector(0, 0, 1, 0), JVector(normal.x, normal.y, normal.z, 0));
  ex = Linear(up, JVector(1, 0, 0, 0));
  ey = Linear(up, JVector(0, 1, 0, 0));
}

// The baseline and the up direction of a placed text both follow the matrix: under a
// placement that mirrors or turns the text over, the normal turns over with them
// (the text is seen from its back) rather than the text turning upside down in its
// old plane, and the angle is taken in the plane of the new normal.
void FollowText(JText* t, const JMatrix& m, const JPoint3d& oldNormal, double oldAngle) {
  JVector ex, ey;
  PlaneAxes(oldNormal, ex, ey);
  const double c = std::cos(oldAngle), s = std::sin(oldAngle);
  const JVector along(c * ex.x + s * ey.x, c * ex.y + s * ey.y, c * ex.z + s * ey.z, 0);
  const JVector up(-s * ex.x + c * ey.x, -s * ex.y + c * ey.y, -s * ex.z + c * ey.z, 0);
  const JVector u = Linear(m, along), v = Linear(m, up);
  const JVector n = Cross(u, v);
  const double ln = std::sqrt(Dot(n, n));
  if (!(ln > 0) || !std::isfinite(ln)) return;
  const JPoint3d normal(n.x / ln, n.y / ln, n.z / ln);
  PlaneAxes(normal, ex, ey);
  t->m_Normal = normal;
  t->m_dAngle = std::atan2(Dot(u, ey), Dot(u, ex));
  CGeometry3D::FixAngle(t->m_dAngle);
  t->m_bOutlineDirty = 1;
  t->ReleaseDisplayList();
}

// True when the matrix keeps circles of that plane circles (equal, square images of
// two axes of the plane).
bool KeepsCircles(const JMatrix& m, const JPoint3d& normal) {
  JVector ex, ey;
  PlaneAxes(normal, ex, ey);
  const JVector a = Linear(m, ex), b = Linear(m, ey);
  const double la = Dot(a, a), lb = Dot(b, b);
  const double tol = 1e-9 * std::max(la, lb);
  return std::fabs(la - lb) <= tol && std::fabs(Dot(a, b)) <= tol;
}

// A circle or arc that the placement stretches unevenly becomes the polyline of its
// own smoothing, which then follows the matrix; null when it stays a curve.
JPolyLine* StretchedCurve(JImage* e, const JMatrix& m) {
  const std::string type = e->IsA();
  JPoint3dArray pts;
  int closed = 0;
  if (type == "CIRCLE") {
    auto* c = static_cast<JCircle*>(e);
    if (KeepsCircles(m, c->m_ptCircleNormal)) return nullptr;
    pts = c->GetSmoothPoint(c->m_dSmooth, c->m_dSmoothLen);
    if (pts.GetSize() > 1) pts.RemoveAt(pts.GetSize() - 1);  // the ring closes itself
    closed = 1;
  } else if (type == "ARC") {
    auto* a = static_cast<JArc*>(e);
    if (KeepsCircles(m, a->m_Normal)) return nullptr;
    pts = a->GetSmoothPoint(a->m_dSmooth, a->m_dSmoothLen);
  } else {
    return nullptr;
  }
  if (pts.GetSize() < 2) return nullptr;
  auto* p = new JPolyLine(pts, closed, 0.0, e->m_sLayer, e->m_dLineTypeScale);
  static_cast<JImage&>(*p) = *e;  // layer, colour, line type and the rest of the base
  p->m_dWidth = 0.0;              // a curve's width is a thickness, not a polyline width
  p->transformBy(m);
  return p;
}

// A factor that stays what it was keeps its "0 acts as 1" form.
double KeepZero(double old, double now) { return (old == 0.0 && now == 1.0) ? 0.0 : now; }

}  // namespace

JBlock::JBlock() { m_bill.Reset(); }

JBlock::JBlock(JPoint3d insert, const std::string& blockName, JPoint3d scale, double angle)
    : m_ptInsert(insert), m_ptScale(scale), m_dAngle(angle), m_sBlockName(blockName) {
  m_bill.Reset();
}

JBlock::JBlock(const JBlock& other) = default;

JBlock::~JBlock() = default;

JBlock& JBlock::operator=(const JBlock& other) = default;

void JBlock::RxInit() { JDatabase::newJImageRxClass(desc(), &NewBlock); }

JImage* JBlock::clone() const { return new JBlock(*this); }

std::string JBlock::IsA() const { return desc(); }

JMatrix JBlock::GetPlacement() const {
  // p' = insert + Rcw(angle) * S * (p - base): the base point lands on the insertion
  // point whatever the angle and scale. Rows carry the linear part (a point is a row
  // vector), the translation sits in column 3.
  const double sx = Factor(m_ptScale.x), sy = Factor(m_ptScale.y), sz = Factor(m_ptScale.z);
  const double c = std::cos(m_dAngle), s = std::sin(m_dAngle);
  // Column form K = Rcw * S.
  const double k[3][3] = {{c * sx, s * sy, 0}, {-s * sx, c * sy, 0}, {0, 0, sz}};
  const double b[3] = {m_ptBase.x, m_ptBase.y, m_ptBase.z};
  const double p[3] = {m_ptInsert.x, m_ptInsert.y, m_ptInsert.z};
  JMatrix m;
  m.Identity();
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) m.m[r][col] = k[col][r];
  }
  for (int col = 0; col < 3; ++col) {
    m.m[col][3] = p[col] - (k[col][0] * b[0] + k[col][1] * b[1] + k[col][2] * b[2]);
    m.m[3][col] = 0;
  }
  m.m[3][3] = 1;
  return m;
}

JBlockTable* JBlock::FindDefinition(JImageArray* list) {
  if (m_sBlockName.empty()) return nullptr;
  JImageArray* dbList = m_pDatabase ? &m_pDatabase->m_ImageArray : nullptr;
  if (list && list != dbList) {
    // A list of its own: by name from the end; a definition with m_nCurrent 0 lets an
    // earlier one of the same name take over.
    JBlockTable* found = nullptr;
    for (int i = list->GetSize() - 1; i >= 0; --i) {
      JImage* e = list->GetAt(i);
      if (!e || e->IsA() != JBlockTable::desc()) continue;
      auto* def = static_cast<JBlockTable*>(e);
      if (def->m_sBlockName.empty() || def->m_sBlockName != m_sBlockName) continue;
      found = def;
      if (def->m_nCurrent == 1) break;
    }
    if (found || !dbList) return found;
  }
  if (!dbList) return nullptr;
  // The database: the cached id when it still names a definition of this name, else
  // the database's name index.
  if (JBlockTable* def = DefinitionAt(dbList, m_nRefId, m_sBlockName)) return def;
  const int id = m_pDatabase->FindBlockTable(m_sBlockName);
  JBlockTable* def = DefinitionAt(dbList, id, m_sBlockName);
  m_nRefId = def ? id : -1;
  return def;
}

namespace {

// True when a reference carried through m keeps square axes, so that an angle and
// three factors still describe it; a turned reference under an uneven stretch would
// come out sheared.
bool CarriesReference(const JMatrix& m, const JBlock& ref) {
  const double c = std::cos(ref.m_dAngle), s = std::sin(ref.m_dAngle);
  const JVector a = Linear(m, JVector(c, -s, 0, 0)), b = Linear(m, JVector(s, c, 0, 0));
  return std::fabs(Dot(a, b)) <= 1e-9 * std::sqrt(Dot(a, a) * Dot(b, b));
}

// Carries one part of a definition through the placement m into out (which takes
// it over).
void PlacePart(JImage* e, const JMatrix& m, JImageArray& out) {
  if (JPolyLine* p = StretchedCurve(e, m)) {
    delete e;
    out.Add(p);
    return;
  }
  if (e->IsA() == JBlock::desc() && !CarriesReference(m, *static_cast<JBlock*>(e))) {
    // Its own parts take the whole matrix instead.
    JImageArray inner = static_cast<JBlock*>(e)->explode();
    delete e;
    for (int i = 0; i < inner.GetSize(); ++i) {
      if (JImage* part = inner.GetAt(i)) {
        inner[i] = nullptr;
        PlacePart(part, m, out);
      }
    }
    return;
  }
  auto* text = e->IsA() == "TEXT" ? static_cast<JText*>(e) : nullptr;
  const JPoint3d normal = text ? text->m_Normal : JPoint3d();
  const double angle = text ? text->m_dAngle : 0.0;
  e->transformBy(m);
  if (text && !text->Is3D()) FollowText(text, m, normal, angle);
  out.Add(e);
}

}  // namespace

bool JBlock::PlaceParts(JBlockTable* def, JImageArray& parts, bool drawing) {
  JImageArray copies = def->m_images;
  m_ptBase = def->m_ptBase;
  const JMatrix m = GetPlacement();
  parts.Reset();
  // Parts drawn take what the reference is drawn with: its layer for those on layer 0,
  // its colour and line type (its layer's, when by layer) for those by block.
  const int colour = drawing ? JDrawingStyles::ColourOf(*this) : m_nColor;
  const std::string lineType = drawing ? JDrawingStyles::LineTypeOf(*this) : m_sLineType;
  for (int i = 0; i < copies.GetSize(); ++i) {
    if (JImage* e = copies.GetAt(i)) {
      copies[i] = nullptr;
      if (strcasecmp(e->m_sLineType.c_str(), "BYBLOCK") == 0) e->m_sLineType = lineType;
      if (drawing) {
        if (e->m_sLayer == "0") e->m_sLayer = m_sLayer;
        if (e->m_nColor == 0) e->m_nColor = colour;
      }
      PlacePart(e, m, parts);
    }
  }
  return parts.GetSize() > 0;
}

void JBlock::RefreshExtent(JImageArray& parts) {
  m_Rect = parts.GetRect();
  m_Box = parts.GetBox();
  m_bExtentStale = 0;
}

JImageArray JBlock::explode() {
  JImageArray parts;
  JBlockTable* def = FindDefinition(nullptr);
  if (!def) return parts;
  ExpandScope scope(def, m_sBlockName);
  if (!scope.ok()) return parts;
  PlaceParts(def, parts);
  RefreshExtent(parts);
  return parts;
}

int JBlock::DrawInList(plat::CDC* dc, JPoint3d origin, JImageArray* list, double scale,
                       int colourOption) {
  return DrawBlock(dc, origin, list, scale, colourOption);
}

int JBlock::DrawBlock(plat::CDC* dc, JPoint3d origin, JImageArray* list, double scale,
                      int colourOption) {
  JBlockTable* def = FindDefinition(list);
  if (!def) return 0;
  ExpandScope scope(def, m_sBlockName);
  if (!scope.ok()) return 0;
  JImageArray parts;
  if (!PlaceParts(def, parts, true)) return 0;
  RefreshExtent(parts);
  parts.Draw(dc, origin, m_Rect, scale, colourOption, nullptr);
  return 1;
}

void JBlock::Render(JPoint3d, JBoundingBox& box, unsigned long flags, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  JBlockTable* def = FindDefinition(nullptr);
  if (!def) return;
  ExpandScope scope(def, m_sBlockName);
  if (!scope.ok()) return;
  JImageArray parts;
  PlaceParts(def, parts);
  RefreshExtent(parts);
  const bool ownList = m_nDisplayList != -100;
  if (ownList && !r->BeginList(m_nDisplayList)) return;
  quorblock::RenderParts(parts, box, flags, colourOption);
  if (ownList) r->EndList();
}

JRect JBlock::GetRect() {
  if (m_bExtentStale && m_pDatabase) explode();
  return m_Rect;
}

JBoundingBox JBlock::GetBox() {
  if (m_bExtentStale && m_pDatabase) explode();
  return m_Box;
}

int JBlock::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    m_ptInsert.ESerialize(ar);
    m_ptBase.ESerialize(ar);
    m_ptScale.ESerialize(ar);
    ar << static_cast<int32_t>(0);
    ar << m_dAngle;
    quorview::WriteArchiveText(ar, m_sBlockName);
    quorview::WriteArchiveText(ar, m_sExtra);
    ar << static_cast<int32_t>(m_nExtra);
    return 1;
  }
  // The list was compiled from the geometry the record replaces.
  ReleaseDisplayList();
  if (!m_ptInsert.ESerialize(ar) || !m_ptBase.ESerialize(ar) || !m_ptScale.ESerialize(ar)) return 0;
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  ar >> m_dAngle;
  m_sBlockName = quorview::ReadArchiveText(ar);
  m_sExtra = quorview::ReadArchiveText(ar);
  int32_t extra = 0;
  ar >> extra;
  m_nExtra = extra;
  // The stored extent stands in until the definition can be looked at: it may have
  // been taken with another placement or another definition.
  m_bExtentStale = 1;
  return 1;
}

std::string JBlock::GetDataToString() {
  using quorblock::Num;
  using quorblock::Pt;
  return desc() + "=|=" + Num(m_nRefId) + "=|=" + m_sBlockName + "=|=" + Pt(m_ptInsert) +
         "=|=" + Num(m_dAngle) + "=|=" + Pt(m_ptScale) + "=|=" + m_sLayer + "=|=" + Num(m_nColor) +
         "=|=" + Num(m_nExtra);
}

int JBlock::SetDataByString(const std::string& text) {
  std::vector<std::string> items;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", items)) return 0;
  const size_t n = items.size();
  if (n > 1) m_nRefId = quorblock::ToInt(items[1]);
  if (n > 2) m_sBlockName = items[2];
  if (n > 3) m_ptInsert.SetDataByString(items[3], ",");
  if (n > 4) m_dAngle = quorblock::ToDouble(items[4]);
  if (n > 5) m_ptScale.SetDataByString(items[5], ",");
  if (n > 6) m_sLayer = items[6];
  if (n > 7) m_nColor = quorblock::ToInt(items[7]);
  if (n > 8) m_nExtra = quorblock::ToInt(items[8]);
  m_bExtentStale = 1;
  ReleaseDisplayList();
  return 1;
}

int JBlock::transformBy(const JMatrix& m) {
  Carry(m);
  return JImage::transformBy(m);
}

void JBlock::Carry(const JMatrix& m) {
  // The reference's frame (insertion point and its turned, scaled axes) goes through
  // the matrix; angle and factors are read back from the carried axes. A mirroring
  // matrix shows as a negative y factor.
  const double sx = Factor(m_ptScale.x), sy = Factor(m_ptScale.y), sz = Factor(m_ptScale.z);
  const double c = std::cos(m_dAngle), s = std::sin(m_dAngle);
  JVector ux, uy, uz;
  m.Transform(JVector(c, -s, 0, 0), ux);
  m.Transform(JVector(s, c, 0, 0), uy);
  m.Transform(JVector(0, 0, 1, 0), uz);
  const double lx = std::hypot(ux.x, ux.y, ux.z);
  if (lx > 1e-12 && std::isfinite(lx)) {
    double angle = std::atan2(-ux.y, ux.x);
    CGeometry3D::FixAngle(angle);
    // The y axis the new angle gives, against the carried one.
    const double ny[2] = {std::sin(angle), std::cos(angle)};
    const double side = ny[0] * uy.x + ny[1] * uy.y;
    const double ly = std::hypot(uy.x, uy.y, uy.z) * (side < 0 ? -1.0 : 1.0);
    const double lz = std::hypot(uz.x, uz.y, uz.z) * (uz.z < 0 ? -1.0 : 1.0);
    m_ptScale.x = KeepZero(m_ptScale.x, sx * lx);
    m_ptScale.y = KeepZero(m_ptScale.y, sy * ly);
    m_ptScale.z = KeepZero(m_ptScale.z, sz * lz);
    m_dAngle = angle;
  }
  m.Transform(m_ptInsert);
  // Without a database the extent cannot be measured again; carry the old one.
  m_Rect = m * m_Rect;
  m_Box.clear();
  m_bExtentStale = 1;
  ReleaseDisplayList();
}

void JBlock::MoveTo(const JRect& r) {
  const JPoint3d from = r.minPoint(), to = r.maxPoint();
  JMatrix m;
  m.Translation(to.x - from.x, to.y - from.y, 0);
  Carry(m);
}

void JBlock::MoveHandleTo(int i, JPoint3d p) {
  const JRect r = GetRect();
  JMatrix m;
  if (i < 1 || i > 8) {
    const JPoint3d h = GetHandle(i);
    m.Translation(p.x - h.x, p.y - h.y, 0);
    Carry(m);
    return;
  }
  // Grips 1..8 drag a side or corner of the extent; the opposite side stays.
  double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  if (i == 1 || i == 7 || i == 8) left = p.x;
  if (i == 3 || i == 4 || i == 5) right = p.x;
  if (i == 1 || i == 2 || i == 3) top = p.y;
  if (i == 5 || i == 6 || i == 7) bottom = p.y;
  const double w = r.right - r.left, h = r.top - r.bottom;
  const double fx = w > 1e-12 ? (right - left) / w : 1.0;
  const double fy = h > 1e-12 ? (top - bottom) / h : 1.0;
  if (std::fabs(fx) < 1e-9 || std::fabs(fy) < 1e-9 || !std::isfinite(fx) || !std::isfinite(fy))
    return;  // the reference would collapse
  // x' = left + fx (x - r.left) maps both fixed and dragged sides.
  const double tx = left - fx * r.left, ty = bottom - fy * r.bottom;
  m.Identity();
  m.m[0][0] = fx;
  m.m[1][1] = fy;
  m.m[0][3] = tx;
  m.m[1][3] = ty;
  Carry(m);
}

namespace {

const JEntityType g_blockEntityType(JBlock::desc(), &JBlock::RxInit, JEntityType::kDrawnUnmeasured);

}  // namespace
