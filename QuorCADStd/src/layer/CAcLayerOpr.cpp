/*
 * Creates, finds, reads and changes the layer records of a drawing database, and sorts entities by
 * layer or moves them between layers. Record access runs mainly through two templates: EachLayer
 * walks the whole layer table and WithLayer opens one record by id, and both close what they open,
 * so the lambdas given to them must not close it again. The state queries and setters that take a
 * name turn it into an id with GetLayerId and pass it to the overload for ids. SetAllLockLayer
 * stores a mark per layer as xdata, GetAllLayerName reads those marks back, and one
 * SetAllShowLayer overload takes such names and marks to decide which layers to leave alone.
 */
#include "QuorCADStd/CAcLayerOpr.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/acedhost.h"

CAcLayerOpr::~CAcLayerOpr() = default;

namespace {

// A null database stands for the host's working database. Methods that skip this step, such as
// GetAllLayer and CreateLayer, treat null as nothing to do.
AcDbDatabase* LayerDb(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Each layer record of the table, opened in the mode, in table order; fn(record).
template <class Fn>
bool EachLayer(AcDbDatabase* db, AcDb::OpenMode mode, Fn fn) {
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table) return false;
  AcDbLayerTableIterator* raw = nullptr;
  if (table->newIterator(raw) != Acad::eOk || !raw) {
    // The table is open by now, so this early return has to close it too; a table left open would
    // block later opens for write.
    table->close();
    return false;
  }
  // The caller owns the iterator that newIterator hands out, so the unique_ptr frees it when the
  // walk ends.
  std::unique_ptr<AcDbLayerTableIterator> it(raw);
  // The iterator works without the table being open, and closing it here lets fn open the table
  // itself.
  table->close();
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* rec = nullptr;
    // A record that cannot be opened in the mode is passed over and the walk goes on, so a true
    // result does not mean that fn saw each layer.
    if (it->getRecord(rec, mode) != Acad::eOk || !rec) continue;
    fn(rec);
    rec->close();
  }
  return true;
}

// Opens one layer, runs fn on it and returns fn's int. A null id or a failed open gives 0 without
// calling fn, which is why the setters' lambdas return 1 to report that the layer was reached.
template <class Fn>
int WithLayer(AcDbObjectId id, AcDb::OpenMode mode, Fn fn) {
  AcDbLayerTableRecord* rec = nullptr;
  if (id.isNull() || acdbOpenObject(rec, id, mode) != Acad::eOk || !rec) return 0;
  const int r = fn(rec);
  rec->close();
  return r;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return CStringOpr::FindArs(names, name, 1) >= 0;
}

std::vector<std::string> CommaList(const std::string& text) {
  std::vector<std::string> out;
  // With empty text the list stays empty, which GetEntByDxfName reads as no filter at all.
  if (!text.empty()) CStringOpr::SpliteStrToAry(text, ",", out);
  return out;
}

}  // namespace

// ---- creating layers ----

AcDbObjectId CAcLayerOpr::AddLayer(const char* name, int colour, const char* lineType,
                                   AcDbDatabase* db, int reset, int* created) {
  db = LayerDb(db);
  if (!db || !name) return AcDbObjectId::kNull;
  // The linetype is looked up before the layer table is opened for write, so the two tables are
  // not held open together by this method.
  const AcDbObjectId lineId = CAcEntAdd::AddLineType(db, lineType ? lineType : "");
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk || !table) return AcDbObjectId::kNull;
  // Written only once the table is open; the early returns above leave the caller's value as it
  // was.
  if (created) *created = 0;
  AcDbObjectId id;
  AcDbLayerTableRecord* rec = nullptr;
  bool isNew = false;
  // Three cases follow. An unknown name gets a new record, a known name with reset set is opened
  // for change, and a known name without reset leaves rec null, so the existing id is returned
  // with its colour and linetype untouched.
  if (table->getAt(name, id) != Acad::eOk) {
    rec = new AcDbLayerTableRecord;
    isNew = true;
  } else if (reset) {
    // If the existing layer cannot be opened for write, its id is still returned but nothing on it
    // changes.
    if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) rec = nullptr;
  }
  if (rec) {
    rec->setColor(CAcEntOpr::AcColor(colour));
    // With no linetype id, a new record keeps its default linetype and an existing one keeps the
    // linetype it has.
    if (!lineId.isNull()) rec->setLinetypeObjectId(lineId);
    if (isNew) {
      // The name must be set before the record is added, because the table files records by name.
      // Once add succeeds the database owns the record, so it is closed and not deleted.
      if (rec->setName(name) == Acad::eOk && table->add(id, rec) == Acad::eOk) {
        if (created) *created = 1;
        rec->close();
      } else {
        // The table did not take the record, so it still belongs to this method and has to be
        // deleted; the id is cleared so that the caller sees the failure.
        delete rec;
        id = AcDbObjectId::kNull;
      }
    } else {
      rec->close();
    }
  }
  table->close();
  return id;
}

