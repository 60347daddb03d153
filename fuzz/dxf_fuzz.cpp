// DXF import: any bytes as a DXF file. A failure must leave the database as it was.
#include <cstdint>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "platform/Folders.h"

namespace {

void SeedDxf(JDatabase& db, const std::string& name) {
  const std::string path = quorfuzz::ScratchDir() + "/seed.dxf";
  std::string bytes;
  if (JDatabaseDxf::SaveDxf(db, path, CIntArray()) && plat::ReadWholeFile(path, bytes))
    quorfuzz::Seed(name, bytes);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 2, 3), "0"));
  JPolyLine* p = new JPolyLine();
  p->addVertexAt(JPoint3d(0, 0, 0), 0.5);
  p->addVertexAt(JPoint3d(1, 0, 0), 0);
  db.AddImgToDb(p);
  db.AddImgToDb(new JText(JPoint3d(1, 1, 0), "t", 1, 1, "", 1.0, 1.0));
  SeedDxf(db, "export.dxf");
  // Every common kind with a block and its reference, near the origin and at survey
  // coordinates (where the writer's number forms are long).
  JDatabase all;
  quorfuzz::FillEntities(all.m_ImageArray, true);
  SeedDxf(all, "kinds.dxf");
  const JMatrix far = JMatrix().Translation(500000.125, 4000000.5, 105.25);
  for (int i = 0; i < all.m_ImageArray.GetSize(); ++i)
    if (JImage* e = all.m_ImageArray[i]) e->transformBy(far);
  SeedDxf(all, "survey.dxf");
  // A selection writes only the chosen entities.
  CIntArray some;
  for (int i = 0; i < all.m_ImageArray.GetSize(); i += 3) some.push_back(all.m_ImageArray[i]->m_nId);
  const std::string path = quorfuzz::ScratchDir() + "/some.dxf";
  std::string bytes;
  if (JDatabaseDxf::SaveDxf(all, path, some) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("some.dxf", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.dxf");
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), "keep"));
  if (!JDatabaseDxf::ReadDxf(db, path)) {
    if (db.m_ImageArray.GetSize() != 1 || db.OpenId(0)->m_sLayer != "keep") __builtin_trap();
  }
  return 0;
}
