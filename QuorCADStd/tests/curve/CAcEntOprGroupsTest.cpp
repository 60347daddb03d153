#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbGroup.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

AcDbObjectId GroupLine(AcDbDatabase* db, double x) {
  return Append(db->modelSpaceId(), new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 1, 0, 0)));
}

AcArray<AcDbObjectId> Ids(std::initializer_list<AcDbObjectId> ids) {
  AcArray<AcDbObjectId> out;
  for (const AcDbObjectId& id : ids) out.append(id);
  return out;
}

std::vector<std::string> Keys(AcDbDatabase* db) {
  std::vector<std::string> keys;
  AcDbDictionary* dict = nullptr;
  if (db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk) return keys;
  for (const auto& e : dict->entries()) keys.push_back(e.key);
  dict->close();
  return keys;
}

TEST(CAcEntOprGroups, CreateFindAndName) {
  WorkingDrawing d;
  const AcDbObjectId a = GroupLine(d.db(), 0), b = GroupLine(d.db(), 2), lone = GroupLine(d.db(), 4);
  const AcDbObjectId g = CAcEntOpr::CreateGroup(Ids({a, b}), "Pipes");
  ASSERT_FALSE(g.isNull());
  EXPECT_TRUE(CAcEntOpr::CreateGroup(Ids({lone}), "Pipes").isNull()) << "a name in use";
  EXPECT_EQ(CAcEntOpr::GroupMembers(g).length(), 2) << "the first group stays as it was";
  EXPECT_TRUE(CAcEntOpr::CreateGroup(AcArray<AcDbObjectId>(), "Other").isNull());

  const AcDbObjectId anon = CAcEntOpr::CreateGroup(Ids({b}), "");
  ASSERT_FALSE(anon.isNull());
  AcDbGroup* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, anon, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(opened->isAnonymous());
  opened->close();
  EXPECT_EQ(Keys(d.db()).size(), 2u);
  EXPECT_EQ(Keys(d.db())[1].rfind("*A", 0), 0u);

  EXPECT_EQ(CAcEntOpr::GetGroupId("Pipes", d.db()), g);
  EXPECT_EQ(CAcEntOpr::GetGroupId(a), g);
  AcArray<AcDbObjectId> groups;
  EXPECT_EQ(CAcEntOpr::GetGroupId(groups, b), 2) << "b is in both";
  EXPECT_EQ(CAcEntOpr::GetAllGroup(d.db()).length(), 2);
  EXPECT_EQ(CAcEntOpr::GetGroupName(g), "Pipes");
  std::vector<std::string> names;
  EXPECT_EQ(CAcEntOpr::GetGroupName(names, a), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Pipes"});

  // An entity in no group.
  EXPECT_TRUE(CAcEntOpr::GetGroupId(lone).isNull());
  names.clear();
  EXPECT_EQ(CAcEntOpr::GetGroupName(names, lone), 0);
  EXPECT_NE(CAcEntOpr::DelGroup(lone), Acad::eOk);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(lone), 0);
  EXPECT_EQ(CAcEntOpr::GetGroupId(groups, AcDbObjectId::kNull), -1);
}

