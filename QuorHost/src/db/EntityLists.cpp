// Definition lists of entities and objects, built from each class's own DXF groups so
// that every class that files itself (plug-in classes included) has one.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/acdbads.h"

namespace {

// Resolves an entity name to its object, or null when the name, the stub or the object is missing.
// An erased object is still returned: acdbEntDel needs it to bring an entity back, and callers
// that must not see one test isErased themselves.
AcDbObject* liveObject(const ads_name ent, AcDbObjectId* idOut = nullptr) {
  if (!ent) return nullptr;
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return nullptr;
  AcDbStub* s = id.stub();
  if (!s || s->gone || !s->object) return nullptr;
  if (idOut) *idOut = id;
  return s->object;
}

// A proxy answers with the DXF name it was stored under, not with that of the proxy class.
const char* typeName(const AcDbObject* obj) {
  if (auto* p = AcDbProxyEntity::cast(obj)) return p->originalDxfName();
  if (auto* p = AcDbProxyObject::cast(obj)) return p->originalDxfName();
  AcRxClass* c = obj->isA();
  return c ? c->dxfName() : "";
}

bool isProxy(const AcDbObject* obj) { return AcDbProxyEntity::cast(obj) || AcDbProxyObject::cast(obj); }

// The groups of the object's own data, as the drawing file has them.
std::vector<AcDbDxfGroup> bodyGroups(const AcDbObject* obj) {
  if (auto* p = AcDbProxyEntity::cast(obj)) return p->cadhostGroups();
  if (auto* p = AcDbProxyObject::cast(obj)) return p->cadhostGroups();
  AcDbDxfFiler f(obj->database());
  obj->dxfOutFields(&f);
  std::vector<AcDbDxfGroup> gs = f.groups();
  // Code -6 carries a line type as an object id, while lists carry it as a name under code 6. The
  // group is reset first so the id does not stay in it; an id that leads to no record becomes
  // "Continuous".
  for (AcDbDxfGroup& g : gs)
    if (g.code == -6) {  // a record's line type by id
      AcDbStub* s = g.id.stub();
      auto* r = s && s->object ? AcDbSymbolTableRecord::cast(s->object) : nullptr;
      g = AcDbDxfGroup();
      g.code = 6;
      g.text = r ? r->name() : std::string("Continuous");
    }
  return gs;
}

// Builds a resbuf list by appending at the tail, so groups keep the order in which they are added.
// It has no destructor that frees the list: whoever takes head must release it, or pass it on as
// buildList does.
class Chain {
 public:
  resbuf* head = nullptr;
  void add(resbuf* rb) {
    (head ? m_tail->rbnext : head) = rb;
    m_tail = rb;
  }
  void name(int code, AcDbObjectId id) {
    resbuf* rb = acutNewRb(code);
    acdbGetAdsName(rb->resval.rlname, id);
    add(rb);
  }
  void text(int code, const std::string& t) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rstring = acutNewString(t.c_str());
    add(rb);
  }
  void groups(AcDbDatabase* db, const std::vector<AcDbDxfGroup>& gs) {
    // The filer does the conversion from group to resbuf, so the value type that belongs to each
    // code is settled there; the 0 given to acutNewRb is just a start value.
    AcDbDxfFiler f(db, gs);
    while (!f.atEOF()) {
      resbuf* rb = acutNewRb(0);
      f.readItem(rb);
      add(rb);
    }
  }

 private:
  resbuf* m_tail = nullptr;
};

