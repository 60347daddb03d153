#include <algorithm>
#include <string>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbLayout.h"
#include "db/GroupFiling.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbLayout, AcDbObject, 0, 0, 0, LAYOUT, "")

namespace {
const char* kPlotMarker = "AcDbPlotSettings";
const char* kLayoutMarker = "AcDbLayout";

AcDbDxfGroup text(int code, const char* t) {
  AcDbDxfGroup g;
  g.code = code;
  g.text = t;
  return g;
}
AcDbDxfGroup integer(int code, int64_t v) {
  AcDbDxfGroup g;
  g.code = code;
  g.integer = v;
  return g;
}
AcDbDxfGroup real(int code, double v) {
  AcDbDxfGroup g;
  g.code = code;
  g.real = v;
  return g;
}
AcDbDxfGroup point(int code, double x, double y, double z, bool twoD = false) {
  AcDbDxfGroup g;
  g.code = code;
  g.point = AcGePoint3d(x, y, z);
  g.twoD = twoD;
  return g;
}

// What a layout made by the host files: no device, millimetres, scale 1, a world
// coordinate system and empty limits and extents.
std::vector<AcDbDxfGroup> defaultPlot() {
  return {text(1, ""), text(2, "none_device"), text(4, ""), text(6, ""), integer(70, 688), integer(72, 1),
          integer(73, 0), integer(74, 5), text(7, ""), real(142, 1.0), real(143, 1.0), real(147, 1.0)};
}
std::vector<AcDbDxfGroup> defaultRest() {
  return {point(10, 0, 0, 0, true), point(11, 420, 297, 0, true), point(12, 0, 0, 0),
          point(14, 1e20, 1e20, 1e20), point(15, -1e20, -1e20, -1e20), real(146, 0.0),
          point(13, 0, 0, 0),        point(16, 1, 0, 0),                point(17, 0, 1, 0),
          integer(76, 0)};
}

AcDbBlockTableRecord* residentBlock(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  return s && !s->gone && s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
}
}  // namespace

Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& name) const {
  name = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* name) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!name || !*name) return Acad::eInvalidInput;
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setTabOrder(int order) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_tabOrder = order;
  return es;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_block = id;
  return es;
}

bool AcDbLayout::modelType() const {
  AcDbBlockTableRecord* b = residentBlock(m_block);
  return b && AcDbSymbolTable::foldName(b->name()) == AcDbSymbolTable::foldName(ACDB_MODEL_SPACE);
}

Acad::ErrorStatus AcDbLayout::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_name);
  f->writeInt32(m_tabOrder);
  f->writeInt32(m_flags);
  f->writeSoftPointerId(m_block);
  cadhost::WriteGroups(f, m_plot);
  cadhost::WriteGroups(f, m_rest);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbLayout::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  int32_t tab = 0, flags = 0;
  f->readString(m_name);
  f->readInt32(&tab);
  f->readInt32(&flags);
  m_tabOrder = tab, m_flags = flags;
  f->readSoftPointerId(&m_block);
  cadhost::ReadGroups(f, m_plot);
  cadhost::ReadGroups(f, m_rest);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbLayout::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, kPlotMarker);
  for (const AcDbDxfGroup& g : m_plot.empty() ? defaultPlot() : m_plot) f->writeItem(g);
  f->writeString(100, kLayoutMarker);
  f->writeString(1, m_name);
  f->writeInt16(70, static_cast<int16_t>(m_flags));
  f->writeInt16(71, static_cast<int16_t>(m_tabOrder));
  const std::vector<AcDbDxfGroup> rest = m_rest.empty() ? defaultRest() : m_rest;
  for (const AcDbDxfGroup& g : rest)
    if (g.code < 330) f->writeItem(g);
  f->writeObjectId(330, m_block);
  for (const AcDbDxfGroup& g : rest)
    if (g.code >= 330) f->writeItem(g);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbLayout::dxfInFields(AcDbDxfFiler* f) {
  // Plot settings come first, under their own marker; a file without the layout's
  // marker gives the layout's groups alone.
  bool hasLayoutMarker = false;
  for (size_t i = f->position(); i < f->groups().size(); ++i)
    if (f->groups()[i].code == 100 && f->groups()[i].text == kLayoutMarker) hasLayoutMarker = true;
  bool inLayout = !hasLayoutMarker;
  m_plot.clear();
  m_rest.clear();
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 100) {
      if (g.text == kLayoutMarker) inLayout = true;
      else if (g.text == kPlotMarker) inLayout = false;
      continue;
    }
    if (g.code >= 1000) break;  // extended data is the database's
    if (!inLayout) {
      m_plot.push_back(g);
      continue;
    }
    switch (g.code) {
      case 1: m_name = g.text; break;
      case 70: m_flags = static_cast<int>(g.integer); break;
      case 71: m_tabOrder = static_cast<int>(g.integer); break;
      case 330: m_block = g.id; break;
      default: m_rest.push_back(g); break;
    }
  }
  return Acad::eOk;
}

// ---- the layouts of a database ----

AcDbObjectId AcDbDatabase::layoutDictionaryId() const {
  AcDbDictionary* nod = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(nod, m_nod, AcDb::kForRead) != Acad::eOk) return id;
  nod->getAt("ACAD_LAYOUT", id);
  nod->close();
  return id;
}

Acad::ErrorStatus AcDbDatabase::getLayoutDictionary(AcDbDictionary*& d, AcDb::OpenMode mode) {
  d = nullptr;
  AcDbObjectId id = layoutDictionaryId();
  if (id.isNull()) return Acad::eKeyNotFound;
  return acdbOpenObject(d, id, mode);
}

