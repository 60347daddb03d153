/*
 * Finds, makes, changes and dissolves groups of entities. A group is an entry in the drawing's
 * group dictionary, and an entity refers back to its groups through its persistent reactors;
 * lookups by name use the first, lookups by entity the second. ReactorGroups is the base of the
 * entity lookups, and GroupByName turns names into ids for the overloads that change a group.
 * Objects are opened for the duration of a call and closed before it returns. Methods that return
 * int mostly give 1 for done and 0 for not done, but some return counts.
 */
#include <algorithm>
#include <set>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbGroup.h"

namespace {

// A null database stands for the host's current working one.
AcDbDatabase* GroupDatabaseOr(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// The groups among the entity's persistent reactors, in reactor order; false when the
// entity does not open.
bool ReactorGroups(AcDbObjectId entity, std::vector<AcDbObjectId>& groups, bool& hasList) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, entity, AcDb::kForRead) != Acad::eOk || !e) return false;
  const AcArray<void*>* reactors = e->reactors();
  // Lets callers tell an entity without a reactor list from one whose reactors include no group.
  hasList = reactors != nullptr;
  // The reactor list belongs to the entity and may be read only while it is open, so the ids are
  // gathered first and the entity is closed before any group is opened.
  std::vector<AcDbObjectId> candidates;
  if (reactors)
    for (int i = 0; i < reactors->length(); ++i)
      if (acdbIsPersistentReactor((*reactors)[i])) candidates.push_back(acdbPersistentReactorObjectId((*reactors)[i]));
  e->close();
  for (const AcDbObjectId& id : candidates) {
    AcDbGroup* g = nullptr;
    // Other objects can be persistent reactors too; opening as AcDbGroup is the test that sorts
    // them out.
    if (acdbOpenObject(g, id, AcDb::kForRead) != Acad::eOk || !g) continue;
    g->close();
    groups.push_back(id);
  }
  return true;
}

AcDbObjectId GroupByName(const std::string& name, AcDbDatabase* db) {
  if (!db) return AcDbObjectId::kNull;
  return CAcEntOpr::GetGroupId(name, db);
}

}  // namespace

// For an entity in several groups this is the first in reactor order. Null covers both an entity
// in no group and one that does not open.
AcDbObjectId CAcEntOpr::GetGroupId(AcDbObjectId entity) {
  std::vector<AcDbObjectId> groups;
  bool hasList = false;
  if (!ReactorGroups(entity, groups, hasList) || groups.empty()) return AcDbObjectId::kNull;
  return groups.front();
}

// Returns -1 when the entity does not open and 0 when it has no reactor list. Otherwise it is the
// length of ids, including what was there before: an array with 2 ids and 1 group found gives 3.
int CAcEntOpr::GetGroupId(AcArray<AcDbObjectId>& ids, AcDbObjectId entity) {
  std::vector<AcDbObjectId> groups;
  bool hasList = false;
  if (!ReactorGroups(entity, groups, hasList)) return -1;
  if (!hasList) return 0;
  for (const AcDbObjectId& g : groups) ids.append(g);
  return ids.length();
}

AcDbObjectId CAcEntOpr::GetGroupId(std::string name, AcDbDatabase* db) {
  if (!db) return AcDbObjectId::kNull;
  AcDbDictionary* dict = nullptr;
  if (db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk || !dict) return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (!dict->has(name.c_str()) || dict->getAt(name.c_str(), id) != Acad::eOk) id = AcDbObjectId::kNull;
  dict->close();
  return id;
}

// Ids come in dictionary order, which GetGroup relies on to choose among several groups.
AcArray<AcDbObjectId> CAcEntOpr::GetAllGroup(AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  if (!db) return ids;
  AcDbDictionary* dict = nullptr;
  if (db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk || !dict) return ids;
  AcDbDictionaryIterator* it = dict->newIterator();
  for (; it && !it->done(); it->next()) ids.append(it->objectId());
  // The iterator is the caller's to delete, and goes before the dictionary it walks is closed.
  delete it;
  dict->close();
  return ids;
}