// Puts the list together in a fixed order: name, type, handle, reactors, extension dictionary,
// owner, body, extended data. bodyFromList counts on this order when the list comes back, since it
// tells the owner's 330 from a body 330 by position.
resbuf* buildList(const AcDbObject* obj, AcDbObjectId id, const resbuf* apps) {
  Chain c;
  c.name(-1, id);
  c.text(0, typeName(obj));
  // Dimension style records carry their handle under 105 instead of 5.
  c.text(AcDbDimStyleTableRecord::cast(obj) ? 105 : 5, obj->handle().asString());
  bool reactors = false;
  for (AcDbObjectId r : obj->cadhostReactors()) {
    // The opening 102 is written at the first reactor that is still there, so an object whose
    // reactors are all null or erased gets no empty group.
    if (r.isNull() || r.isErased()) continue;
    if (!reactors) c.text(102, "{ACAD_REACTORS");
    reactors = true;
    c.name(330, r);
  }
  if (reactors) c.text(102, "}");
  if (!obj->extensionDictionary().isNull() && !obj->extensionDictionary().isErased()) {
    c.text(102, "{ACAD_XDICTIONARY");
    c.name(360, obj->extensionDictionary());
    c.text(102, "}");
  }
  c.name(330, obj->ownerId());
  c.groups(obj->database(), bodyGroups(obj));
  // Extended data is listed on request only: a null apps leaves it out altogether.
  if (apps) {
    std::vector<AcDbDxfGroup> x;
    bool in = false;
    for (const AcDbDxfGroup& g : obj->cadhostXData()) {
      // A 1001 group names an application, and what follows belongs to it until the next 1001. The
      // choice made here therefore holds for the whole run: with apps naming "APP_A", the groups
      // 1001 APP_A, 1070, 1001 APP_B, 1040 yield the first two. "*" selects each application, and
      // names match without regard to case.
      if (g.code == 1001) {
        in = false;
        for (const resbuf* a = apps; a && !in; a = a->rbnext)
          if (a->restype == RTSTR && a->resval.rstring)
            in = std::strcmp(a->resval.rstring, "*") == 0 || strcasecmp(a->resval.rstring, g.text.c_str()) == 0;
      }
      if (in) x.push_back(g);
    }
    // The -3 header is added when something was selected, so a list never ends in a bare -3.
    if (!x.empty()) {
      c.add(acutNewRb(-3));
      c.groups(obj->database(), x);
    }
  }
  return c.head;
}

// Codes of the common entity data (AcDbEntity's own groups).
bool commonEntityCode(int code) {
  return code == 8 || code == 6 || code == 62 || code == 420 || code == 48 || code == 60 || code == 370;
}

// Converts one resbuf through a filer, the reverse of Chain::groups. False means the filer refused
// the item, and g is then left untouched.
bool toGroup(const resbuf* rb, AcDbDxfGroup& g) {
  AcDbDxfFiler f(nullptr);
  if (f.writeItem(*rb) != Acad::eOk) return false;
  g = f.groups().front();
  return true;
}

// The layer a list names is made when missing, as a new layer would be by a command.
bool ensureLayer(AcDbDatabase* db, const std::string& name) {
  AcDbLayerTable* t = nullptr;
  if (db->getLayerTable(t, AcDb::kForRead) != Acad::eOk) return false;
  if (t->has(name.c_str())) {
    t->close();
    return true;
  }
  // The table is opened for reading and raised to writing only when a layer has to be made, so
  // naming an existing layer needs no write access.
  if (t->upgradeOpen() != Acad::eOk) {
    t->close();
    return false;
  }
  auto* rec = new AcDbLayerTableRecord;
  bool ok = rec->setName(name.c_str()) == Acad::eOk && t->add(rec) == Acad::eOk;
  // Once added, the record belongs to the table and is just closed; if naming or adding failed it
  // is still owned here and must be deleted.
  if (ok) rec->close();
  else delete rec;
  t->close();
  return ok;
}