namespace {
AcDbLayout* residentLayout(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  auto* l = s && !s->gone && s->object ? AcDbLayout::cast(s->object) : nullptr;
  return l && !l->isErased() ? l : nullptr;
}

void tie(AcDbObjectId block, AcDbObjectId layout) {
  AcDbBlockTableRecord* b = nullptr;
  if (acdbOpenObject(b, block, AcDb::kForWrite) != Acad::eOk) return;
  b->setLayoutId(layout);
  b->close();
}

std::string nameOf(const AcDbLayout* l) {
  const ACHAR* n = "";
  l->getLayoutName(n);
  return n;
}
}  // namespace

// Every space gets its layout: the file's layouts are tied to the blocks they name,
// and a space without one gets a new layout ("Model" for model space, "Layout<n>"
// for a paper space). Called when a drawing is made or read.
void cadhostCompleteLayouts(AcDbDatabase* db) {
  AcDbDictionary* nod = nullptr;
  if (acdbOpenObject(nod, db->namedObjectsDictionaryId(), AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectId dictId;
  if (nod->getAt("ACAD_LAYOUT", dictId) != Acad::eOk || !dictId.isResident()) {
    auto* made = new AcDbDictionary;
    if (nod->has("ACAD_LAYOUT")) nod->remove("ACAD_LAYOUT");
    nod->setAt("ACAD_LAYOUT", made, dictId);
    made->close();
  }
  nod->close();
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForWrite) != Acad::eOk) return;
  int tabs = 0;
  for (const AcDbDictionary::Entry& e : dict->entries()) {
    AcDbLayout* l = residentLayout(e.id);
    if (!l) continue;
    tabs = std::max(tabs, l->getTabOrder() + 1);
    AcDbBlockTableRecord* b = residentBlock(l->getBlockTableRecordId());
    if (b && b->database() == db && !residentLayout(b->getLayoutId())) tie(b->objectId(), e.id);
  }
  AcDbBlockTable* bt = nullptr;
  if (db->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) {
    dict->close();
    return;
  }
  const std::vector<AcDbObjectId> blocks = bt->recordIds();
  bt->close();
  const std::string model = AcDbSymbolTable::foldName(ACDB_MODEL_SPACE);
  const std::string paper = AcDbSymbolTable::foldName(ACDB_PAPER_SPACE);
  // The current paper space comes before the others, so it takes the first free tab.
  std::vector<AcDbObjectId> order;
  for (int pass = 0; pass < 3; ++pass)
    for (AcDbObjectId id : blocks) {
      AcDbBlockTableRecord* b = residentBlock(id);
      if (!b || b->isErased()) continue;
      const std::string n = AcDbSymbolTable::foldName(b->name());
      const int rank = n == model ? 0 : n == paper ? 1 : n.rfind(paper, 0) == 0 ? 2 : -1;
      if (rank == pass) order.push_back(id);
    }
  int paperCount = 0;
  for (AcDbObjectId id : order) {
    AcDbBlockTableRecord* b = residentBlock(id);
    const bool isModel = AcDbSymbolTable::foldName(b->name()) == model;
    if (!isModel) ++paperCount;
    if (residentLayout(b->getLayoutId())) continue;
    std::string name = isModel ? "Model" : "Layout" + std::to_string(paperCount);
    for (int k = paperCount + 1; dict->has(name.c_str()); ++k) name = "Layout" + std::to_string(k);
    auto* l = new AcDbLayout;
    l->setLayoutName(name.c_str());
    l->setTabOrder(isModel ? 0 : std::max(tabs, 1));
    if (!isModel) tabs = std::max(tabs, 1) + 1;
    l->setBlockTableRecordId(id);
    AcDbObjectId lid;
    if (dict->setAt(name.c_str(), l, lid) != Acad::eOk) {
      delete l;
      continue;
    }
    l->close();
    tie(id, lid);
  }
  dict->close();
}

// ---- the layout manager ----

AcDbLayoutManager* AcDbHostApplicationServices::layoutManager() const {
  static AcDbLayoutManager manager;
  return &manager;
}

namespace {
const AcDbDatabase* orWorking(const AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}
}  // namespace

std::string AcDbLayoutManager::findActiveLayout(bool allowModel, const AcDbDatabase* db) const {
  db = orWorking(db);
  if (!db) return {};
  const AcDbObjectId space = db->tilemode() && allowModel ? db->modelSpaceId() : db->paperSpaceId();
  AcDbBlockTableRecord* b = residentBlock(space);
  AcDbLayout* l = b ? residentLayout(b->getLayoutId()) : nullptr;
  return l ? nameOf(l) : std::string();
}

AcDbObjectId AcDbLayoutManager::findLayoutNamed(const ACHAR* name, const AcDbDatabase* db) const {
  db = orWorking(db);
  if (!db || !name) return AcDbObjectId::kNull;
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, db->layoutDictionaryId(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId found;
  const std::string want = AcDbSymbolTable::foldName(name);
  for (const AcDbDictionary::Entry& e : dict->entries())
    if (AcDbLayout* l = residentLayout(e.id); l && AcDbSymbolTable::foldName(nameOf(l)) == want) found = e.id;
  dict->close();
  return found;
}

int AcDbLayoutManager::countLayouts(const AcDbDatabase* db) const {
  db = orWorking(db);
  if (!db) return 0;
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, db->layoutDictionaryId(), AcDb::kForRead) != Acad::eOk) return 0;
  int n = 0;
  for (const AcDbDictionary::Entry& e : dict->entries())
    if (residentLayout(e.id)) ++n;
  dict->close();
  return n;
}
