#include <cmath>
#include <set>
#include <vector>
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, 0, 0, 0, INSERT, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbAttribute, AcDbText, 0, 0, 0, ATTRIB, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText, 0, 0, 0, ATTDEF, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

// ---- attributes ----

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* t) { CHECK_WRITE m_tag = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbAttribute::setFieldLength(uint16_t n) { CHECK_WRITE m_fieldLength = n; return Acad::eOk; }
Acad::ErrorStatus AcDbAttribute::setInvisible(bool v) {
  CHECK_WRITE
  m_flags = v ? (m_flags | 1) : (m_flags & ~1);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* def, const AcGeMatrix3d& xf) {
  CHECK_WRITE
  if (!def) return Acad::eNullObjectPointer;
  AcDbMemoryDwgFiler f(def->database(), AcDb::kCopyFiler);
  def->AcDbText::dwgOutFields(&f);
  f.rewind();
  AcDbObjectId owner = ownerId();
  AcDbObjectId ext = extensionDictionary();
  AcDbText::dwgInFields(&f);
  setOwnerId(owner);
  cadhostSetExtDict(ext);
  m_tag = def->tagConst();
  m_flags = def->flags() & ~2;
  return subTransformBy(xf);
}
Acad::ErrorStatus AcDbAttribute::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbText::dwgOutFields(f);
  f->writeString(m_tag);
  f->writeInt16(static_cast<int16_t>(m_flags));
  f->writeUInt16(m_fieldLength);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttribute::dwgInFields(AcDbDwgFiler* f) {
  AcDbText::dwgInFields(f);
  int16_t fl = 0;
  f->readString(m_tag);
  f->readInt16(&fl);
  m_flags = fl;
  f->readUInt16(&m_fieldLength);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  dxfOutText(f, "AcDbAttribute");
  f->writeString(2, m_tag);
  f->writeInt16(70, static_cast<int16_t>(m_flags));
  if (m_fieldLength) f->writeInt16(73, static_cast<int16_t>(m_fieldLength));
  if (verticalMode() != AcDb::kTextBase) f->writeInt16(74, static_cast<int16_t>(verticalMode()));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  bool alignGiven = false;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 2) m_tag = g.text;
    else if (g.code == 70) m_flags = static_cast<int>(g.integer);
    else if (g.code == 73) m_fieldLength = static_cast<uint16_t>(g.integer);
    else if (g.code == 74) {
      AcDbDxfGroup v = g;
      v.code = 73;
      dxfInTextGroup(v);
    } else if (g.code != 73) {
      if (g.code == 11) alignGiven = true;
      dxfInTextGroup(g, f->database());
    }
  }
  cadhostTextFromOcs();
  if (!alignGiven) setAlignmentPoint(position());
  return Acad::eOk;
}

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& p, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(p, text, style), m_tag(tag ? tag : ""), m_prompt(prompt ? prompt : "") {}
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* t) { CHECK_WRITE m_tag = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* t) { CHECK_WRITE m_prompt = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(bool v) {
  CHECK_WRITE
  m_flags = v ? (m_flags | 1) : (m_flags & ~1);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAttributeDefinition::setConstant(bool v) {
  CHECK_WRITE
  m_flags = v ? (m_flags | 2) : (m_flags & ~2);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAttributeDefinition::setPreset(bool v) {
  CHECK_WRITE
  m_flags = v ? (m_flags | 8) : (m_flags & ~8);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAttributeDefinition::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbText::dwgOutFields(f);
  f->writeString(m_tag);
  f->writeString(m_prompt);
  f->writeInt16(static_cast<int16_t>(m_flags));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttributeDefinition::dwgInFields(AcDbDwgFiler* f) {
  AcDbText::dwgInFields(f);
  int16_t fl = 0;
  f->readString(m_tag);
  f->readString(m_prompt);
  f->readInt16(&fl);
  m_flags = fl;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  dxfOutText(f, "AcDbAttributeDefinition");
  f->writeString(3, m_prompt);
  f->writeString(2, m_tag);
  f->writeInt16(70, static_cast<int16_t>(m_flags));
  if (verticalMode() != AcDb::kTextBase) f->writeInt16(74, static_cast<int16_t>(verticalMode()));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  bool alignGiven = false;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 2) m_tag = g.text;
    else if (g.code == 3) m_prompt = g.text;
    else if (g.code == 70) m_flags = static_cast<int>(g.integer);
    else if (g.code == 74) {
      AcDbDxfGroup v = g;
      v.code = 73;
      dxfInTextGroup(v);
    } else if (g.code != 73) {
      if (g.code == 11) alignGiven = true;
      dxfInTextGroup(g, f->database());
    }
  }
  cadhostTextFromOcs();
  if (!alignGiven) setAlignmentPoint(position());
  return Acad::eOk;
}

// ---- block reference ----

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& p, AcDbObjectId block) : m_block(block), m_position(p) {}
AcDbBlockReference::~AcDbBlockReference() {
  for (AcDbAttribute* a : m_pendingAttributes) delete a;
}

AcRxObject* AcDbBlockReference::clone() const {
  auto* copy = AcDbBlockReference::cast(AcDbEntity::clone());
  if (!copy || m_attributes.empty()) return copy;
  // The copy must not own the original's attributes.
  copy->m_attributes.clear();
  for (AcDbObjectId id : m_attributes) {
    AcDbStub* s = id.stub();
    auto* a = s && !s->gone && s->object ? AcDbAttribute::cast(s->object) : nullptr;
    if (!a || a->isErased()) continue;
    if (auto* c = AcDbAttribute::cast(a->clone())) copy->m_pendingAttributes.push_back(c);
  }
  return copy;
}

void AcDbBlockReference::cadhostAddedToDatabase() {
  // As for a polyline's vertices: only the attributes it brings along are its own.
  m_attributes.clear();
  for (AcDbAttribute* a : m_pendingAttributes) {
    AcDbObjectId id;
    if (database()->addAcDbObject(id, a) != Acad::eOk) {
      delete a;
      continue;
    }
    a->setOwnerId(objectId());
    a->close();
    m_attributes.push_back(id);
  }
  m_pendingAttributes.clear();
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) { CHECK_WRITE m_block = id; return Acad::eOk; }
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  CHECK_WRITE
  if (s.sx == 0 || s.sy == 0 || s.sz == 0) return Acad::eInvalidInput;
  m_scale = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setRotation(double r) { CHECK_WRITE m_rotation = r; return Acad::eOk; }
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) { CHECK_WRITE m_normal = n.normal(); return Acad::eOk; }