// Passes reset as 0: a layer that already exists keeps its own settings.
AcDbObjectId CAcLayerOpr::AddLayer(JLayer& layer, AcDbDatabase* db, int* created) {
  return AddLayer(layer.Name.c_str(), layer.Color, layer.LineType.c_str(), db, 0, created);
}

// Passes reset as 1: a layer that already exists takes the colour and linetype given here.
AcDbObjectId CAcLayerOpr::SetLayer(JLayer& layer, AcDbDatabase* db, int* created) {
  return AddLayer(layer.Name.c_str(), layer.Color, layer.LineType.c_str(), db, 1, created);
}

namespace {
// Runs one on each layer description. With onlyNew at 0 the result has one id per input in the
// same order, null ids included, so it can be read by index. Otherwise it holds only the layers
// made by this call: of three names with one already present, two ids come back.
template <class One>
AcArray<AcDbObjectId> EachRecord(JLayerArray& layers, AcDbDatabase* db, int onlyNew, One one) {
  AcArray<AcDbObjectId> out;
  for (JLayer& layer : layers) {
    // Must start at 0, since AddLayer can return before it writes the flag.
    int created = 0;
    const AcDbObjectId id = one(layer, db, &created);
    if (!onlyNew || (created && !id.isNull())) out.append(id);
  }
  return out;
}
}  // namespace

AcArray<AcDbObjectId> CAcLayerOpr::AddLayer(JLayerArray& layers, AcDbDatabase* db, int onlyNew) {
  return EachRecord(layers, db, onlyNew,
                    [](JLayer& l, AcDbDatabase* d, int* c) { return AddLayer(l, d, c); });
}

AcArray<AcDbObjectId> CAcLayerOpr::SetLayer(JLayerArray& layers, AcDbDatabase* db, int onlyNew) {
  return EachRecord(layers, db, onlyNew,
                    [](JLayer& l, AcDbDatabase* d, int* c) { return SetLayer(l, d, c); });
}

// Stricter than AddLayer: it needs a database, a name, a linetype and a colour index below 256,
// and it gives up when the linetype cannot be had. It has no way to reset an existing layer.
AcDbObjectId CAcLayerOpr::CreateLayer(std::string name, unsigned short colour, std::string lineType,
                                      AcDbDatabase* db) {
  if (colour >= 256 || name.empty() || lineType.empty() || !db) return AcDbObjectId::kNull;
  const AcDbObjectId existing = GetLayerId(name.c_str(), db);
  // A layer of this name is returned as it stands; colour and linetype count only for a new one.
  if (!existing.isNull()) return existing;
  const AcDbObjectId lineId = CAcEntAdd::AddLineType(db, lineType.c_str());
  if (lineId.isNull()) return AcDbObjectId::kNull;
  auto* rec = new AcDbLayerTableRecord;
  if (rec->setName(name.c_str()) != Acad::eOk) {
    delete rec;
    return AcDbObjectId::kNull;
  }
  rec->setLinetypeObjectId(lineId);
  rec->setColor(CAcEntOpr::AcColor(colour));
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk || !table) {
    // Until add succeeds the record belongs to this method, so each failing path from here back to
    // its creation deletes it.
    delete rec;
    return AcDbObjectId::kNull;
  }
  AcDbObjectId id;
  if (table->add(id, rec) != Acad::eOk) {
    table->close();
    delete rec;
    return AcDbObjectId::kNull;
  }
  // The database owns the record after add, so it is closed here and must not be deleted.
  rec->close();
  table->close();
  return id;
}