AcArray<AcDbObjectId> CAcEntOpr::GroupMembers(AcDbObjectId group) {
  AcArray<AcDbObjectId> ids;
  GetGroupIdArray(ids, group);
  return ids;
}

// Replaces the contents of ids, but not until the group has opened; on a return of 0 the array is
// as it was.
int CAcEntOpr::GetGroupIdArray(AcArray<AcDbObjectId>& ids, AcDbObjectId group) {
  AcDbGroup* g = nullptr;
  if (acdbOpenObject(g, group, AcDb::kForRead) != Acad::eOk || !g) return 0;
  ids.setLogicalLength(0);
  g->allEntityIds(ids);
  g->close();
  return 1;
}

std::string CAcEntOpr::GetGroupName(AcDbObjectId group) {
  AcDbGroup* g = nullptr;
  if (acdbOpenObject(g, group, AcDb::kForRead) != Acad::eOk || !g) return std::string();
  // Copied into a string while the group is still open.
  std::string name = g->name();
  g->close();
  return name;
}

// Appends to names and returns its whole length, earlier entries included. The result of
// GetGroupId can be ignored, since groups stays empty when that call fails.
int CAcEntOpr::GetGroupName(std::vector<std::string>& names, AcDbObjectId entity) {
  AcArray<AcDbObjectId> groups;
  GetGroupId(groups, entity);
  for (int i = 0; i < groups.length(); ++i) {
    std::string name = GetGroupName(groups[i]);
    if (!name.empty()) names.push_back(name);
  }
  return static_cast<int>(names.size());
}

// Without a name the entity's own reactors say which groups hold it: exact whatever the
// drawing's size or the machine's speed, where a search of every group against a clock
// was not. The dictionary's order then picks among them.
int CAcEntOpr::GetGroup(AcArray<AcDbObjectId>& ids, AcDbObjectId entity, AcDbDatabase* db, std::string name) {
  db = GroupDatabaseOr(db);
  if (!db) return 0;
  if (!name.empty()) {
    const AcDbObjectId group = GetGroupId(name, db);
    AcDbGroup* g = nullptr;
    if (group.isNull() || acdbOpenObject(g, group, AcDb::kForRead) != Acad::eOk || !g) return 0;
    // A named group counts only if it holds the entity; otherwise ids is left alone and the result
    // is 0.
    const bool found = g->has(entity);
    if (found) {
      AcArray<AcDbObjectId> members;
      g->allEntityIds(members);
      for (int i = 0; i < members.length(); ++i) ids.append(members[i]);
    }
    g->close();
    return found ? 1 : 0;
  }
  AcArray<AcDbObjectId> holders;
  GetGroupId(holders, entity);
  if (holders.isEmpty()) return 0;
  const AcArray<AcDbObjectId> all = GetAllGroup(db);
  for (int i = 0; i < all.length(); ++i) {
    if (!holders.contains(all[i])) continue;
    // Members go into an array of their own because GetGroupIdArray empties the one it is given,
    // while ids must keep what the caller had in it.
    AcArray<AcDbObjectId> members = GroupMembers(all[i]);
    for (int k = 0; k < members.length(); ++k) ids.append(members[k]);
    return 1;
  }
  return 0;
}

// Gives the group's id instead of its members; group keeps its old value when the result is 0.
// Without a name the loop runs to the end, so of several holders the last in dictionary order is
// returned, where the overload above takes the first.
int CAcEntOpr::GetGroup(AcDbObjectId& group, AcDbObjectId entity, AcDbDatabase* db, std::string name) {
  db = GroupDatabaseOr(db);
  if (!db) return 0;
  if (!name.empty()) {
    const AcDbObjectId id = GetGroupId(name, db);
    AcDbGroup* g = nullptr;
    if (id.isNull() || acdbOpenObject(g, id, AcDb::kForRead) != Acad::eOk || !g) return 0;
    const bool found = g->has(entity);
    g->close();
    if (found) group = id;
    return found ? 1 : 0;
  }
  AcArray<AcDbObjectId> holders;
  GetGroupId(holders, entity);
  const AcArray<AcDbObjectId> all = GetAllGroup(db);
  int found = 0;
  for (int i = 0; i < all.length(); ++i) {
    if (!holders.contains(all[i])) continue;
    group = all[i];
    found = 1;
  }
  return found;
}