namespace {
AcGePoint3d blockOrigin(AcDbObjectId block) {
  AcDbStub* s = block.stub();
  if (s && s->object)
    if (auto* r = AcDbBlockTableRecord::cast(s->object)) return r->origin();
  return AcGePoint3d::kOrigin;
}
}  // namespace

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  // Block coordinates: shift by the base point, scale, rotate, then place in the
  // reference's plane at its position.
  AcGeMatrix3d scale;
  scale.entry[0][0] = m_scale.sx, scale.entry[1][1] = m_scale.sy, scale.entry[2][2] = m_scale.sz;
  AcGePoint3d o = blockOrigin(m_block);
  AcGeMatrix3d toBase = AcGeMatrix3d::translation(-o.asVector());
  AcGeMatrix3d rot = AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis);
  AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
  // The position is a world point; the plane transform turns only the directions.
  AcGeMatrix3d place = AcGeMatrix3d::translation(m_position.asVector());
  return place * plane * rot * scale * toBase;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& m) {
  CHECK_WRITE
  AcGeVector3d x(m.entry[0][0], m.entry[1][0], m.entry[2][0]), y(m.entry[0][1], m.entry[1][1], m.entry[2][1]),
      z(m.entry[0][2], m.entry[1][2], m.entry[2][2]);
  m_normal = z.normal();
  double sz = z.length() * (x.crossProduct(y).dotProduct(z) < 0 ? -1 : 1);
  m_scale = AcGeScale3d(x.length(), y.length(), sz);
  AcGeVector3d xl = x;
  xl.transformBy(AcGeMatrix3d::worldToPlane(m_normal));
  m_rotation = std::atan2(xl.y, xl.x);
  AcGePoint3d o = blockOrigin(m_block);
  m_position = m * o;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attr) {
  id = AcDbObjectId::kNull;
  if (!attr) return Acad::eNullObjectPointer;
  CHECK_WRITE
  if (!database()) {
    m_pendingAttributes.push_back(attr);
    return Acad::eOk;
  }
  Acad::ErrorStatus es = database()->addAcDbObject(id, attr);
  if (es != Acad::eOk) return es;
  attr->setOwnerId(objectId());
  attr->setDatabaseDefaults(database());
  m_attributes.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attr) {
  AcDbObjectId id;
  return appendAttribute(id, attr);
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
  if (!m_pendingAttributes.empty())
    return new AcDbObjectIterator(std::vector<AcDbEntity*>(m_pendingAttributes.begin(), m_pendingAttributes.end()));
  return new AcDbObjectIterator(m_attributes);
}