// ---- finding and reading layers ----

AcDbObjectId CAcLayerOpr::GetLayerId(const char* name, AcDbDatabase* db) {
  db = LayerDb(db);
  AcDbLayerTable* table = nullptr;
  if (!db || !name || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table)
    return AcDbObjectId::kNull;
  AcDbObjectId id;
  // Cleared explicitly, so the result for an unknown name does not depend on what getAt leaves in
  // id.
  if (table->getAt(name, id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

AcDbObjectId CAcLayerOpr::FindLayer(JLayer& layer, AcDbDatabase* db) {
  return GetLayerId(layer.Name.c_str(), db);
}

// Unknown layers are left out, so the result can be shorter than the input and its indexes need
// not match.
AcArray<AcDbObjectId> CAcLayerOpr::FindLayer(JLayerArray& layers, AcDbDatabase* db) {
  AcArray<AcDbObjectId> out;
  for (JLayer& l : layers) {
    const AcDbObjectId id = FindLayer(l, db);
    if (!id.isNull()) out.append(id);
  }
  return out;
}

// Adds to names without clearing it first.
void CAcLayerOpr::GetAllLayer(std::vector<std::string>& names, AcDbDatabase* db) {
  if (!db) return;
  EachLayer(db, AcDb::kForRead, [&](AcDbLayerTableRecord* r) { names.push_back(r->name()); });
}

AcArray<AcDbObjectId> CAcLayerOpr::GetAllLayerId(AcDbDatabase* db) {
  AcArray<AcDbObjectId> out;
  if (db)
    EachLayer(db, AcDb::kForRead, [&](AcDbLayerTableRecord* r) { out.append(r->objectId()); });
  return out;
}

// Appends one name and one mark per layer, so the two lists stay in step if they had equal length
// before. The mark is the stored xdata value where there is one, otherwise 1 for a layer that is
// off and 0 for one that is on.
void CAcLayerOpr::GetAllLayerName(std::vector<std::string>& names, CIntArray& marks,
                                  AcDbDatabase* db) {
  EachLayer(LayerDb(db), AcDb::kForRead, [&](AcDbLayerTableRecord* r) {
    names.push_back(r->name());
    std::vector<std::string> values;
    if (CAcOpr::GetXdata(r, kLockApp, values))
      marks.push_back(!values.empty() && values.front() == "1" ? 1 : 0);
    else
      marks.push_back(r->isOff() ? 1 : 0);
  });
}

// Gives an empty string when the layer cannot be opened.
std::string CAcLayerOpr::GetLayerName(AcDbObjectId id) {
  std::string name;
  WithLayer(id, AcDb::kForRead, [&](AcDbLayerTableRecord* r) {
    name = r->name();
    return 1;
  });
  return name;
}

// Appends one name per id, empty for an id that cannot be read. The return value is the full
// length of names, including what it held before the call.
int CAcLayerOpr::GetLayerName(std::vector<std::string>& names, const AcArray<AcDbObjectId>& ids) {
  for (int i = 0; i < ids.length(); ++i) names.push_back(GetLayerName(ids[i]));
  return static_cast<int>(names.size());
}

// Takes over the open record and closes it, so the caller must neither use nor close it
// afterwards. A null record leaves layer unchanged.
void CAcLayerOpr::GetLayer(JLayer& layer, AcDbLayerTableRecord* record, AcDbDatabase*) {
  if (!record) return;
  layer.LayerTag = record->name();
  layer.Name = record->name();
  layer.Color = record->color().colorIndex();
  // Fetched while the record is still open, because the record is closed before the linetype is
  // opened to read its name.
  const AcDbObjectId lineId = record->linetypeObjectId();
  record->close();
  AcDbLinetypeTableRecord* line = nullptr;
  if (!lineId.isNull() && acdbOpenObject(line, lineId, AcDb::kForRead) == Acad::eOk && line) {
    layer.LineType = line->name();
    line->close();
  }
}

void CAcLayerOpr::GetLayer(JLayer& layer, AcDbObjectId id, AcDbDatabase* db) {
  AcDbLayerTableRecord* rec = nullptr;
  if (id.isNull() || acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk || !rec) return;
  // No close here: the overload for records does it.
  GetLayer(layer, rec, db);
}

// Reads the whole table and returns the ids. One entry is added to layers per id, even if that
// layer could not be read, so the new entries line up with the ids.
AcArray<AcDbObjectId> CAcLayerOpr::GetLayer(JLayerArray& layers, AcDbDatabase* db) {
  const AcArray<AcDbObjectId> ids = GetAllLayerId(LayerDb(db));
  for (int i = 0; i < ids.length(); ++i) {
    JLayer layer;
    GetLayer(layer, ids[i], db);
    layers.push_back(layer);
  }
  return ids;
}

// Gives the colour with red in the lowest byte, then green, then blue: red 255, green 128, blue 0
// gives 255 + 256 * 128 = 33023. White is the answer when the layer cannot be opened.
unsigned long CAcLayerOpr::GetLayerRGB(AcDbObjectId id) {
  unsigned long rgb = 0xFFFFFF;
  WithLayer(id, AcDb::kForRead, [&](AcDbLayerTableRecord* r) {
    const AcCmColor c = r->color();
    if (c.isByColor()) {
      rgb = c.red() + 256ul * c.green() + 65536ul * c.blue();
    } else {
      // An indexed colour carries no channels of its own, so they come from the host's palette.
      // The unsigned cast keeps the shifts below free of sign bits.
      const auto pal = static_cast<uint32_t>(acedGetRGB(c.colorIndex()));
      rgb = (pal & 0xFF) + 256ul * ((pal >> 8) & 0xFF) + 65536ul * ((pal >> 16) & 0xFF);
    }
    return 1;
  });
  return rgb;
}

// ---- states and names ----

int CAcLayerOpr::IsOn(AcDbObjectId id) {
  // An unknown layer also gives 0, so 0 means off or not found. In IsFrozen and IsLock the same
  // fallback reads as not frozen and not locked.
  return WithLayer(id, AcDb::kForRead, [](AcDbLayerTableRecord* r) { return r->isOff() ? 0 : 1; });
}
int CAcLayerOpr::IsFrozen(AcDbObjectId id) {
  return WithLayer(id, AcDb::kForRead,
                   [](AcDbLayerTableRecord* r) { return r->isFrozen() ? 1 : 0; });
}
int CAcLayerOpr::IsLock(AcDbObjectId id) {
  return WithLayer(id, AcDb::kForRead,
                   [](AcDbLayerTableRecord* r) { return r->isLocked() ? 1 : 0; });
}
int CAcLayerOpr::IsOn(std::string name, AcDbDatabase* db) {
  return IsOn(GetLayerId(name.c_str(), db));
}
int CAcLayerOpr::IsFrozen(std::string name, AcDbDatabase* db) {
  return IsFrozen(GetLayerId(name.c_str(), db));
}
int CAcLayerOpr::IsLock(std::string name, AcDbDatabase* db) {
  return IsLock(GetLayerId(name.c_str(), db));
}

int CAcLayerOpr::SetOFF(AcDbObjectId id, bool off) {
  if (!id.isValid()) return 0;
  return WithLayer(id, AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    r->setIsOff(off);
    return 1;
  });
}
int CAcLayerOpr::SetFreeze(AcDbObjectId id, bool frozen) {
  return WithLayer(id, AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    r->setIsFrozen(frozen);
    return 1;
  });
}
int CAcLayerOpr::SetLock(AcDbObjectId id, bool locked) {
  return WithLayer(id, AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    r->setIsLocked(locked);
    return 1;
  });
}
int CAcLayerOpr::SetOFF(std::string name, bool off, AcDbDatabase* db) {
  return SetOFF(GetLayerId(name.c_str(), db), off);
}
int CAcLayerOpr::SetFreeze(std::string name, bool frozen, AcDbDatabase* db) {
  return SetFreeze(GetLayerId(name.c_str(), db), frozen);
}
int CAcLayerOpr::SetLock(std::string name, bool locked, AcDbDatabase* db) {
  return SetLock(GetLayerId(name.c_str(), db), locked);
}
void CAcLayerOpr::SetOFF(std::vector<std::string>& names, bool off, AcDbDatabase* db) {
  for (const std::string& n : names) SetOFF(n, off, db);
}
void CAcLayerOpr::SetOFF(AcArray<AcDbObjectId> ids, bool off) {
  for (int i = 0; i < ids.length(); ++i) SetOFF(ids[i], off);
}

