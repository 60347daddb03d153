// Extended data and named records of output entities, written and read by scripts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EntityRun.h"
#include "QuorFrame/EntityGroupMembers.h"
#include "QuorView/JLine.h"

namespace {

// A group entity owning its members.
class TestGroup : public JImage, public EntityGroupMembers {
 public:
  std::string IsB() const override { return "GROUP"; }
  std::vector<JImage*> GroupMembers() override {
    std::vector<JImage*> v;
    for (auto& m : members) v.push_back(m.get());
    return v;
  }
  std::vector<std::unique_ptr<JImage>> members;
};

JLine* NewLine() { return new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"); }

class EntityDataRun : public qcentitytest::EntityRun {};

TEST_F(EntityDataRun, ExtendedDataIsSetOverAListAndReadPerEntity) {
  for (int i = 0; i < 4; ++i) Seed(NewLine());
  ASSERT_EQ(Run({"qc('SetXData', '0-2', 'tag;x')", "show(qc('GetXData', 1))",
                 "show(qc('GetXData', 3))", "show(qc('GetXData', 9))", "qc('SetXData', '1:', '')",
                 "show(qc('GetXData', 1), qc('GetXData', 2))"}),
            1);
  EXPECT_EQ(lines, (std::vector<std::string>{"tag;x", "", "", "|tag;x"}));
  EXPECT_EQ(out.m_db.OpenId(0)->m_sXData, "tag;x");
}

TEST_F(EntityDataRun, RecordsAreFoundByNameTheSameWayWhenWritingAndReading) {
  Seed(NewLine());
  Seed(NewLine());
  ASSERT_EQ(
      Run({"qc('SetXRecord', 0, 0, 'w', '1', 'i')",  // no record yet: nothing
           "show(qc('GetXRecord', 0, 0))", "qc('SetXRecord', 0, -1, 'width', '2', 'first')",
           "qc('SetXRecord', 0, -1, 'Width', '3', 'second')", "show(qc('GetXRecord', 0, 0))",
           "show(qc('GetXRecord', 0, -1, 'Width'))", "show(qc('GetXRecord', 0, -1, 'WIDTH'))",
           "show(qc('GetXRecord', 0, -1, 'height'))", "qc('SetXRecord', 0, -1, 'depth', '4', '')",
           "qc('SetXRecord', 0, 1, 'd2', '5', 'n')", "show(qc('GetXRecord', 0, 1))",
           "show(qc('GetXRecord', 0, 2))",
           // An id without an entity answers nothing: the previous results stay.
           "qc('GetXData', 0) show(qc('GetXRecord', 7, 0))"}),
      1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"", "3|width|second", "3", "3", "", "5|d2|n", "", ""}));
  EXPECT_EQ(out.m_db.OpenId(0)->m_Bill.GetSize(), 2);
  EXPECT_EQ(out.m_db.OpenId(1)->m_Bill.GetSize(), 0);
}

TEST_F(EntityDataRun, RecordsWrittenToAGroupReachItsDirectMembers) {
  auto* group = new TestGroup();
  group->members.emplace_back(NewLine());
  auto* inner = new TestGroup();
  inner->members.emplace_back(NewLine());
  group->members.emplace_back(inner);
  JImage* member = group->members[0].get();
  Seed(group);
  ASSERT_EQ(Run({"qc('SetXRecord', 0, -1, 'k', 'v', 'i')", "show(qc('GetXRecord', 0, -1, 'k'))"}),
            1);
  EXPECT_EQ(lines, (std::vector<std::string>{"v"}));
  EXPECT_EQ(member->m_Bill.GetValueByName("k", 1, ""), "v");
  EXPECT_EQ(inner->m_Bill.GetValueByName("k", 1, ""), "v");
  // One level only: the member group's own member is not visited.
  EXPECT_EQ(inner->members[0]->m_Bill.GetSize(), 0);
}

}  // namespace
