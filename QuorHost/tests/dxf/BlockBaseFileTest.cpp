// A block definition's base point through the drawing file, both ways with ezdxf: the
// host's file read by ezdxf, ezdxf's file read by the host, at the origin and on site.
#include <gtest/gtest.h>
#include <cstdio>
#include <sstream>
#include <string>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"

namespace {

std::string BbNum(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// The base point of the named block, as the host reads it; false when there is none.
bool BbBaseOf(AcDbDatabase& db, const char* name, AcGePoint3d& base) {
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId id;
  const bool found = table->getAt(name, id) == Acad::eOk;
  table->close();
  if (!found) return false;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return false;
  base = rec->origin();
  rec->close();
  return true;
}

// Where an insert of that block at `at` puts the definition's line start, which
// depends on the base point: at + (start - base).
struct BbCase {
  const char* where;
  AcGePoint3d base;
};
const BbCase kBbCases[] = {{"origin", AcGePoint3d(0, 0, 0)},
                           {"small", AcGePoint3d(2.5, -1.25, 0.5)},
                           {"site", AcGePoint3d(512345.25, 4012345.75, 131.5)}};

}  // namespace

TEST(BlockBaseFile, HostWrittenBasePointIsWhatEzdxfReads) {
  for (const BbCase& c : kBbCases) {
    SCOPED_TRACE(c.where);
    const std::string path = quortest::FreshDir(std::string("blockbase_out_") + c.where) + "/b.dxf";
    {
      AcDbDatabase db;
      AcDbBlockTable* table = nullptr;
      ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
      auto* rec = new AcDbBlockTableRecord;
      rec->setName("PEG");
      rec->setOrigin(c.base);
      AcDbObjectId id;
      ASSERT_EQ(table->add(id, rec), Acad::eOk);
      table->close();
      AcDbObjectId lineId;
      ASSERT_EQ(rec->appendAcDbEntity(lineId, new AcDbLine(c.base + AcGeVector3d(1, 2, 0), c.base + AcGeVector3d(4, 6, 0))),
                Acad::eOk);
      rec->close();
      ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    std::string out;
    ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
b = doc.blocks.get("PEG")
p = b.block.dxf.base_point
print("base %.6f %.6f %.6f" % (p.x, p.y, p.z))
)",
                                  {path}, out),
              0)
        << out;
    const std::string want = "base " + BbNum(c.base.x) + " " + BbNum(c.base.y) + " " + BbNum(c.base.z);
    EXPECT_NE(out.find(want), std::string::npos) << out;
    // And the host reads its own file back the same.
    AcDbDatabase again(false);
    ASSERT_EQ(again.readDxfFile(path.c_str()), Acad::eOk) << again.lastFileError();
    AcGePoint3d base;
    ASSERT_TRUE(BbBaseOf(again, "PEG", base));
    EXPECT_LE(base.distanceTo(c.base), 1e-9 * (1 + c.base.asVector().length()));
  }
}

TEST(BlockBaseFile, EzdxfWrittenBasePointIsWhatTheHostReads) {
  for (const BbCase& c : kBbCases) {
    SCOPED_TRACE(c.where);
    const std::string path = quortest::FreshDir(std::string("blockbase_in_") + c.where) + "/b.dxf";
    std::string out;
    ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
x, y, z = )" + BbNum(c.base.x) + ", " + BbNum(c.base.y) + ", " + BbNum(c.base.z) + R"(
doc = ezdxf.new("R2018")
b = doc.blocks.new("PEG", base_point=(x, y, z))
b.add_line((x + 1, y + 2, z), (x + 4, y + 6, z))
doc.modelspace().add_blockref("PEG", (100, 200, 0))
doc.saveas(sys.argv[1])
print("saved")
)",
                                  {path}, out),
              0)
        << out;
    AcDbDatabase db(false);
    ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
    AcGePoint3d base;
    ASSERT_TRUE(BbBaseOf(db, "PEG", base));
    const double tol = 1e-9 * (1 + c.base.asVector().length());
    EXPECT_LE(base.distanceTo(c.base), tol) << base.x << " " << base.y << " " << base.z;
  }
}