int CAcLayerOpr::SetName(AcDbObjectId id, std::string newName) {
  return WithLayer(id, AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    r->setName(newName.c_str());
    return 1;
  });
}
int CAcLayerOpr::SetName(std::string oldName, std::string newName, AcDbDatabase* db) {
  return SetName(GetLayerId(oldName.c_str(), db), newName);
}

// An empty ids list thaws and turns on all layers, whatever show says. Otherwise only the listed
// layers change: with ids holding A and show at 0, A is frozen and turned off and the others stay
// as they are.
void CAcLayerOpr::ShowLayer(AcArray<AcDbObjectId>& ids, int show, AcDbDatabase* db) {
  EachLayer(LayerDb(db), AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    const bool all = ids.isEmpty();
    if (!all && !ids.contains(r->objectId())) return;
    // Both flags follow this one value, since a layer must be on as well as thawed for its
    // entities to be seen.
    const bool on = all || show;
    r->setIsFrozen(!on);
    r->setIsOff(!on);
  });
}

// Changes only the off flag, and never on a spared layer. Take layers A, B and C with A spared and
// B listed: showListed true turns B on and C off, while false turns B off and leaves C as it was.
// An empty listed turns on all but the spared ones.
void CAcLayerOpr::SetAllShowLayer(std::vector<std::string>& spared,
                                  std::vector<std::string>& listed, bool showListed,
                                  AcDbDatabase* db) {
  EachLayer(LayerDb(db), AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    const std::string& name = r->name();
    if (Listed(spared, name)) return;
    if (listed.empty()) {
      r->setIsOff(false);
    } else if (showListed) {
      r->setIsOff(!Listed(listed, name));
    } else if (Listed(listed, name)) {
      r->setIsOff(true);
    }
  });
}

