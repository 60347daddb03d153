// The diffuse map's mapper in the drawing file, read and written by a peer reader.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbMaterial.h"

namespace mappertest {

// Builds a mapper that differs from the default one, so a value lost on the way through the file
// shows. sx and sy are scales; ox and oy are the drawing point that should land on the map's
// origin.
AcGiMapper MapperAt(double sx, double sy, double ox, double oy) {
  AcGiMapper m;
  m.setProjection(AcGiMapper::kBox);
  m.setUTiling(AcGiMapper::kClamp);
  m.setVTiling(AcGiMapper::kClamp);
  m.setAutoTransform(AcGiMapper::kObject);
  AcGeMatrix3d t;
  // The translation is the scaled, negated origin, so x becomes (x - ox) * sx. With ox = 512345.25
  // and sx = 0.5 the term is -256172.625, and x = 512347.25 maps to 1.
  t(0, 0) = sx, t(1, 1) = sy, t(0, 3) = -ox * sx, t(1, 3) = -oy * sy;
  m.setTransform(t);
  return m;
}

// Void because the ASSERT macros return from the function they stand in; a failure here ends the
// helper, not the calling test.
void AddMaterial(AcDbDatabase& db, const char* name, const AcGiMapper& mapper) {
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(db.getMaterialDictionary(dict, AcDb::kForWrite), Acad::eOk);
  auto* m = new AcDbMaterial;
  m->setName(name);
  AcGiMaterialMap map;
  map.setSourceFileName("paving.jpg");
  map.setMapper(mapper);
  ASSERT_EQ(m->setDiffuse(AcGiMaterialColor(), map), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(dict->setAt(name, m, id), Acad::eOk);
  // The dictionary now holds the material, so it is closed, not deleted, and closed before the
  // drawing is saved or copied.
  m->close();
  dict->close();
}

// Returns the default mapper if the material cannot be found. A missing name is also reported as a
// failure, since a test that expects the defaults would otherwise pass without its material.
AcGiMapper MapperOf(AcDbDatabase& db, const char* name) {
  AcDbDictionary* dict = nullptr;
  AcGiMaterialMap map;
  if (db.getMaterialDictionary(dict, AcDb::kForRead) != Acad::eOk) return map.mapper();
  AcDbObject* obj = nullptr;
  if (dict->getAt(name, obj, AcDb::kForRead) == Acad::eOk) {
    AcGiMaterialColor colour;
    if (auto* m = AcDbMaterial::cast(obj)) m->diffuse(colour, map);
    obj->close();
  } else {
    ADD_FAILURE() << "no material " << name;
  }
  dict->close();
  return map.mapper();
}

// Entries compared relative to the largest one: translations at survey coordinates
// reach 10^6 while the scale terms are near 1.
void ExpectMatrixNear(const AcGeMatrix3d& got, const double (&want)[16]) {
  // The floor of 1 keeps the tolerance from shrinking for small matrices. For the Survey case the
  // largest entry is about 327538, which allows a difference of about 3.3e-7.
  double size = 1;
  for (double w : want) size = std::max(size, std::abs(w));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got(i / 4, i % 4), want[i], 1e-12 * size) << "entry " << i;
}

// Writes two mappers, lets ezdxf print them as plain numbers and then reads the same file back, so
// a mistake shared by the host's writer and reader still shows up in the peer's output.
TEST(MaterialMapper, HostWritesThePeerReadsAndTheHostReadsBack) {
  struct Case {
    const char* name;
    double sx, sy, ox, oy;
  };
  // The scales 1/37.5 and 1/12.25 have no exact binary form, so Survey tests that enough digits
  // are written; Origin has exact values and no translation.
  const Case cases[] = {{"Origin", 0.5, 0.25, 0, 0}, {"Survey", 1.0 / 37.5, 1.0 / 12.25, 512345.25, 4012345.75}};
  const std::string file = quortest::FreshDir("mapper") + "/mapper.dxf";
  {
    // The inner block destroys this database before the file is read, so later checks can rest
    // only on what was saved.
    AcDbDatabase db(true, true);
    for (const Case& c : cases) AddMaterial(db, c.name, MapperAt(c.sx, c.sy, c.ox, c.oy));
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk) << db.lastFileError();
  }
  std::string out;
  // %.17g prints enough digits to restore a double exactly, so any difference comes from the file
  // and not from this printout.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for name in ("Origin", "Survey"):
    m = doc.materials.get(name)
    print(name, m.dxf.diffuse_map_projection_method, m.dxf.diffuse_map_tiling_method,
          m.dxf.diffuse_map_auto_transform_method, *("%.17g" % v for v in m.diffuse_mapper_matrix))
)",
                                {file}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  std::istringstream lines(out);
  std::string word;
  // Skips the two words of the "errors 0" line, so the stream stands at the first material's name.
  lines >> word >> word;
  for (const Case& c : cases) {
    int projection = 0, tiling = 0, autoTransform = 0;
    AcGeMatrix3d peer;
    lines >> word >> projection >> tiling >> autoTransform;
    // The 16 numbers come row by row: number 7 goes to row 1, column 3, the y translation.
    for (int i = 0; i < 16; ++i) lines >> peer(i / 4, i % 4);
    // One check after all the reads is enough, because a stream that fails once stays failed.
    ASSERT_TRUE(lines) << out;
    EXPECT_EQ(word, c.name);
    EXPECT_EQ(projection, AcGiMapper::kBox);
    EXPECT_EQ(tiling, AcGiMapper::kClamp);
    EXPECT_EQ(autoTransform, AcGiMapper::kObject);
    const double want[16] = {c.sx, 0, 0, -c.ox * c.sx, 0, c.sy, 0, -c.oy * c.sy, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectMatrixNear(peer, want);
  }

  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDxfFile(file.c_str()), Acad::eOk) << back.lastFileError();
  for (const Case& c : cases) {
    const AcGiMapper m = MapperOf(back, c.name);
    EXPECT_EQ(m.projection(), AcGiMapper::kBox) << c.name;
    EXPECT_EQ(m.uTiling(), AcGiMapper::kClamp) << c.name;
    EXPECT_EQ(m.vTiling(), AcGiMapper::kClamp) << c.name;
    EXPECT_EQ(m.autoTransform(), AcGiMapper::kObject) << c.name;
    const double want[16] = {c.sx, 0, 0, -c.ox * c.sx, 0, c.sy, 0, -c.oy * c.sy, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectMatrixNear(m.transform(), want);
  }
}

