// DXF import: any bytes as a DXF file. A failure must leave the database as it was.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"

QUOR_FUZZ_SEEDS() {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 2, 3), "0"));
  JPolyLine* p = new JPolyLine();
  p->addVertexAt(JPoint3d(0, 0, 0), 0.5);
  p->addVertexAt(JPoint3d(1, 0, 0), 0);
  db.AddImgToDb(p);
  db.AddImgToDb(new JText(JPoint3d(1, 1, 0), "t", 1, 1, "", 1.0, 1.0));
  const std::string path = quorfuzz::ScratchDir() + "/seed.dxf";
  if (JDatabaseDxf::SaveDxf(db, path, CIntArray())) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[4096];
      std::size_t n = 0;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
      std::fclose(f);
    }
    quorfuzz::Seed("export.dxf", bytes);
  }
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
