/*
 * Builds block references that carry attributes and checks how CAcBlockOpr lists, reads, writes
 * and hides them. Tagged supplies the shared fixture: one definition per drawing with five
 * attribute definitions, and a new reference on each call. The expectations lean on the order of
 * that definition, NAME, name, NO, constant A, ordinary A, both for index 3 and for the lists of
 * texts. Attributes are opened one at a time and closed again before the next call works on the
 * same reference.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A reference with attributes NAME, name (another case), NO, and a constant A before a
// second, ordinary A.
AcDbObjectId Tagged(AcDbDatabase* db, AcGePoint3d at = AcGePoint3d(0, 0, 0)) {
  // A second call in the same drawing finds the definition by name and just adds a reference,
  // which the visibility test needs for its two references to one block.
  AcDbObjectId rec = CAcBlockOpr::getBlockId("Tagged", db);
  if (rec.isNull()) {
    rec = AddBlock(db, "Tagged");
    const char* tags[] = {"NAME", "name", "NO"};
    for (const char* t : tags) Append(rec, new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "", t, ""));
    auto* fixed = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "fixed", "A", "");
    // The constant stands before the ordinary A, so a search by tag meets it first and has to pass
    // over it to reach the one that can be written.
    fixed->setConstant(true);
    fixed->setPreset(true);
    Append(rec, fixed);
    Append(rec, new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "", "A", ""));
  }
  return CAcBlockOpr::InsertBlockReference(rec, at, 0, 1, 1, 1);
}

// Goes by id and not by tag, so equal tags and constants each give their own entry. An attribute
// that does not open is left out, which shortens the list instead of leaving a gap.
std::vector<std::string> Texts(AcDbObjectId ref) {
  std::vector<std::string> out;
  for (const AcDbObjectId& id : CAcBlockOpr::GetAllAtt(ref)) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, id, AcDb::kForRead) != Acad::eOk) continue;
    out.push_back(a->textStringConst());
    a->close();
  }
  return out;
}

TEST(CAcBlockOprAttributes, TagsAreReadInOrderAndAppended) {
  WorkingDrawing d;
  const AcDbObjectId ref = Tagged(d.db());
  EXPECT_EQ(CAcBlockOpr::GetAllAtt(ref).length(), 5);
  std::vector<std::string> tags;
  EXPECT_EQ(CAcBlockOpr::GetAllTag(ref, tags), 1);
  // The vector is passed again without clearing: five tags from the first call and five from this
  // one make the ten expected below.
  EXPECT_EQ(CAcBlockOpr::GetAllTag(ref, tags), 1);
  EXPECT_EQ(tags, (std::vector<std::string>{"NAME", "name", "NO", "A", "A", "NAME", "name", "NO", "A", "A"}));
  const AcDbObjectId line = Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(CAcBlockOpr::GetAllTag(line, tags), 0);
  EXPECT_EQ(CAcBlockOpr::GetAllTag(AcDbObjectId::kNull, tags), 0);
  EXPECT_EQ(CAcBlockOpr::GetAllAtt(line).length(), 0);

  // A reference in no database walks its own attributes.
  AcDbBlockReference* loose = CAcBlockOpr::NewBlockReference(CAcBlockOpr::getBlockId("Tagged", d.db()),
                                                             AcGePoint3d(0, 0, 0), 0, 1, 1, 1);
  ASSERT_NE(loose, nullptr);
  std::vector<std::string> looseTags;
  EXPECT_EQ(CAcBlockOpr::GetAllTag(loose, looseTags), 1);
  EXPECT_EQ(looseTags.size(), 5u);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(loose, "A"), "");
  // The reference was never added to a database, so the test still owns it and has to delete it.
  delete loose;
}

TEST(CAcBlockOprAttributes, TextsAreSetByExactTagAndConstantsStayAsTheyAre) {
  WorkingDrawing d;
  const AcDbObjectId ref = Tagged(d.db());
  // NAME comes first in the definition and differs only in case, so a search that ignored case
  // would have changed it as well or instead.
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, "name", std::string("lower")), 1);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NAME"), "");
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "name"), "lower");
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, "MISSING", std::string("x")), 0) << "nothing was set";

  // The constant A is found by id, not read by value, and the ordinary A after it is set.
  const AcDbObjectId constant = CAcBlockOpr::GetAttId(ref, "A");
  EXPECT_EQ(constant, CAcBlockOpr::GetAllAtt(ref)[3]);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "A"), "");
  // The write goes past index 3 to index 4: "fixed" stays in the list below and "set" appears
  // behind it.
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, "A", std::string("set")), 1);
  EXPECT_EQ(Texts(ref), (std::vector<std::string>{"", "lower", "", "fixed", "set"}));

  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, "NO", 7), 1);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NO"), "7");
  // The type of the argument picks the overload: the int 7 is stored as "7", the double 2.5 with
  // six decimals.
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, "NO", 2.5), 1);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NO"), "2.500000");

  std::vector<std::string> tags = {"NAME", "NO"}, three = {"a", "b", "c"}, two = {"upper", "9"};
  // Two tags against three values: the lengths are compared before anything is written, so NAME is
  // still empty afterwards.
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, tags, three), 0);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NAME"), "") << "nothing changed";
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, tags, two), 1);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NAME"), "upper");
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NO"), "9");

  std::map<std::string, std::string> none, some = {{"NAME", "mapped"}, {"NO", "42"}};
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, &none), 0);
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, &some), 1);
  // std::map runs in key order, so NO is written before ZZZ fails. The result is that of the last
  // assignment, hence 0 although NO now holds "43"; a 0 from this form does not mean that the
  // reference is unchanged.
  std::map<std::string, std::string> missingLast = {{"NO", "43"}, {"ZZZ", "x"}};
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, &missingLast), 0) << "the last assignment found no tag";
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NO"), "43");
  EXPECT_EQ(CAcBlockOpr::SetAttText(ref, "NO", std::string("42")), 1);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(ref, "NO"), "42");
  EXPECT_EQ(CAcBlockOpr::SetAttText(AcDbObjectId::kNull, "NO", std::string("x")), 0);

  // A reference open only for read takes no text.
  AcDbBlockReference* readOnly = nullptr;
  ASSERT_EQ(acdbOpenObject(readOnly, ref, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(CAcBlockOpr::SetAttText(readOnly, "NO", std::string("no")), 0);
  EXPECT_EQ(CAcBlockOpr::GetAttValue(readOnly, "NO"), "42");
  readOnly->close();
}

TEST(CAcBlockOprAttributes, AttributesAreHiddenAndShownForEveryListedReference) {
  WorkingDrawing d;
  AcArray<AcDbObjectId> refs;
  refs.append(Tagged(d.db()));
  refs.append(Tagged(d.db(), AcGePoint3d(512345.25, 4012345.75, 0)));
  // Counts invisible attributes over both references, opening them anew on each call so that the
  // stored state is read.
  auto hidden = [&] {
    int n = 0;
    for (int i = 0; i < refs.length(); ++i)
      for (const AcDbObjectId& id : CAcBlockOpr::GetAllAtt(refs[i])) {
        AcDbAttribute* a = nullptr;
        if (acdbOpenObject(a, id, AcDb::kForRead) != Acad::eOk) continue;
        n += a->isInvisible() ? 1 : 0;
        a->close();
      }
    return n;
  };
  EXPECT_EQ(hidden(), 0);
  CAcBlockOpr::SetBlkRefAttVisible(refs, 0);
  // Two references with five attributes each, the constant ones included, give 10; showing the
  // second reference alone then leaves the 5 of the first.
  EXPECT_EQ(hidden(), 10);
  CAcBlockOpr::SetBlkRefAttVisible(refs[1], 1);
  EXPECT_EQ(hidden(), 5);
  CAcBlockOpr::SetBlkRefAttVisible(refs, 1);
  EXPECT_EQ(hidden(), 0);
}

}  // namespace
