// The CAD host's DXF reader: any bytes as a drawing file. A refused file leaves the
// database as it was; a file the host read, it writes again and reads back whole.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "HostSamples.h"
#include "HostPeg.h"
#include "platform/Folders.h"

namespace {

size_t EntityCount(AcDbDatabase& db) {
  size_t n = 0;
  for (AcDbObjectId space : {db.modelSpaceId(), db.paperSpaceId()}) {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, space, AcDb::kForRead) != Acad::eOk) continue;
    n += btr->entityIds().size();
    btr->close();
  }
  return n;
}

// The plug-in class is loaded, so its objects are read from their streams; objects of
// classes the file names but nobody loaded become proxies.
void Register() {
  static const bool done = (hostfuzz::SurveyPeg::rxInit(), true);
  (void)done;
}

void SeedFile(const std::string& name, const std::string& path) {
  std::string bytes;
  if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed(name, bytes);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  const std::string out = quorfuzz::ScratchDir() + "/seed.dxf";
  Register();
  int k = 0;
  for (const AcGePoint3d& o : hostfuzz::kOrigins) {
    AcDbDatabase db;
    hostfuzz::FillDrawing(db, o);
    hostfuzz::AddPeg(db, o, db.modelSpaceId());
    if (db.dxfOut(out.c_str()) == Acad::eOk) SeedFile("host-" + std::to_string(k++) + ".dxf", out);
  }
  // Drawings of other writers, as read and as the host writes them again.
  if (const char* peer = std::getenv("QUOR_FUZZ_PEER_DXF"); peer && *peer) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(peer, ec)) {
      if (entry.path().extension() != ".dxf") continue;
      const std::string name = entry.path().stem().string();
      SeedFile(name + ".dxf", entry.path().string());
      AcDbDatabase db(false, true);
      if (db.readDxfFile(entry.path().c_str()) == Acad::eOk && db.dxfOut(out.c_str()) == Acad::eOk)
        SeedFile(name + "-host.dxf", out);
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Register();
  const std::string path = quorfuzz::InputFile(data, size, "input.dxf");
  AcDbDatabase db;
  hostfuzz::Append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)));
  const size_t before = EntityCount(db);
  if (db.readDxfFile(path.c_str()) != Acad::eOk) {
    if (EntityCount(db) != before || db.lastFileError().empty()) __builtin_trap();
    return 0;
  }
  AcDbExtents ext;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
    for (AcDbObjectId id : ms->entityIds()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      e->getGeomExtents(ext);
      e->close();
    }
    ms->close();
  }
  const std::string again = quorfuzz::ScratchDir() + "/again.dxf";
  if (db.dxfOut(again.c_str()) != Acad::eOk) return 0;  // a write may be refused, with a reason
  AcDbDatabase back(false, true);
  if (back.readDxfFile(again.c_str()) != Acad::eOk)
      hostfuzz::Fault("the host cannot read the drawing it wrote: " + back.lastFileError());
  if (EntityCount(back) != EntityCount(db)) __builtin_trap();
  return 0;
}