Acad::ErrorStatus AcDbBlockReference::subErase(bool erasing) {
  // Attributes go and come back with their reference.
  for (AcDbObjectId id : m_attributes) {
    AcDbObject* a = nullptr;
    if (acdbOpenAcDbObject(a, id, AcDb::kForWrite, true) != Acad::eOk) continue;
    if (a->isErased() != erasing) a->erase(erasing);
    a->close();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& m) {
  AcGeMatrix3d bt = m * blockTransform();
  AcGeMatrix3d keep = bt;
  Acad::ErrorStatus es = setBlockTransform(keep);
  if (es != Acad::eOk) return es;
  for (AcDbObjectId id : m_attributes) {
    AcDbEntity* a = nullptr;
    if (acdbOpenObject(a, id, AcDb::kForWrite) != Acad::eOk) continue;
    a->transformBy(m);
    a->close();
  }
  for (AcDbAttribute* a : m_pendingAttributes) a->transformBy(m);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& out) const {
  AcDbBlockTableRecord* rec = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(rec, m_block, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcGeMatrix3d xf = blockTransform();
  // Every entity of the definition, attribute definitions too: the reference's own
  // attributes are not among the pieces, and a caller that wants texts makes them.
  // A piece that cannot take the transform (a text under a non-uniform scale) fails the
  // whole explode rather than going missing from it.
  AcDbVoidPtrArray pieces;
  for (AcDbObjectId id : rec->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbEntity* copy = nullptr;
    const Acad::ErrorStatus made = e->getTransformedCopy(xf, copy);
    e->close();
    if (made != Acad::eOk || !copy) {
      delete copy;
      for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
      rec->close();
      return Acad::eNotApplicable;
    }
    pieces.append(copy);
  }
  rec->close();
  for (int i = 0; i < pieces.length(); ++i) out.append(pieces[i]);
  return Acad::eOk;
}

namespace {

// Below this many entities a nested reference shows, its extents are worked out entity
// by entity; above it (deep or wide nesting) its definition's box is placed instead.
constexpr double kExactExtentsBudget = 4096;

AcDbExtents PlacedBox(const AcDbExtents& box, const AcGeMatrix3d& xf) {
  AcDbExtents placed = box;
  placed.transformBy(xf);
  return placed;
}

Acad::ErrorStatus BestFitOf(const AcDbBlockReference* ref, AcDbExtents& ext, const AcGeMatrix3d& parent, int levels,
                            double& budget) {
  AcDbBlockTableRecord* rec = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead);
  if (es != Acad::eOk) return es;
  const AcGeMatrix3d xf = parent * ref->blockTransform();
  ext = AcDbExtents();
  for (AcDbObjectId id : rec->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* nested = AcDbBlockReference::cast(e)) {
      AcDbBlockTableRecord* inner = nullptr;
      if (levels > 1 && acdbOpenObject(inner, nested->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        const AcDbBlockTableRecord::CadhostBox box = inner->cadhostBox(levels - 1);
        inner->close();
        const AcGeMatrix3d nx = xf * nested->blockTransform();
        if (!box.ext.isValid()) {
          // nothing to show
        } else if (box.exact && AcDbBlockTableRecord::cadhostKeepsAxes(nx)) {
          ext.addExt(PlacedBox(box.ext, nx));
        } else if (box.count <= budget) {
          budget -= box.count;
          AcDbExtents ne;
          if (BestFitOf(nested, ne, xf, levels - 1, budget) == Acad::eOk) ext.addExt(ne);
        } else {
          ext.addExt(PlacedBox(box.ext, nx));  // larger than the best fit, never smaller
        }
      }
    } else {
      AcDbEntity* copy = nullptr;
      if (e->getTransformedCopy(xf, copy) == Acad::eOk && copy) {
        AcDbExtents ce;
        if (copy->getGeomExtents(ce) == Acad::eOk) ext.addExt(ce);
        delete copy;
      }
    }
    e->close();
  }
  rec->close();
  return ext.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

}  // namespace

Acad::ErrorStatus AcDbBlockReference::geomExtentsBestFit(AcDbExtents& ext, const AcGeMatrix3d& parent) const {
  double budget = kExactExtentsBudget;
  return BestFitOf(this, ext, parent, AcDbBlockTableRecord::kCadhostMaxNesting, budget);
}

Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& e) const {
  Acad::ErrorStatus es = geomExtentsBestFit(e);
  for (AcDbObjectId id : m_attributes) {
    AcDbEntity* a = nullptr;
    if (acdbOpenObject(a, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents ae;
    if (a->getGeomExtents(ae) == Acad::eOk) {
      e.addExt(ae);
      es = Acad::eOk;
    }
    a->close();
  }
  return es;
}

Acad::ErrorStatus AcDbBlockReference::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_position);
  return Acad::eOk;
}

namespace {

// The references being drawn on this thread, outermost first, with their placement in
// the coordinates of the outermost one's space; and the placements of definitions drawn
// already inside it.
struct DrawChain {
  std::vector<AcGeMatrix3d> placed;
  std::set<std::vector<long long>> drawn;
  long long expanded = 0;
};

// Nested placements one reference expands at most; past them each is drawn as a stroke
// across its box, so that a drawing of millions of distinct nested copies still draws.
constexpr long long kDrawnPlacements = 1LL << 18;
thread_local DrawChain t_drawChain;

// A nested definition placed the same way with the same traits as one drawn already
// would paint the same pixels again: the key of such a placement, quantised to the
// drawing's deviation. Empty when it cannot be told.
std::vector<long long> PlacementKey(AcDbObjectId block, const AcDbEntity* ref, const AcGeMatrix3d& m, double dev) {
  std::vector<long long> key;
  if (!(dev > 0) || !std::isfinite(dev)) return key;
  key.reserve(15);
  key.push_back(block.stub() ? static_cast<long long>(block.stub()->index) : -1);
  key.push_back(ref->colorIndex());
  key.push_back(ref->layerId().stub() ? static_cast<long long>(ref->layerId().stub()->index) : -1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      const double q = (j == 3 ? m.entry[i][j] / dev : m.entry[i][j] * 1e9);
      if (!std::isfinite(q) || std::fabs(q) > 9e18) return {};
      key.push_back(std::llround(q));
    }
  return key;
}

}  // namespace

bool AcDbBlockReference::subWorldDraw(AcGiWorldDraw* d) {
  DrawChain& chain = t_drawChain;
  const int depth = static_cast<int>(chain.placed.size());
  if (depth >= AcDbBlockTableRecord::kCadhostMaxNesting) return true;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, m_block, AcDb::kForRead) != Acad::eOk) return true;
  const AcGeMatrix3d xf = blockTransform();
  const AcGeMatrix3d placed = depth == 0 ? xf : chain.placed.back() * xf;
  const double dev = d->deviation();
  if (depth > 0 && dev > 0 && std::isfinite(dev)) {
    // A nested definition smaller than a pixel is not drawn, nor one drawn already in the
    // same place: nesting that doubles at each level would otherwise draw without end.
    const AcDbBlockTableRecord::CadhostBox box = rec->cadhostBox(AcDbBlockTableRecord::kCadhostMaxNesting - depth);
    AcDbExtents onView = box.ext;
    if (onView.isValid()) onView.transformBy(placed);
    const AcGeVector3d size = onView.isValid() ? onView.maxPoint() - onView.minPoint() : AcGeVector3d();
    const std::vector<long long> key = PlacementKey(m_block, this, placed, dev);
    if (!key.empty() && !chain.drawn.insert(key).second) {
      rec->close();
      return true;
    }
    if (box.count > 1 && onView.isValid() &&
        (std::max(size.x, size.y) < 4 * dev || ++chain.expanded > kDrawnPlacements)) {
      // A stroke across its box, in the coordinates of the reference's owner, stands for
      // it: smaller than a pixel, or one too many.
      AcDbExtents local = box.ext;
      local.transformBy(xf);
      const AcGePoint3d across[2] = {local.minPoint(), local.maxPoint()};
      d->geometry().polyline(2, across);
      rec->close();
      return true;
    }
  }
  if (depth == 0) {
    chain.drawn.clear();
    chain.expanded = 0;
  }
  chain.placed.push_back(placed);
  d->geometry().pushModelTransform(xf);
  for (AcDbObjectId id : rec->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (!e->isKindOf(AcDbAttributeDefinition::desc())) e->worldDraw(d);
    e->close();
  }
  d->geometry().popModelTransform();
  chain.placed.pop_back();
  if (depth == 0) chain.drawn.clear();
  rec->close();
  return true;
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeHardPointerId(m_block);
  f->writePoint3d(m_position);
  f->writeScale3d(m_scale);
  f->writeDouble(m_rotation);
  f->writeVector3d(m_normal);
  f->writeUInt32(static_cast<uint32_t>(m_attributes.size()));
  for (AcDbObjectId id : m_attributes) f->writeHardOwnershipId(id);
  f->writeUInt32(static_cast<uint32_t>(m_pendingAttributes.size()));
  for (const AcDbAttribute* a : m_pendingAttributes) a->dwgOutFields(f);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readHardPointerId(&m_block);
  f->readPoint3d(&m_position);
  f->readScale3d(&m_scale);
  f->readDouble(&m_rotation);
  f->readVector3d(&m_normal);
  uint32_t n = 0;
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  m_attributes.assign(n, AcDbObjectId());
  for (AcDbObjectId& id : m_attributes) f->readHardOwnershipId(&id);
  for (AcDbAttribute* a : m_pendingAttributes) delete a;
  m_pendingAttributes.clear();
  if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
  for (uint32_t i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    auto* a = new AcDbAttribute;
    a->dwgInFields(f);
    m_pendingAttributes.push_back(a);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbBlockReference");
  if (!m_attributes.empty()) f->writeInt16(66, 1);
  AcDbStub* s = m_block.stub();
  std::string name = s && s->object && AcDbSymbolTableRecord::cast(s->object)
                         ? AcDbSymbolTableRecord::cast(s->object)->name() : std::string();
  f->writeString(2, name);
  // DXF keeps the insertion point in the reference's plane coordinates.
  f->writePoint3d(10, AcGeMatrix3d::worldToPlane(m_normal) * m_position);
  if (m_scale.sx != 1) f->writeDouble(41, m_scale.sx);
  if (m_scale.sy != 1) f->writeDouble(42, m_scale.sy);
  if (m_scale.sz != 1) f->writeDouble(43, m_scale.sz);
  if (m_rotation != 0) f->writeDouble(50, m_rotation * 180 / M_PI);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  AcGePoint3d ocs;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 2: {
        AcDbBlockTable* t = nullptr;
        if (f->database() && f->database()->getBlockTable(t, AcDb::kForRead) == Acad::eOk) {
          t->getAt(g.text.c_str(), m_block);
          t->close();
        }
        break;
      }
      case 10: ocs = g.point; break;
      case 41: m_scale.sx = g.real; break;
      case 42: m_scale.sy = g.real; break;
      case 43: m_scale.sz = g.real; break;
      case 50: m_rotation = g.real * M_PI / 180; break;
      case 210: m_normal = g.point.asVector().normal(); break;
      default: break;
    }
  }
  m_position = AcGeMatrix3d::planeToWorld(m_normal) * ocs;
  return Acad::eOk;
}

void AcDbObjectIterator::step(bool backwards, bool skipErased) {
  do {
    m_pos += backwards ? -1 : 1;
  } while (skipErased && m_entities.empty() && !done() && m_ids[m_pos].isErased());
}

AcDbEntity* AcDbObjectIterator::entity() const {
  // A resident sub-object is reached only by opening its id: handing out the object
  // itself would let writes pass the open rules and the undo record.
  if (m_entities.empty() || done()) return nullptr;
  return m_entities[m_pos];
}