// The reverse direction: ezdxf writes one sound mapper and one damaged one, and the host must take
// the first whole and the second not at all.
TEST(MaterialMapper, PeerWritesTheHostReads) {
  const std::string file = quortest::FreshDir("mapper") + "/peer.dxf";
  std::string out;
  // "Cut" loses one matrix entry and carries codes outside their ranges: a damaged file.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, re, ezdxf
from ezdxf.math import Matrix44
doc = ezdxf.new("R2018")
m = doc.materials.new("Peer")
m.dxf.diffuse_map_projection_method = 3
m.dxf.diffuse_map_tiling_method = 2
m.dxf.diffuse_map_auto_transform_method = 6
m.diffuse_mapper_matrix = Matrix44([0.5, 0, 0, -256172.625, 0, 0.125, 0, -501543.21875, 0, 0, 1, 0, 0, 0, 0, 1])
cut = doc.materials.new("Cut")
cut.dxf.diffuse_map_projection_method = 99
cut.dxf.diffuse_map_tiling_method = -4
cut.dxf.diffuse_map_auto_transform_method = 64
cut.diffuse_mapper_matrix = Matrix44([4, 0, 0, 0, 0, 0.0625, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])
doc.saveas(sys.argv[1])
text = open(sys.argv[1]).read()
text, n = re.subn(r"\n *43\n0\.0625\n", "\n", text, count=1)
open(sys.argv[1], "w").write(text)
print("cut", n)
)",
                                {file}, out),
            0)
      << out;
  // Proves that the pattern matched and the entry was really cut. Without this the test could pass
  // on a file whose matrix was still complete.
  ASSERT_EQ(out, "cut 1\n");

  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDxfFile(file.c_str()), Acad::eOk) << db.lastFileError();
  const AcGiMapper peer = MapperOf(db, "Peer");
  EXPECT_EQ(peer.projection(), AcGiMapper::kCylinder);
  // The file has one tiling code for both directions, so the 2 must appear as kCrop in u and in v.
  EXPECT_EQ(peer.uTiling(), AcGiMapper::kCrop);
  EXPECT_EQ(peer.vTiling(), AcGiMapper::kCrop);
  // The file's value 6 is two flags set together, so the reader must keep the combination and not
  // expect a single choice.
  EXPECT_EQ(peer.autoTransform(), AcGiMapper::kObject | AcGiMapper::kModel);
  const double want[16] = {0.5, 0, 0, -256172.625, 0, 0.125, 0, -501543.21875, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(peer.transform(), want);

  // Nothing of the damaged one is taken: the defaults and the identity stay.
  EXPECT_TRUE(MapperOf(db, "Cut") == AcGiMapper());
}

// No file is involved here, so the mapper is compared for exact equality, even with translations
// at survey coordinates.
TEST(MaterialMapper, ACopyOfTheDrawingKeepsTheMapper) {
  AcDbDatabase db(true, true);
  AddMaterial(db, "Kept", MapperAt(0.5, 0.25, 512345.25, 4012345.75));
  AcDbDatabase* copy = nullptr;
  ASSERT_EQ(db.wblock(copy), Acad::eOk);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(MapperOf(*copy, "Kept") == MapperAt(0.5, 0.25, 512345.25, 4012345.75));
  // wblock hands a new database to the caller, who has to delete it.
  delete copy;
}

}  // namespace mappertest