// Builds the spared list from the names marked 1 and hands over to the overload above. Names
// beyond the end of marks count as not marked.
void CAcLayerOpr::SetAllShowLayer(std::vector<std::string>& names, CIntArray& marks,
                                  std::vector<std::string>& listed, bool showListed,
                                  AcDbDatabase* db) {
  std::vector<std::string> spared;
  for (std::size_t i = 0; i < names.size() && i < marks.size(); ++i)
    if (marks[i] == 1) spared.push_back(names[i]);
  SetAllShowLayer(spared, listed, showListed, db);
}

// Writes the mark of each listed layer into its xdata as "1" or "0"; any mark other than 1 is
// stored as "0". Layers not in names keep what they have.
void CAcLayerOpr::SetAllLockLayer(std::vector<std::string>& names, CIntArray& marks,
                                  AcDbDatabase* db) {
  EachLayer(LayerDb(db), AcDb::kForWrite, [&](AcDbLayerTableRecord* r) {
    const int at = CStringOpr::FindArs(names, r->name(), 1);
    // A name without a mark at the same index is passed over, which also keeps marks[at] in range
    // when marks is the shorter list.
    if (at < 0 || at >= static_cast<int>(marks.size())) return;
    CAcOpr::SetXdata(r, kLockApp, std::string(marks[at] == 1 ? "1" : "0"));
  });
}

int CAcLayerOpr::NameIsValid(std::string name) {
  return name.find_first_of("><\\/\"?*|,=.") == std::string::npos ? 0 : 1;
}

// ---- entities and layers ----