// The first id decides which drawing gets the group, so all ids should come from that one. Returns
// null for an empty list or a name already in use.
AcDbObjectId CAcEntOpr::CreateGroup(AcArray<AcDbObjectId> ids, std::string name) {
  if (ids.isEmpty()) return AcDbObjectId::kNull;
  AcDbDatabase* db = ids[0].database();
  if (!db) return AcDbObjectId::kNull;
  AcDbDictionary* dict = nullptr;
  if (db->getGroupDictionary(dict, AcDb::kForWrite) != Acad::eOk || !dict) return AcDbObjectId::kNull;
  // Checked beforehand because setAt on an existing key would replace the group filed there.
  if (dict->has(name.c_str())) {
    dict->close();
    return AcDbObjectId::kNull;
  }
  auto* group = new AcDbGroup;
  AcDbObjectId id;
  // "*A" is the key for unnamed groups, for which the host makes up a name of its own.
  if (dict->setAt(name.empty() ? "*A" : name.c_str(), group, id) != Acad::eOk) {
    delete group;
    dict->close();
    return AcDbObjectId::kNull;
  }
  if (name.empty()) group->setAnonymous();
  // Follows setAt because members refer to their group by its object id, which it gets on being
  // filed.
  group->append(ids);
  group->close();
  dict->close();
  return id;
}

// Looks the name up in the drawing of the first id. An unknown name becomes a null group id, and
// the result is 0.
int CAcEntOpr::AddItemToGroup(std::string name, AcArray<AcDbObjectId> ids) {
  if (ids.isEmpty()) return 0;
  return AddItemToGroup(GroupByName(name, ids[0].database()), ids);
}

int CAcEntOpr::AddItemToGroup(std::string name, AcDbObjectId entity) {
  return AddItemToGroup(GroupByName(name, entity.database()), entity);
}

int CAcEntOpr::AddItemToGroup(AcDbObjectId group, AcDbObjectId entity) {
  // A group cannot hold entities of another drawing.
  if (group.database() != entity.database()) return 0;
  AcDbGroup* g = nullptr;
  if (acdbOpenObject(g, group, AcDb::kForWrite) != Acad::eOk || !g) return 0;
  g->append(entity);
  g->close();
  return 1;
}

// The drawing is compared for the first id only, so the caller must pass ids from a single
// drawing.
int CAcEntOpr::AddItemToGroup(AcDbObjectId group, AcArray<AcDbObjectId> ids) {
  if (ids.isEmpty() || ids[0].database() != group.database()) return 0;
  AcDbGroup* g = nullptr;
  if (acdbOpenObject(g, group, AcDb::kForWrite) != Acad::eOk || !g) return 0;
  g->append(ids);
  g->close();
  return 1;
}

// Undoes both sides of the membership: the entity's reactor and the group's entry. The result 1
// says that the entity opened and has a reactor list, not that it was in the group; an entity that
// was not in it is left unchanged.
int CAcEntOpr::RemoveItemFromGroup(AcDbObjectId group, AcDbObjectId entity) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, entity, AcDb::kForRead) != Acad::eOk || !e) return 0;
  const AcArray<void*>* reactors = e->reactors();
  if (!reactors) {
    e->close();
    return 0;
  }
  bool holds = false;
  for (int i = 0; i < reactors->length() && !holds; ++i)
    holds = acdbIsPersistentReactor((*reactors)[i]) && acdbPersistentReactorObjectId((*reactors)[i]) == group;
  // The entity was opened for reading and must be writable before its reactors change. If the
  // upgrade is refused, the group is left alone as well, so the two sides still agree.
  if (holds && e->upgradeOpen() == Acad::eOk) {
    e->removePersistentReactor(group);
    AcDbGroup* g = nullptr;
    if (acdbOpenObject(g, group, AcDb::kForWrite) == Acad::eOk && g) {
      g->remove(entity);
      g->close();
    }
  }
  e->close();
  return 1;
}

