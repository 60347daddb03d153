// Solids, regions and bodies of other programs carry modeler (ACIS) data this host
// cannot show: it keeps the data through reading, copying and saving, in text form up
// to R2010 and binary from R2013 on, so that the peer reads back what it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"

namespace modelerdatatest {

// make VERSION PATH: one 3DSOLID, REGION and BODY on a layer, each with its own data
// (text lines, one longer than a group holds; binary bytes of every value from R2013 on),
// and a line at survey coordinates.
const char* const kMake = R"(
import sys, ezdxf
ver, path = sys.argv[1:3]
doc = ezdxf.new(ver)
msp = doc.modelspace()
doc.layers.add('Walls', color=3)
for kind, add in (('3DSOLID', msp.add_3dsolid), ('REGION', msp.add_region), ('BODY', msp.add_body)):
    e = add(dxfattribs={'layer': 'Walls'})
    if doc.dxfversion >= 'AC1027':
        e.sab = b'ACIS BinaryFile' + bytes(range(256)) * 2 + kind.encode()
    else:
        e.sat = ['700 0 1 0', '@12 Quorvid test @4 ACIS @24 Mon Jan 01 00:00:00 2024',
                 '1 9.9999999999999995e-07 1e-10', 'body $-1 -1 $-1 $1 $-1 $-1 #',
                 kind + ' ' + 'lump $-1 -1 $-1 $2 $0 #' * 20, 'End-of-ACIS-data']
msp.add_line((512345.25, 4012345.5), (512355.25, 4012345.5))
doc.saveas(path)
)";

// compare MADE SAVED: the saved file's version and audit, then for each body of model
// space and of every block whether its data is the made body's of its kind.
const char* const kCompare = R"(
import sys, ezdxf
made, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
audit = saved.audit()
print(saved.dxfversion, 'audit', len(audit.errors), len(audit.fixes))
want = {e.dxftype(): e.acis_data for e in made.modelspace().query('3DSOLID REGION BODY')}
def data(d):
    return list(d) if isinstance(d, list) else bytes(d)
for layout in [saved.modelspace()] + [b for b in saved.blocks if not b.name.startswith('*')]:
    for e in layout.query('3DSOLID REGION BODY'):
        got = e.acis_data
        print(layout.name, e.dxftype(), e.dxf.layer, len(got) > 0 and data(got) == data(want[e.dxftype()]))
)";

struct Case {
  const char* ezdxf;
  const char* acad;
};

class ModelerData : public ::testing::TestWithParam<Case> {
 protected:
  std::string Made(const std::string& dir) {
    const std::string made = dir + "/made.dxf";
    std::string out;
    EXPECT_EQ(quortest::RunPython(kMake, {GetParam().ezdxf, made}, out), 0) << out;
    return made;
  }
};

// The drawing changed by a command in QuorHost and saved keeps every body's data.
TEST_P(ModelerData, IsKeptWhenTheHostSavesTheDrawing) {
  const std::string dir = quortest::FreshDir("modelerdata-host");
  const std::string made = Made(dir), saved = dir + "/plan.dxf";
  std::filesystem::copy_file(made, saved);
  quortest::WriteFile(dir + "/line.scr", "LINE\n512345.25,4012355.5\n512355.25,4012355.5\n\n");
  const std::string host = (quortest::StageDir() / "bin" / "QuorHost").string();
  const quortest::ProgramResult r = quortest::RunArgv({host, "--script", dir + "/line.scr", saved}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string out;
  ASSERT_EQ(quortest::RunPython(kCompare, {made, saved}, out), 0) << out;
  EXPECT_EQ(out, std::string(GetParam().acad) +
                     " audit 0 0\nModel 3DSOLID Walls True\nModel REGION Walls True\n"
                     "Model BODY Walls True\n");
}

// Copies (inside the drawing and as a block of a new drawing) keep the data too, each
// under its own handle; the new drawing takes a version that holds binary data. The
// host does not move such a body, whose data it cannot move.
TEST_P(ModelerData, IsKeptByCopies) {
  const std::string dir = quortest::FreshDir("modelerdata-copy");
  const std::string made = Made(dir);
  AcDbDatabase src(false, true);
  ASSERT_EQ(src.readDxfFile(made.c_str()), Acad::eOk) << src.lastFileError();
  AcDbObjectIdArray bodies;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, src.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : space->entityIds()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    if (auto* b = dynamic_cast<AcDbMeshBody*>(e)) {
      EXPECT_TRUE(b->cadhostHasKeptModelerData());
      EXPECT_EQ(b->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))), Acad::eNotApplicable);
      bodies.append(id);
    }
    e->close();
  }
  space->close();
  ASSERT_EQ(bodies.length(), 3);
  AcDbIdMapping map;
  ASSERT_EQ(src.deepCloneObjects(bodies, src.modelSpaceId(), map), Acad::eOk);
  const std::string copied = dir + "/copied.dxf";
  ASSERT_EQ(src.saveAs(copied.c_str(), false), Acad::eOk) << src.lastFileError();

  AcDbDatabase target;  // a new drawing
  AcDbObjectId block;
  ASSERT_EQ(target.insert(block, "PARTS", &src, true), Acad::eOk);
  const std::string inserted = dir + "/inserted.dxf";
  ASSERT_EQ(target.saveAs(inserted.c_str(), false), Acad::eOk) << target.lastFileError();

  std::string out;
  ASSERT_EQ(quortest::RunPython(kCompare, {made, copied}, out), 0) << out;
  std::string bodiesIn;
  for (int copy = 0; copy < 2; ++copy)
    for (const char* kind : {"3DSOLID", "REGION", "BODY"}) bodiesIn += std::string("Model ") + kind + " Walls True\n";
  EXPECT_EQ(out, std::string(GetParam().acad) + " audit 0 0\n" + bodiesIn);
  ASSERT_EQ(quortest::RunPython(kCompare, {made, inserted}, out), 0) << out;
  std::string parts;
  for (int copy = 0; copy < 2; ++copy)
    for (const char* kind : {"3DSOLID", "REGION", "BODY"}) parts += std::string("PARTS ") + kind + " Walls True\n";
  const std::string version = std::string(GetParam().ezdxf) >= "R2013" ? "AC1027" : "AC1015";
  EXPECT_EQ(out, version + " audit 0 0\n" + parts);
}

INSTANTIATE_TEST_SUITE_P(Versions, ModelerData,
                         ::testing::Values(Case{"R2000", "AC1015"}, Case{"R2010", "AC1024"},
                                           Case{"R2013", "AC1027"}, Case{"R2018", "AC1032"}),
                         [](const auto& info) { return std::string(info.param.ezdxf); });

}  // namespace modelerdatatest
