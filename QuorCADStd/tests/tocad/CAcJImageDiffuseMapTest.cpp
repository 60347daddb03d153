// Solids drawn with a material stretch its diffuse map over their plan size.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JSolid.h"
#include "ToCadTestUtil.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbMaterial.h"

namespace diffusemaptest {

// Adds one four-cornered face to the solid. The corners must run around the edge in order, and
// their direction sets which way the face looks.
void Quad(JSolid& s, const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& d) {
  JFace3d f;
  for (const JPoint3d& p : {a, b, c, d}) {
    JVertex v;
    v.m_ptPos = p;
    f.m_aVertex.Add(v);
  }
  s.m_Faces.Add(f);
}

// A closed w × h × 1 box with its low corner at o, drawn as one solid.
JSolid* Block(const JPoint3d& o, double w, double h, const char* material) {
  auto* s = new JSolid;
  auto P = [&](double x, double y, double z) { return tocadtest::At(o, x, y, z); };
  // The bottom runs clockwise seen from above and the top counter-clockwise, so both face
  // outwards, as the four sides below do.
  Quad(*s, P(0, 0, 0), P(0, h, 0), P(w, h, 0), P(w, 0, 0));
  Quad(*s, P(0, 0, 1), P(w, 0, 1), P(w, h, 1), P(0, h, 1));
  Quad(*s, P(0, 0, 0), P(w, 0, 0), P(w, 0, 1), P(0, 0, 1));
  Quad(*s, P(w, 0, 0), P(w, h, 0), P(w, h, 1), P(w, 0, 1));
  Quad(*s, P(w, h, 0), P(0, h, 0), P(0, h, 1), P(w, h, 1));
  Quad(*s, P(0, h, 0), P(0, 0, 0), P(0, 0, 1), P(0, h, 1));
  s->m_sMaterial = material;
  return s;
}

// One upright face, flat along y (alongX) or along x.
JSolid* Wall(const JPoint3d& o, bool alongX, const char* material) {
  auto* s = new JSolid;
  // The face runs 6 along one axis and has no extent along the other, so no scaling of the form
  // one over size exists for that direction.
  const JPoint3d run = alongX ? tocadtest::At(o, 6, 0) : tocadtest::At(o, 0, 6);
  Quad(*s, o, run, JPoint3d(run.x, run.y, 2), tocadtest::At(o, 0, 0, 2));
  s->m_sName = "face";
  s->m_sMaterial = material;
  return s;
}

// Looks a material up by name. The id stays null when the dictionary cannot be opened, and the
// dictionary is closed again before returning.
AcDbObjectId MaterialId(AcDbDatabase* db, const char* name) {
  AcDbDictionary* dict = nullptr;
  AcDbObjectId id;
  if (db->getMaterialDictionary(dict, AcDb::kForRead) == Acad::eOk) {
    dict->getAt(name, id);
    dict->close();
  }
  return id;
}

// A mapper the walls must leave alone.
AcGeMatrix3d Earlier() {
  AcGeMatrix3d t;
  // 7 differs from each scaling the boxes can give, so a mapper that was overwritten shows up at
  // once.
  t.setToScaling(7);
  return t;
}

TEST(CAcJImageDiffuseMap, TheLastSolidOfAMaterialDecidesItsScaling) {
  for (const JPoint3d& at : tocadtest::kSites) {
    SCOPED_TRACE(at.x);
    cadstdtest::WorkingDrawing w;
    for (const char* name : {"Shared", "Own", "WallX", "WallY"}) {
      JMaterial m;
      m.m_sName = name;
      ASSERT_TRUE(CAcEntAdd::AddMaterial(m, w.db()));
    }
    // Gives the wall materials a mapper before drawing. Colour and map are read first so that
    // writing them back changes the mapper alone, and the material is closed so that the draw can
    // open it.
    for (const char* name : {"WallX", "WallY"}) {
      AcDbMaterial* m = nullptr;
      ASSERT_EQ(acdbOpenObject(m, MaterialId(w.db(), name), AcDb::kForWrite), Acad::eOk);
      AcGiMaterialColor colour;
      AcGiMaterialMap map;
      m->diffuse(colour, map);
      AcGiMapper mapper;
      mapper.setTransform(Earlier());
      map.setMapper(mapper);
      m->setDiffuse(colour, map);
      m->close();
    }
    JImageArray list;
    // Shared is used by a 2 × 3 box and later by a 5 × 8 one, with Own in between. The later box
    // wins, giving 1/5 and 1/8 rather than 1/2 and 1/3.
    list.Add(Block(at, 2, 3, "Shared"));
    list.Add(Block(tocadtest::At(at, 10, 0), 10, 4, "Own"));
    list.Add(Block(tocadtest::At(at, 30, 0), 5, 8, "Shared"));
    list.Add(Wall(tocadtest::At(at, 0, 20), true, "WallX"));
    list.Add(Wall(tocadtest::At(at, 0, 30), false, "WallY"));
    AcArray<AcDbObjectId> ids;
    JDimScaleArray scales;
    CAcJImage::DrawImageByImageArray(ids, list, scales, w.db(), 0);
    ASSERT_EQ(ids.length(), 5);

    // Seventeen significant digits carry a double through text without loss.
    const std::string out = tocadtest::ReadBack(w.db(), "diffuse", R"(
for name in ("Shared", "Own", "WallX", "WallY"):
    m = doc.materials.get(name)
    print(name, *("%.17g" % v for v in m.diffuse_mapper_matrix))
)");
    struct Want {
      const char* name;
      double sx, sy, sz;
    };
    const Want wants[] = {{"Shared", 1.0 / 5, 1.0 / 8, 1}, {"Own", 1.0 / 10, 1.0 / 4, 1},
                          {"WallX", 7, 7, 7}, {"WallY", 7, 7, 7}};
    std::istringstream lines(out);
    for (const Want& want : wants) {
      std::string name;
      double m[16];
      lines >> name;
      for (double& v : m) lines >> v;
      // Fails if the output ran short, before missing numbers are compared.
      ASSERT_TRUE(lines) << out;
      EXPECT_EQ(name, want.name);
      // The sizes come from extents at the site: relative to the coordinate.
      const double tol = 1e-9 * std::max(1.0, std::abs(at.y));
      for (int i = 0; i < 16; ++i) {
        // Turns the flat index into row and column: entry 5 is row 1, column 1, so it holds the y
        // scaling.
        const int r = i / 4, c = i % 4;
        const double expected = r != c ? 0 : r == 0 ? want.sx : r == 1 ? want.sy : r == 2 ? want.sz : 1;
        EXPECT_NEAR(m[i], expected, tol) << want.name << " entry " << i;
      }
    }
  }
}

}  // namespace diffusemaptest