int CAcEntOpr::RemoveItemFromGroup(std::string name, AcDbObjectId entity) {
  return RemoveItemFromGroup(GroupByName(name, entity.database()), entity);
}

// Returns 1 whatever the single removals report, also for an empty list.
int CAcEntOpr::RemoveItemFromGroup(AcDbObjectId group, AcArray<AcDbObjectId> ids) {
  for (int i = 0; i < ids.length(); ++i) RemoveItemFromGroup(group, ids[i]);
  return 1;
}

int CAcEntOpr::RemoveItemFromGroup(std::string name, AcArray<AcDbObjectId> ids) {
  if (ids.isEmpty()) return 0;
  return RemoveItemFromGroup(GroupByName(name, ids[0].database()), ids);
}

// Takes a member, not the group: it finds the entity's first group and runs ClearEntity on its
// members, then on the group itself. The first error ends the run and is returned, with the
// members before it already processed.
Acad::ErrorStatus CAcEntOpr::DelGroup(AcDbObjectId entity) {
  const AcDbObjectId group = GetGroupId(entity);
  // Read in full before the first ClearEntity, so the loop does not depend on a group that is
  // changing.
  const AcArray<AcDbObjectId> members = GroupMembers(group);
  for (int i = 0; i < members.length(); ++i) {
    const Acad::ErrorStatus es = ClearEntity(members[i]);
    if (es != Acad::eOk) return es;
  }
  return ClearEntity(group);
}

// Dissolves the group and leaves its members in the drawing.
int CAcEntOpr::ExplodeGroup(AcDbObjectId group) {
  AcDbGroup* g = nullptr;
  if (acdbOpenObject(g, group, AcDb::kForWrite) != Acad::eOk || !g) return 0;
  AcArray<AcDbObjectId> members;
  // Works from a copy of the member list, since remove changes the group's own.
  g->allEntityIds(members);
  for (int i = 0; i < members.length(); ++i) g->remove(members[i]);
  // The entry goes before the group is erased: the dictionary no longer finds the key of
  // an erased entry, which would stay in the drawing file for good.
  AcDbDatabase* db = group.database();
  AcDbDictionary* dict = nullptr;
  bool removed = false;
  if (db && db->getGroupDictionary(dict, AcDb::kForWrite) == Acad::eOk && dict) {
    std::string key;
    // The key is found through the id, as this overload is not given a name.
    if (dict->nameAt(group, key) == Acad::eOk) {
      AcDbObjectId gone;
      dict->remove(key.c_str(), gone);
    }
    dict->close();
    // Set once the dictionary could be opened for writing, whether or not it had a key for the
    // group. The erase below happens in either case.
    removed = true;
  }
  g->erase(true);
  g->close();
  return removed ? 1 : 0;
}

int CAcEntOpr::ExplodeGroup(std::string name, AcDbDatabase* db) {
  return ExplodeGroup(GroupByName(name, db));
}

// Returns 0 when no group has the old name or when the group refuses the new one.
int CAcEntOpr::GroupRename(std::string oldName, std::string newName, AcDbDatabase* db) {
  const AcDbObjectId id = GroupByName(oldName, db);
  AcDbGroup* g = nullptr;
  if (id.isNull() || acdbOpenObject(g, id, AcDb::kForWrite) != Acad::eOk || !g) return 0;
  const bool ok = g->setName(newName.c_str()) == Acad::eOk;
  g->close();
  return ok ? 1 : 0;
}