AcArray<AcDbObjectId> CAcLayerOpr::GetEnt(AcDbObjectId layerId) {
  AcArray<AcDbObjectId> out;
  // The drawing is taken from the layer id itself, so an id without a database ends in an empty
  // result.
  AcDbDatabase* db = layerId.database();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk || !space)
    return out;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (space->newIterator(raw) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      // Only the entity's own layer is compared; what lies inside a block reference is not looked
      // at.
      if (e->layerId() == layerId) out.append(e->objectId());
      e->close();
    }
  }
  space->close();
  return out;
}

AcArray<AcDbObjectId> CAcLayerOpr::GetEnt(std::string layer, AcDbDatabase* db) {
  return GetEnt(GetLayerId(layer.c_str(), db));
}

AcArray<AcDbObjectId> CAcLayerOpr::GetEnt(AcArray<AcDbObjectId>& ids, AcDbObjectId layerId) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i)
    if (!ids[i].isNull() && GetEntLayerid(ids[i]) == layerId) out.append(ids[i]);
  return out;
}

// All ids are taken to belong to the drawing of the first one, since the layer name is looked up
// only there.
AcArray<AcDbObjectId> CAcLayerOpr::GetEnt(AcArray<AcDbObjectId>& ids, std::string layer) {
  if (ids.isEmpty()) return AcArray<AcDbObjectId>();
  const AcDbObjectId layerId = GetLayerId(layer.c_str(), ids[0].database());
  // GetEntLayerid gives null for an entity it cannot open, and a null layer id would match those
  // entities, so an unknown layer stops here.
  if (layerId.isNull()) return AcArray<AcDbObjectId>();
  return GetEnt(ids, layerId);
}

// Both arguments are comma-separated lists, and an entity must pass both. Within a list one hit is
// enough, and an empty list lets everything through.
AcArray<AcDbObjectId> CAcLayerOpr::GetEntByDxfName(std::string layers, std::string types,
                                                   AcDbDatabase* db) {
  AcArray<AcDbObjectId> out;
  const std::vector<std::string> layerList = CommaList(layers), typeList = CommaList(types);
  db = LayerDb(db);
  if (!db) return out;
  const AcDbObjectId spaceId = CAcBlockOpr::getBlockId("*Model_Space", db);
  AcDbBlockTableRecord* space = nullptr;
  if (spaceId.isNull() || acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk || !space)
    return out;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (space->newIterator(raw) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      const AcRxClass* cls = e->isA();
      const bool layerOk = layerList.empty() || CStringOpr::FindArs(layerList, e->layer(), 0) >= 0;
      // A type may be given by its DXF name or its class name, so both LWPOLYLINE and AcDbPolyline
      // find a light polyline.
      const bool typeOk =
          typeList.empty() || (cls && (CStringOpr::FindArs(typeList, cls->dxfName(), 0) >= 0 ||
                                       CStringOpr::FindArs(typeList, cls->name(), 0) >= 0));
      if (layerOk && typeOk) out.append(e->objectId());
      e->close();
    }
  }
  space->close();
  return out;
}

AcDbObjectId CAcLayerOpr::GetEntLayerid(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e)
    return AcDbObjectId::kNull;
  const AcDbObjectId layer = e->layerId();
  e->close();
  return layer;
}

// Gives each layer once, in the order first met, so the result does not line up with ids.
AcArray<AcDbObjectId> CAcLayerOpr::GetEntLayerid(AcArray<AcDbObjectId> ids) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i) {
    const AcDbObjectId layer = GetEntLayerid(ids[i]);
    if (!layer.isNull() && !out.contains(layer)) out.append(layer);
  }
  return out;
}

std::string CAcLayerOpr::GetEntLayer(AcDbObjectId id) { return GetLayerName(GetEntLayerid(id)); }

// Replaces the content of names with the distinct layers of the entities, not with one name per
// entity.
void CAcLayerOpr::GetEntLayer(std::vector<std::string>& names, AcArray<AcDbObjectId> ids) {
  names.clear();
  GetLayerName(names, GetEntLayerid(ids));
}

