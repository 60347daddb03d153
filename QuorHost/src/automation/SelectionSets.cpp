// Selection sets of the automation model, objects by handle and the picture export.
#include "cadhost/AcadSelectionSets.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "../editor/EditorState.h"
#include "WmfDevice.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbHandle.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"
#include "cadhost/acedads.h"
#include "platform/Folders.h"

namespace {


std::string Upper(std::string s) {
  // The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
  // 127 become where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  // The length test must come first, or the pointer would start before the string. For "plan.WMF"
  // and ".wmf" the comparison starts at offset 4.
  return s.size() >= tail.size() && ::strcasecmp(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

// Writes beside the target and renames, so a failed write leaves any old file as it was.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return plat::WriteFileAtomic(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

// What the automation model keeps per drawing wrapper, as long as the wrapper lives.
struct IAcadDocumentSets {
  explicit IAcadDocumentSets(IAcadDocument* doc) : named(doc), active(doc, "ACTIVE", true) {}
  IAcadSelectionSets named;
  IAcadSelectionSet active;
  std::map<AcDbObjectId, std::unique_ptr<IAcadEntity>> objects;
};

// Made on first use. The shared_ptr fixes its deleter here, where IAcadDocumentSets is a complete
// type.
IAcadDocumentSets& IAcadDocument::Sets() {
  if (!sets_) sets_ = std::make_shared<IAcadDocumentSets>(this);
  return *sets_;
}

std::string IAcadObject::Handle() const { return id_.handle().asString(); }

// The name is copied before close(), and each successful open needs that close. An object that
// cannot be opened gives an empty name.
std::string IAcadObject::ObjectName() const {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id_, AcDb::kForRead) != Acad::eOk || !obj) return "";
  const std::string name = obj->isA() ? obj->isA()->name() : "";
  obj->close();
  return name;
}

AcApDocument* IAcadSelectionSet::Document() const { return doc_ ? doc_->Document() : nullptr; }

// Adds all items or none. The ids are gathered in a separate list first, so a null item, one that
// cannot be opened or one from another drawing leaves the set unchanged. Ids already present are
// skipped: a set of A, B given B, C, C becomes A, B, C.
plat::HRESULT IAcadSelectionSet::AddItems(const std::vector<IAcadEntity*>& items) {
  AcApDocument* doc = Document();
  if (!doc) return kAcadCallFailed;
  std::vector<AcDbObjectId> add;
  for (IAcadEntity* item : items) {
    if (!item) return kAcadCallFailed;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, item->ObjectID(), AcDb::kForRead) != Acad::eOk || !e) return kAcadCallFailed;
    // The answer is stored so that the entity can be closed before either way out.
    const bool mine = e->database() == doc->database();
    e->close();
    if (!mine) return kAcadCallFailed;
    add.push_back(item->ObjectID());
  }
  for (const AcDbObjectId& id : add)
    if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) ids_.push_back(id);
  return plat::S_OK;
}

plat::HRESULT IAcadSelectionSet::Clear() {
  ids_.clear();
  // ActiveSelectionSet refills the active set from the editor's previous selection, so that has to
  // be emptied too, or the objects would come back on the next call.
  if (active_ && Document()) cadhost::Host::Current().Editor().previous.clear();
  return plat::S_OK;
}

// The active set is a member of IAcadDocumentSets and not in the list of named sets, so it can
// only be emptied. A named set is destroyed, and its pointer ends here.
plat::HRESULT IAcadSelectionSet::Delete() {
  if (active_) return Clear();
  if (!doc_) return kAcadCallFailed;
  doc_->SelectionSets()->Remove(this);  // this object is gone now
  return plat::S_OK;
}

IAcadSelectionSet* IAcadSelectionSets::Item(int index) const {
  return index >= 0 && index < Count() ? sets_[index].get() : nullptr;
}

IAcadSelectionSet* IAcadSelectionSets::Find(const std::string& name) const {
  for (const auto& s : sets_)
    if (::strcasecmp(s->Name().c_str(), name.c_str()) == 0) return s.get();
  return nullptr;
}

// Needs an open drawing and a name not yet taken, ignoring case. The set stays owned by the
// collection.
plat::HRESULT IAcadSelectionSets::Add(const std::string& name, IAcadSelectionSet** out) {
  if (out) *out = nullptr;
  if (name.empty() || Find(name) || !doc_ || !doc_->Document()) return kAcadCallFailed;
  sets_.push_back(std::make_unique<IAcadSelectionSet>(doc_, name, false));
  if (out) *out = sets_.back().get();
  return plat::S_OK;
}

void IAcadSelectionSets::Remove(IAcadSelectionSet* set) {
  std::erase_if(sets_, [&](const auto& s) { return s.get() == set; });
}

IAcadSelectionSets* IAcadDocument::SelectionSets() { return &Sets().named; }

