/*
 * Builds a drawing in memory with one block reference carrying three attributes, checks the flags
 * on the opened object, then saves to DXF and lets ezdxf report them. The block record, model
 * space, reference and attributes are closed before the later open and save that depend on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTable.h"

namespace {

// Constant and preset attributes set by a plug-in are what the file's peer reader sees,
// and an attribute open only for read refuses the change.
TEST(AttributeFlags, ConstantAndPresetReachTheFile) {
  AcDbDatabase db(true, true);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName("Flagged");
  AcDbObjectId block;
  ASSERT_EQ(table->add(block, rec), Acad::eOk);
  rec->close();
  table->close();

  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* ref = new AcDbBlockReference(AcGePoint3d(512345.25, 4012345.75, 0), block);
  AcDbObjectId refId;
  ASSERT_EQ(ms->appendAcDbEntity(refId, ref), Acad::eOk);
  ms->close();
  const char* tags[] = {"FIXED", "PRESET", "PLAIN"};
  for (int i = 0; i < 3; ++i) {
    auto* att = new AcDbAttribute;
    att->setTag(tags[i]);
    att->setTextString("v");
    ASSERT_EQ(ref->appendAttribute(att), Acad::eOk);
    // Both setters run for each attribute, with false as well as true, so PLAIN gets two explicit
    // clears and the tests i == 0 and i == 1 give FIXED and PRESET one flag apiece.
    EXPECT_EQ(att->setConstant(i == 0), Acad::eOk);
    EXPECT_EQ(att->setPreset(i == 1), Acad::eOk);
    att->close();
  }
  // The first id is FIXED, the one attribute made constant, so a refused change to false can be
  // told from an accepted one.
  const AcDbObjectId first = ref->attributeIds()[0];
  ref->close();

  AcDbAttribute* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, first, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(read->isConstant());
  EXPECT_NE(read->setConstant(false), Acad::eOk);
  EXPECT_TRUE(read->isConstant());
  read->close();

  const std::string file = quortest::FreshDir("attflags") + "/flags.dxf";
  ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk) << db.lastFileError();
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ins in doc.modelspace().query('INSERT'):
    for a in ins.attribs:
        print(a.dxf.tag, int(a.is_const), int(bool(a.dxf.flags & 8)))
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "FIXED 1 0\nPRESET 0 1\nPLAIN 0 0\n");
}

}  // namespace
