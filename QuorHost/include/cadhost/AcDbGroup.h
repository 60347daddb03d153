#pragma once
// A named (or anonymous) list of entities kept in the group dictionary.
#include <string>
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObject.h"

class CADHOST_EXPORT AcDbGroup : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbGroup)
 public:
  AcDbGroup() = default;
  explicit AcDbGroup(const ACHAR* description, bool selectable = true);
  // The key under which the group dictionary holds the group.
  std::string name() const;
  Acad::ErrorStatus getName(std::string& name) const { name = this->name(); return Acad::eOk; }
  Acad::ErrorStatus setName(const ACHAR* name);
  const ACHAR* description() const { return m_description.c_str(); }
  Acad::ErrorStatus setDescription(const ACHAR* text);
  bool isSelectable() const { return m_selectable; }
  Acad::ErrorStatus setSelectable(bool s);
  bool isAnonymous() const { return m_anonymous; }
  Acad::ErrorStatus setAnonymous();
  // Members must be entities of the group's database; eAlreadyInGroup for a repeat.
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus prepend(AcDbObjectId id);
  Acad::ErrorStatus insertAt(uint32_t index, AcDbObjectId id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus removeAt(uint32_t index);
  Acad::ErrorStatus clear();
  bool has(const AcDbObject* ent) const;
  bool has(AcDbObjectId id) const;
  // Members that are not erased.
  uint32_t numEntities() const;
  Acad::ErrorStatus allEntityIds(AcDbObjectIdArray& ids) const;
  Acad::ErrorStatus getIndex(AcDbObjectId id, uint32_t& index) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host internals ----
  void cadhostAddedToDatabase() override;
  // Gives every member the group's reactor (a file may lack them).
  void cadhostMarkMembers();

 private:
  std::string m_description;
  bool m_selectable = true;
  bool m_anonymous = false;
  std::vector<AcDbObjectId> m_members;
};