namespace {
// Each definition is walked once, however often it is inserted; one that holds a
// reference to itself (a damaged drawing) ends there.
void LayersOf(AcArray<AcDbObjectId>& ids, AcDbEntity* entity,
              std::unordered_set<AcDbObjectId>& walked) {
  if (!entity) return;
  // The reference's own layer is noted before its content, and ids doubles as the check for
  // repeats.
  if (!ids.contains(entity->layerId())) ids.append(entity->layerId());
  auto* ref = AcDbBlockReference::cast(entity);
  // insert reports false for a definition already in the set, which ends the descent there. The
  // entity's layer has been recorded by then.
  if (!ref || !walked.insert(ref->blockTableRecord()).second) return;
  AcDbBlockTableRecord* def = nullptr;
  if (acdbOpenObject(def, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk || !def) return;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (def->newIterator(raw) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      LayersOf(ids, e, walked);
      e->close();
    }
  }
  def->close();
}
}  // namespace

// Adds the layers of the entity and of everything nested in its block to ids, keeping what is
// already there. The entity must be open for read and stays open.
void CAcLayerOpr::GetLayerId(AcArray<AcDbObjectId>& ids, AcDbEntity* entity) {
  std::unordered_set<AcDbObjectId> walked;
  LayersOf(ids, entity, walked);
}

int CAcLayerOpr::SetEntLayer(AcDbObjectId id, const char* layer) {
  AcDbEntity* e = nullptr;
  if (!layer || id.isNull() || acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return 0;
  const int ok = e->setLayer(layer, true, false) == Acad::eOk ? 1 : 0;
  e->close();
  return ok;
}

int CAcLayerOpr::SetEntLayer(AcDbObjectId id, AcDbObjectId layerId) {
  // An object id has meaning only within its own drawing, so a layer of another database is
  // refused before the entity is opened.
  if (id.isNull() || layerId.isNull() || id.database() != layerId.database()) return 0;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return 0;
  const int ok = e->setLayer(layerId, true, false) == Acad::eOk ? 1 : 0;
  e->close();
  return ok;
}

// The result is 1 whatever happens to the single entities; call the overload for one id to learn
// whether a change took effect.
int CAcLayerOpr::SetEntLayer(AcArray<AcDbObjectId> ids, const char* layer) {
  for (int i = 0; i < ids.length(); ++i) SetEntLayer(ids[i], layer);
  return 1;
}

int CAcLayerOpr::SetEntLayer(AcArray<AcDbObjectId> ids, AcDbObjectId layerId) {
  for (int i = 0; i < ids.length(); ++i) SetEntLayer(ids[i], layerId);
  return 1;
}

// Works on an entity the caller already holds open for write, and leaves it open. An empty layer
// name keeps the present layer while colour and linetype scale are still set.
int CAcLayerOpr::SetLayer(AcDbEntity* entity, std::string layer, int colour, double linetypeScale) {
  if (!entity) return 0;
  if (!layer.empty()) entity->setLayer(layer.c_str(), true, false);
  CAcEntOpr::SetColorIndex(entity, colour);
  entity->setLinetypeScale(linetypeScale, true);
  return 1;
}

// The pointers must have been stored as AcRxObject pointers, because the cast back from void
// relies on it. Null pointers and objects that are not entities are passed over and not counted.
int CAcLayerOpr::SetLayer(AcArray<void*>& entities, std::string layer, int colour,
                          double linetypeScale) {
  int n = 0;
  for (int i = 0; i < entities.length(); ++i) {
    auto* obj = static_cast<AcRxObject*>(entities[i]);
    auto* e = obj ? AcDbEntity::cast(obj) : nullptr;
    if (!e) continue;
    SetLayer(e, layer, colour, linetypeScale);
    ++n;
  }
  return n;
}

// Sets one width along the whole of each light polyline and returns how many there were; other
// kinds of object are skipped.
int CAcLayerOpr::SetPolyLine(AcArray<void*>& entities, double width) {
  int n = 0;
  for (int i = 0; i < entities.length(); ++i) {
    auto* obj = static_cast<AcRxObject*>(entities[i]);
    auto* p = obj ? AcDbPolyline::cast(obj) : nullptr;
    if (!p) continue;
    p->setConstantWidth(width);
    ++n;
  }
  return n;
}