plat::HRESULT IAcadDocument::ActiveSelectionSet(IAcadSelectionSet** out) {
  if (!out) return plat::E_POINTER;
  *out = nullptr;
  AcApDocument* d = Document();
  if (!d) return kAcadCallFailed;
  IAcadSelectionSet& active = Sets().active;
  // The same object is refilled on each call, so a pointer from an earlier call shows the new
  // selection as well. For a drawing that is not current the result is an empty set and still
  // S_OK.
  active.ids_.clear();
  // The last selection belongs to the current drawing.
  if (d == acDocManager->curDocument())
    for (const AcDbObjectId& id : cadhost::Host::Current().Editor().previous)
      if (id.isResident() && id.database() == d->database()) active.ids_.push_back(id);
  *out = &active;
  return plat::S_OK;
}

// Goes from text to handle to object id, and fails if any step fails or the object is erased.
plat::HRESULT IAcadDocument::HandleToObject(const std::string& handle, IAcadObject** out) {
  if (!out) return plat::E_POINTER;
  *out = nullptr;
  AcApDocument* d = Document();
  AcDbHandle h;
  if (!d || !AcDbHandle::fromString(handle, h) || h.isNull()) return kAcadCallFailed;
  AcDbObjectId id;
  if (d->database()->getAcDbObjectId(id, false, h) != Acad::eOk || id.isNull() || id.isErased())
    return kAcadCallFailed;
  // One wrapper is kept per id, so asking again for a handle returns the same pointer. It stays
  // owned by the drawing's wrapper.
  std::unique_ptr<IAcadEntity>& slot = Sets().objects[id];
  if (!slot) slot = std::make_unique<IAcadEntity>(id);
  *out = slot.get();
  return plat::S_OK;
}

plat::HRESULT IAcadDocument::Export(const std::string& fileName, const std::string& extension,
                                    IAcadSelectionSet* set) {
  AcApDocument* d = Document();
  // The set must come from this very drawing. A set whose drawing is closed reports null and is
  // refused as well.
  if (!d || !set || set->Document() != d) return kAcadCallFailed;
  return cadhostExportEntities(set->Ids(), fileName, extension);
}

// Gathers the entities and their common box, derives the picture size from its proportions, draws
// into a metafile device and writes the result in one go. Nothing reaches the disk before the
// drawing is complete.
plat::HRESULT cadhostExportEntities(const std::vector<AcDbObjectId>& given, const std::string& fileName,
                                    const std::string& extension) {
  cadhost::Host& host = cadhost::Host::Current();
  if (fileName.empty()) return kAcadCallFailed;
  if (Upper(extension) != "WMF") {
    host.Message("Export: the format \"" + extension + "\" is not supported.");
    return kAcadCallFailed;
  }
  std::vector<AcDbObjectId> ids;
  AcDbExtents box;
  AcDbDatabase* db = nullptr;
  for (const AcDbObjectId& id : given) {
    AcDbEntity* e = nullptr;
    // Entities that cannot be opened, have no extents or lie in another database than the first
    // one opened are left out; the export goes on with the rest.
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) continue;
    AcDbExtents ext;
    if (!db) db = e->database();
    if (e->database() == db && e->getGeomExtents(ext) == Acad::eOk) {
      box.addExt(ext);
      ids.push_back(id);
    }
    e->close();
  }
  if (ids.empty() || !box.isValid()) return kAcadCallFailed;

  // The longer side of the picture is 2000 units, 200 to the inch; a twentieth is margin.
  const double w = std::max(box.maxPoint().x - box.minPoint().x, 1e-9);
  const double h = std::max(box.maxPoint().y - box.minPoint().y, 1e-9);
  const double aspect = std::clamp(w / h, 1e-3, 1e3);
  const int width = aspect >= 1 ? 2000 : std::max(1, static_cast<int>(std::lround(2000 * aspect)));
  const int height = aspect >= 1 ? std::max(1, static_cast<int>(std::lround(2000 / aspect))) : 2000;
  cadhost::DrawingDisplay view;
  view.SetDeviceSize(width, height);
  // Centres the view on the box and takes the smaller scale, so that both sides fit. A box of 300
  // by 100 gives 2000 by 667 units and a scale of about 6.06, so the drawing is about 1818 wide.
  view.SetView((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2,
               std::min(width / (w * 1.1), height / (h * 1.1)));
  cadhost::WmfDevice dev(width, height, 200);
  resbuf bk;
  // The white ground is recorded before the entities, since later records paint over earlier ones.
  if (acedGetVar("WMFBKGND", &bk) == RTNORM && bk.restype == RTSHORT && bk.resval.rint == 1)
    dev.FillSolidRect(0, 0, width - 1, height - 1, 0xFFFFFF);
  view.DrawEntities(ids, dev);

  // The extension has passed the WMF test in any case, so "a.WMF" is kept and "a" becomes "a.wmf".
  const std::string path = EndsWithNoCase(fileName, "." + extension) ? fileName : fileName + ".wmf";
  if (!WriteWhole(path, dev.Close())) {
    host.Message("Export: cannot write " + path + ".");
    return kAcadCallFailed;
  }
  return plat::S_OK;
}