// Which group holds an entity comes from the entity itself, exactly, however many groups
// the drawing has: the first in dictionary order for the members, the last for the id.
TEST(CAcEntOprGroups, SearchFindsTheHoldingGroupsInAnyDrawing) {
  WorkingDrawing d;
  std::vector<AcDbObjectId> filler;
  for (int i = 0; i < 3000; ++i) {
    const AcDbObjectId e = GroupLine(d.db(), 10.0 * i);
    filler.push_back(e);
    CAcEntOpr::CreateGroup(Ids({e}), "G" + std::to_string(i));
  }
  const AcDbObjectId x = GroupLine(d.db(), -5), y = GroupLine(d.db(), -7);
  const AcDbObjectId first = CAcEntOpr::CreateGroup(Ids({x, y}), "Zfirst");
  const AcDbObjectId second = CAcEntOpr::CreateGroup(Ids({x}), "Zsecond");
  AcArray<AcDbObjectId> members;
  EXPECT_EQ(CAcEntOpr::GetGroup(members, x, nullptr, ""), 1);
  EXPECT_EQ(members.length(), 2) << "members of the first group holding it";
  AcDbObjectId found;
  EXPECT_EQ(CAcEntOpr::GetGroup(found, x, d.db(), ""), 1);
  EXPECT_EQ(found, second);
  members.setLogicalLength(0);
  EXPECT_EQ(CAcEntOpr::GetGroup(members, y, d.db(), "Zsecond"), 0) << "not in that group";
  EXPECT_EQ(CAcEntOpr::GetGroup(members, y, d.db(), "Zfirst"), 1);
  const AcDbObjectId loose = GroupLine(d.db(), -9);
  EXPECT_EQ(CAcEntOpr::GetGroup(members, loose, d.db(), ""), 0);
  EXPECT_EQ(CAcEntOpr::GetGroup(found, loose, d.db(), ""), 0);
  EXPECT_EQ(found, second) << "left as it was";
  (void)first;
}

TEST(CAcEntOprGroups, EditMembersRenameDissolveAndErase) {
  WorkingDrawing d;
  const AcDbObjectId a = GroupLine(d.db(), 0), b = GroupLine(d.db(), 2), c = GroupLine(d.db(), 4);
  const AcDbObjectId g = CAcEntOpr::CreateGroup(Ids({a}), "Walls");
  EXPECT_EQ(CAcEntOpr::AddItemToGroup("Walls", b), 1);
  EXPECT_EQ(CAcEntOpr::AddItemToGroup(g, Ids({c})), 1);
  EXPECT_EQ(CAcEntOpr::GroupMembers(g).length(), 3);
  EXPECT_EQ(CAcEntOpr::AddItemToGroup("Nope", c), 0);
  EXPECT_EQ(CAcEntOpr::AddItemToGroup("Walls", AcArray<AcDbObjectId>()), 0);

  WorkingDrawing other;
  const AcDbObjectId foreign = GroupLine(other.db(), 0);
  EXPECT_EQ(CAcEntOpr::AddItemToGroup(g, foreign), 0) << "an entity of another drawing";
  EXPECT_EQ(CAcEntOpr::AddItemToGroup(g, Ids({foreign})), 0);
  EXPECT_EQ(CAcEntOpr::GroupMembers(g).length(), 3);

  EXPECT_EQ(CAcEntOpr::RemoveItemFromGroup(g, c), 1);
  EXPECT_EQ(CAcEntOpr::GroupMembers(g).length(), 2);
  EXPECT_TRUE(CAcEntOpr::GetGroupId(c).isNull()) << "its reactor went too";
  EXPECT_EQ(CAcEntOpr::RemoveItemFromGroup(g, c), 0) << "no reactor list left";

  EXPECT_EQ(CAcEntOpr::GroupRename("Walls", "Fences", d.db()), 1);
  EXPECT_EQ(CAcEntOpr::GetGroupId("Fences", d.db()), g);
  EXPECT_EQ(CAcEntOpr::GroupRename("Walls", "Other", d.db()), 0);

  EXPECT_EQ(CAcEntOpr::ExplodeGroup("Fences", d.db()), 1);
  EXPECT_TRUE(Keys(d.db()).empty()) << "the entry itself is gone, not only hidden";
  EXPECT_TRUE(CAcEntOpr::GetGroupId("Fences", d.db()).isNull());
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(a), 0);
  EXPECT_TRUE(CAcEntOpr::GetGroupId(a).isNull());

  const AcDbObjectId g2 = CAcEntOpr::CreateGroup(Ids({a, b}), "Gone");
  EXPECT_EQ(CAcEntOpr::DelGroup(a), Acad::eOk);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(a), 1);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(b), 1);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(c), 0);
  EXPECT_TRUE(CAcEntOpr::GroupMembers(g2).isEmpty()) << "the group itself is erased";
}

}  // namespace
