// An entity's material survives saving and reading the drawing file.
#include <gtest/gtest.h>

#include <string>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMaterial.h"

namespace materialfiletest {

// Makes the material and files it under its name in the drawing's material dictionary, returning
// the id that setMaterial takes. EXPECT is used because ASSERT needs a function that returns void.
// Material and dictionary are both closed before the return, so later code can open them again.
AcDbObjectId AddMaterial(AcDbDatabase& db, const char* name) {
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(db.getMaterialDictionary(dict, AcDb::kForWrite), Acad::eOk);
  auto* m = new AcDbMaterial;
  m->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(dict->setAt(name, m, id), Acad::eOk);
  m->close();
  dict->close();
  return id;
}

// Closes the entity once model space holds it, so a caller sets its properties first and
// afterwards reaches it only through the returned id.
AcDbObjectId Append(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

TEST(EntityMaterialFile, MaterialsAreWrittenAndReadBack) {
  const std::string file = quortest::FreshDir("material") + "/faces.dxf";
  {
    // This scope ends the first drawing's life before the file is read, so the checks below rest
    // on the file alone.
    AcDbDatabase db(true, true);
    const AcDbObjectId concrete = AddMaterial(db, "Concrete");
    auto* face = new AcDbFace(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500001, 4000000, 0),
                              AcGePoint3d(500001, 4000001, 0));
    ASSERT_EQ(face->setMaterial(concrete), Acad::eOk);
    Append(db, face);
    // Shows that an entity given no material gets no handle in the file: the script prints None
    // for it.
    Append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));  // none
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  }
  std::string out;
  // The peer looks the handle up in its own entity table, so a name is printed only if the handle
  // leads to an object that was written too.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    h = e.dxf.get('material_handle')
    print(e.dxftype(), doc.entitydb[h].dxf.name if h else None)
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "3DFACE Concrete\nLINE None\n");

  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDxfFile(file.c_str()), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbEntity* e = nullptr;
  // The iterator starts at the face, as it was appended first.
  ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
  AcDbMaterial* m = nullptr;
  // Ids belong to one drawing, so the material is compared by name, not with the id held in
  // concrete.
  ASSERT_EQ(acdbOpenObject(m, e->materialId(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(m->name(), "Concrete");
  m->close();
  e->close();
  delete it;
  ms->close();
}

}  // namespace materialfiletest
