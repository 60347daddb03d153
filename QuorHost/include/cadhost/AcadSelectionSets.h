#pragma once
// Selection sets of the automation model: a drawing's named sets and its active one,
// its objects reached by handle, and the export of a set as a picture
// (IAcadDocument::Export). Objects belong to the host; a set stays valid until it is
// deleted or its drawing closes.
#include <memory>
#include <string>
#include <vector>

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcadApplication.h"

class CADHOST_EXPORT IAcadObject {
 public:
  explicit IAcadObject(AcDbObjectId id) : id_(id) {}
  virtual ~IAcadObject() = default;
  AcDbObjectId ObjectID() const { return id_; }
  // The handle as upper-case hexadecimal text.
  std::string Handle() const;
  // The class name, as "AcDbLine"; "" when the object is gone.
  std::string ObjectName() const;

 private:
  AcDbObjectId id_;
};

class CADHOST_EXPORT IAcadEntity : public IAcadObject {
 public:
  using IAcadObject::IAcadObject;
};

class CADHOST_EXPORT IAcadSelectionSet {
 public:
  const std::string& Name() const { return name_; }
  int Count() const { return static_cast<int>(ids_.size()); }
  AcDbObjectId ItemId(int index) const { return index >= 0 && index < Count() ? ids_[index] : AcDbObjectId(); }
  const std::vector<AcDbObjectId>& Ids() const { return ids_; }
  // Adds entities of the set's drawing (each once); fails, adding none, when one is no
  // entity of that drawing.
  plat::HRESULT AddItems(const std::vector<IAcadEntity*>& items);
  // Empties the set (the active set: the drawing's last selection as well).
  plat::HRESULT Clear();
  // Removes a named set from its drawing's sets; the object is gone afterwards. The
  // active set cannot go: it is emptied instead.
  plat::HRESULT Delete();
  AcApDocument* Document() const;

  // ---- host internals ----
  IAcadSelectionSet(IAcadDocument* doc, std::string name, bool active)
      : doc_(doc), name_(std::move(name)), active_(active) {}

 private:
  friend class IAcadSelectionSets;
  friend class IAcadDocument;
  IAcadDocument* doc_;
  std::string name_;
  bool active_;
  std::vector<AcDbObjectId> ids_;
};

class CADHOST_EXPORT IAcadSelectionSets {
 public:
  int Count() const { return static_cast<int>(sets_.size()); }
  IAcadSelectionSet* Item(int index) const;
  // The set of that name (names compare without case), or null.
  IAcadSelectionSet* Find(const std::string& name) const;
  // A new empty set; fails for an empty name or one already used.
  plat::HRESULT Add(const std::string& name, IAcadSelectionSet** out);

  // ---- host internals ----
  explicit IAcadSelectionSets(IAcadDocument* doc) : doc_(doc) {}
  void Remove(IAcadSelectionSet* set);

 private:
  IAcadDocument* doc_;
  std::vector<std::unique_ptr<IAcadSelectionSet>> sets_;
};

// The picture export of IAcadDocument::Export for entities of any one drawing, a side
// database's included (so a copy can be pictured without touching the open drawing).
CADHOST_EXPORT plat::HRESULT cadhostExportEntities(const std::vector<AcDbObjectId>& ids, const std::string& fileName,
                                                   const std::string& extension);