// BYLAYER and BYBLOCK are accepted even when the table has no record of that name.
bool hasLinetype(AcDbDatabase* db, const std::string& name) {
  AcDbLinetypeTable* t = nullptr;
  if (db->getLinetypeTable(t, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = t->has(name.c_str()) || strcasecmp(name.c_str(), "BYLAYER") == 0 ||
            strcasecmp(name.c_str(), "BYBLOCK") == 0;
  t->close();
  return ok;
}

// Looks at the 1001 groups alone, so extended data with no groups passes.
bool registeredApps(AcDbDatabase* db, const std::vector<AcDbDxfGroup>& x) {
  AcDbRegAppTable* t = nullptr;
  if (db->getRegAppTable(t, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  for (const AcDbDxfGroup& g : x)
    if (g.code == 1001) ok = ok && t->has(g.text.c_str());
  t->close();
  return ok;
}

// The body groups the list gives, ready for the object's dxfInFields.
bool bodyFromList(const resbuf* list, const AcDbObject* obj, std::vector<AcDbDxfGroup>& body,
                  std::vector<AcDbDxfGroup>& xdata, bool& xdataGiven) {
  std::vector<AcDbDxfGroup> given;
  // State of the scan: markers tells whether a 100 group was met, inApp whether the scan is inside
  // a braced 102 group, headDone whether the body has begun, and ownerSeen whether the owner's 330
  // was passed.
  bool markers = false, inApp = false, headDone = false, ownerSeen = false;
  xdataGiven = false;
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    // From -3 on, each group must have a code of 1000 or more. xdataGiven is set even if nothing
    // follows, which lets the caller tell an empty -3 from a list without one.
    if (rb->restype == -3) {
      xdataGiven = true;
      continue;
    }
    if (xdataGiven) {
      AcDbDxfGroup g;
      if (rb->restype < 1000 || !toGroup(rb, g)) return false;
      xdata.push_back(std::move(g));
      continue;
    }
    // The head: name, type, handle, application groups and the owner.
    if (rb->restype == -1 || rb->restype == 0 || rb->restype == RTDXF0 || rb->restype == 5 || rb->restype == 105)
      continue;
    if (rb->restype == 102) {
      // A 102 starting with "{" opens an application group and any other 102, such as "}", closes
      // it; the 330 and 360 groups between them are skipped and so are not mistaken for the owner
      // or for body data.
      inApp = rb->resval.rstring && rb->resval.rstring[0] == '{';
      continue;
    }
    if (inApp) continue;
    // The first 330 before any body group is the owner and is dropped. Any later 330 is kept as
    // the object's own data.
    if (rb->restype == 330 && !headDone && !ownerSeen) {
      ownerSeen = true;
      continue;
    }
    if (rb->restype < 0) return false;
    headDone = true;
    AcDbDxfGroup g;
    if (!toGroup(rb, g)) return false;
    markers = markers || g.code == 100;
    given.push_back(std::move(g));
  }
  bool entity = AcDbEntity::cast(obj) != nullptr;
  bool builtIn = obj->isA() && !obj->isA()->isCustom();
  // With 100 markers the list is taken as the complete body and replaces the old one. Objects that
  // are not entities and custom classes keep the given order, as their own data may use the same
  // codes.
  if (markers) {
    body = std::move(given);
    if (!entity || !builtIn) return true;
    // Common groups put after the class's own data (appended to a list, say) belong
    // with the entity's common data.
    auto own = std::find_if(body.begin(), body.end(),
                            [](const AcDbDxfGroup& g) { return g.code == 100 && g.text != "AcDbEntity"; });
    if (own == body.end()) return true;
    std::vector<AcDbDxfGroup> moved, rest;
    // For example 100 AcDbEntity, 8, 100 AcDbLine, 10, 11, 62 becomes 100 AcDbEntity, 8, 62, 100
    // AcDbLine, 10, 11. Order within the moved groups and within the rest is kept.
    for (auto it = own; it != body.end(); ++it) (commonEntityCode(it->code) ? moved : rest).push_back(*it);
    size_t at = static_cast<size_t>(own - body.begin());
    body.resize(at);
    body.insert(body.end(), moved.begin(), moved.end());
    body.insert(body.end(), rest.begin(), rest.end());
    return true;
  }
  // Without markers the list names only what changes: each group takes the place of the
  // next group of its code in the object's own list.
  body = bodyGroups(obj);
  // Runs parallel to body and marks places already filled, so repeated codes pair up in order: the
  // second 10 given replaces the second 10 of the object, not the first again.
  std::vector<bool> taken(body.size(), false);
  for (AcDbDxfGroup& g : given) {
    size_t i = 0;
    while (i < body.size() && (taken[i] || body[i].code != g.code)) ++i;
    if (i < body.size()) {
      body[i] = g;
      taken[i] = true;
      continue;
    }
    if (entity && commonEntityCode(g.code)) {
      auto own = std::find_if(body.begin(), body.end(),
                              [](const AcDbDxfGroup& b) { return b.code == 100 && b.text != "AcDbEntity"; });
      // The index is worked out before the insert, which invalidates own, and is used to keep
      // taken in step with body. The new group goes in front of the first class marker, or at the
      // end if there is none.
      size_t at = static_cast<size_t>(own - body.begin());
      body.insert(own, g);
      taken.insert(taken.begin() + static_cast<long>(at), true);
    } else {
      body.push_back(g);
      taken.push_back(true);
    }
  }
  return true;
}

// Where acdbEntNext stands, so that a walk over the drawing does not search each step.
struct WalkPlace {
  // The entity last returned; the other fields tell where it was found.
  AcDbStub* at = nullptr;
  AcDbDatabase* db = nullptr;
  size_t space = 0, index = 0, sub = 0;  // sub 0: the main entity, k: its k-th vertex or attribute
};
// Shared by successive acdbEntNext calls. It is a hint, not a truth: entities may have been added
// or removed since, so placeStillHolds checks it against the entity asked about before it is used.
WalkPlace gPlace;

std::vector<AcDbObjectId> subEntities(AcDbObject* obj) {
  if (auto* pl = dynamic_cast<AcDbVertexedPolyline*>(obj)) return pl->cadhostVertexIds();
  if (auto* ref = AcDbBlockReference::cast(obj)) return ref->attributeIds();
  return {};
}

// Space 0 is model space and 1 is paper space. The pointer refers to the block record's own list,
// so it is fetched afresh when needed rather than kept in a WalkPlace.
const std::vector<AcDbObjectId>* spaceEntities(AcDbDatabase* db, size_t space) {
  AcDbObjectId id = space == 0 ? db->modelSpaceId() : space == 1 ? db->paperSpaceId() : AcDbObjectId();
  AcDbStub* s = id.stub();
  auto* btr = s && s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
  return btr ? &btr->entityIds() : nullptr;
}

bool liveEntity(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  return s && !s->gone && s->object && !s->object->isErased() && AcDbEntity::cast(s->object);
}

// Steps from the place to the next live entity; false past the end.
bool stepWalk(WalkPlace& p) {
  // The place itself is tried first, so a caller that wants the entity after it must raise sub
  // beforehand. With three vertices sub runs from 0 to 3; at 4 the inner loop ends and the walk
  // goes on to the next index with sub 0.
  for (;;) {
    const std::vector<AcDbObjectId>* ents = spaceEntities(p.db, p.space);
    if (!ents) {
      if (p.space >= 1) return false;
      p.space++, p.index = 0, p.sub = 0;
      continue;
    }
    if (p.index >= ents->size()) {
      if (p.space >= 1) return false;
      p.space++, p.index = 0, p.sub = 0;
      continue;
    }
    AcDbObjectId main = (*ents)[p.index];
    // An erased main entity is passed over together with its vertices or attributes.
    if (!liveEntity(main)) {
      p.index++, p.sub = 0;
      continue;
    }
    std::vector<AcDbObjectId> subs = subEntities(main.stub()->object);
    while (p.sub <= subs.size()) {
      AcDbObjectId cand = p.sub == 0 ? main : subs[p.sub - 1];
      if (liveEntity(cand)) {
        p.at = cand.stub();
        return true;
      }
      p.sub++;
    }
    p.index++, p.sub = 0;
  }
}

// Finds the place of an entity by searching the spaces.
bool locate(AcDbDatabase* db, AcDbStub* target, WalkPlace& p) {
  // Erased entities are found as well, so a walk can go on from an entity that was erased after it
  // was returned.
  for (size_t space = 0; space < 2; ++space) {
    const std::vector<AcDbObjectId>* ents = spaceEntities(db, space);
    if (!ents) continue;
    for (size_t i = 0; i < ents->size(); ++i) {
      AcDbStub* s = (*ents)[i].stub();
      if (s == target) {
        p = {target, db, space, i, 0};
        return true;
      }
      if (!s || !s->object) continue;
      std::vector<AcDbObjectId> subs = subEntities(s->object);
      for (size_t k = 0; k < subs.size(); ++k)
        if (subs[k].stub() == target) {
          // k counts from 0 while sub 0 stands for the main entity, hence k + 1.
          p = {target, db, space, i, k + 1};
          return true;
        }
    }
  }
  return false;
}

// Confirms that the same stub is still at the stored space, index and sub. If an earlier entity
// was taken out of the list, the index points at another one, the test fails and acdbEntNext
// searches again.
bool placeStillHolds(const WalkPlace& p, AcDbStub* target) {
  if (p.at != target || !p.db) return false;
  const std::vector<AcDbObjectId>* ents = spaceEntities(p.db, p.space);
  if (!ents || p.index >= ents->size()) return false;
  AcDbObjectId main = (*ents)[p.index];
  if (p.sub == 0) return main.stub() == target;
  AcDbStub* ms = main.stub();
  if (!ms || !ms->object) return false;
  std::vector<AcDbObjectId> subs = subEntities(ms->object);
  return p.sub <= subs.size() && subs[p.sub - 1].stub() == target;
}

}  // namespace

resbuf* acdbEntGet(const ads_name ent) { return acdbEntGetX(ent, nullptr); }

// The list is built anew on each call and belongs to the caller. Erased objects give null.
resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) {
  AcDbObjectId id;
  AcDbObject* obj = liveObject(ent, &id);
  if (!obj || obj->isErased()) return nullptr;
  return buildList(obj, id, apps);
}

// Changes an object from a list that must begin with its -1 name. The steps run from checks that
// change nothing, through a trial on a clone, to making the layer and at last writing to the
// object; keep that order, so that a refused list is caught as early as possible.
int acdbEntMod(const resbuf* list) {
  if (!list || list->restype != -1) return RTERROR;
  AcDbObjectId id;
  AcDbObject* target = liveObject(list->resval.rlname, &id);
  if (!target || target->isErased() || isProxy(target)) return RTERROR;
  AcDbDatabase* db = target->database();
  if (!db) return RTERROR;
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if ((rb->restype == 0 || rb->restype == RTDXF0) && (!rb->resval.rstring || strcasecmp(rb->resval.rstring, typeName(target)) != 0))
      return RTERROR;  // a list cannot change what the entity is
  std::vector<AcDbDxfGroup> body, xdata;
  bool xdataGiven = false;
  if (!bodyFromList(list, target, body, xdata, xdataGiven)) return RTERROR;
  bool entity = AcDbEntity::cast(target) != nullptr;
  if (entity) {
    for (const AcDbDxfGroup& g : body) {
      // A line type must already exist, unlike a layer, which is made further down.
      if (g.code == 6 && !hasLinetype(db, g.text)) return RTERROR;
    }
  }
  // Extended data is refused here, before anything changes, when it would be refused
  // once the object is changed: each group belongs to the application named before it.
  if (xdataGiven && ((!xdata.empty() && xdata.front().code != 1001) || !registeredApps(db, xdata))) return RTERROR;

  // Tried on a copy first, so a list the class refuses leaves the entity as it was.
  // A record's new name goes through the record's own rules (and its table's index).
  std::string newName;
  auto* record = AcDbSymbolTableRecord::cast(target);
  {
    AcDbObject* probe = AcDbObject::cast(target->clone());
    if (!probe) return RTERROR;
    AcDbDxfFiler f(db, body);
    // Reaching the end of the groups is a normal way for a class to finish reading, so eEndOfFile
    // counts as success here and in the real pass below.
    Acad::ErrorStatus es = probe->dxfInFields(&f);
    if (record) newName = AcDbSymbolTableRecord::cast(probe)->name();
    delete probe;
    if ((es != Acad::eOk && es != Acad::eEndOfFile) || f.filerStatus() != Acad::eOk) return RTERROR;
  }
  // Done after the trial, so a list the class refuses does not leave a new layer behind.
  if (entity)
    for (const AcDbDxfGroup& g : body)
      if (g.code == 8 && !g.text.empty() && !ensureLayer(db, g.text)) return RTERROR;

  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  // setName is called only when the name differs. A refusal returns before any other data of the
  // record is written.
  if (record && newName != record->name() &&
      AcDbSymbolTableRecord::cast(obj)->setName(newName.c_str()) != Acad::eOk) {
    obj->close();
    return RTERROR;
  }
  obj->assertWriteEnabled();
  AcDbDxfFiler f(db, std::move(body));
  Acad::ErrorStatus es = obj->dxfInFields(&f);
  if (es == Acad::eOk || es == Acad::eEndOfFile) es = Acad::eOk;
  // Without a -3 in the list setXData is not called. The chain is made for this call and released
  // right after it.
  if (es == Acad::eOk && xdataGiven) {
    Chain c;
    c.groups(db, xdata);
    es = obj->setXData(c.head);
    acutRelRb(c.head);
  }
  if (auto* e = AcDbEntity::cast(obj)) e->recordGraphicsModified();
  obj->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

// Asks for a redraw without altering data, and fails for erased objects and for objects that are
// not entities.
int acdbEntUpd(const ads_name ent) {
  AcDbObject* obj = liveObject(ent);
  auto* e = obj ? AcDbEntity::cast(obj) : nullptr;
  if (!e || e->isErased()) return RTERROR;
  // Drawn again, not changed: the entity need not be open.
  e->recordGraphicsModified(false);
  // A vertex or attribute is drawn with the entity it belongs to.
  AcDbStub* owner = e->ownerId().stub();
  if (owner && owner->object)
    if (auto* oe = AcDbEntity::cast(owner->object)) oe->recordGraphicsModified(false);
  return RTNORM;
}

int acdbEntNext(const ads_name ent, ads_name result) {
  result[0] = result[1] = 0;
  // A null name or one with both halves zero starts the walk at the first entity of the working
  // database; otherwise the walk stays in the database of ent.
  bool first = !ent || (ent[0] == 0 && ent[1] == 0);
  WalkPlace p;
  if (first) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db) return RTERROR;
    p.db = db;
  } else {
    AcDbObject* obj = liveObject(ent);
    if (!obj || !obj->database()) return RTERROR;
    AcDbStub* s = obj->objectId().stub();
    if (placeStillHolds(gPlace, s)) p = gPlace;
    else if (!locate(obj->database(), s, p)) return RTERROR;
    p.sub++;  // past ent: its first vertex or attribute, or the next entity
  }
  if (!stepWalk(p)) return RTERROR;
  // Stored only after a successful step, so reaching the end leaves the previous place in use.
  gPlace = p;
  acdbGetAdsName(result, AcDbObjectId(p.at));
  return RTNORM;
}

// Takes the live entity with the highest handle, not the one at the end of a list: handle 2A in
// model space wins over 1F in paper space. Vertices and attributes are not considered, as only the
// main entities of the two spaces are compared.
int acdbEntLast(ads_name result) {
  result[0] = result[1] = 0;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return RTERROR;
  AcDbObjectId best;
  for (size_t space = 0; space < 2; ++space) {
    const std::vector<AcDbObjectId>* ents = spaceEntities(db, space);
    if (!ents) continue;
    for (AcDbObjectId id : *ents)
      if (liveEntity(id) && (best.isNull() || best.handle() < id.handle())) best = id;
  }
  if (best.isNull()) return RTERROR;
  acdbGetAdsName(result, best);
  return RTNORM;
}

// Works as a toggle: a live entity is erased and an erased one is restored.
int acdbEntDel(const ads_name ent) {
  AcDbObjectId id;
  AcDbObject* obj = liveObject(ent, &id);
  if (!obj || !AcDbEntity::cast(obj)) return RTERROR;
  AcDbObject* e = nullptr;
  // The last argument lets an erased entity be opened, without which restoring could not work.
  if (acdbOpenObject(e, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  Acad::ErrorStatus es = e->erase(!e->isErased());
  e->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
