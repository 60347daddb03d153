// Binary filer streams of the CAD host's classes (a plug-in entity's stream, kept
// entities and proxies inside it): the first byte picks the class, the rest is the
// stream. What an object read, it writes again the same way, and a drawing holding it
// is written and read back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "HostSamples.h"
#include "HostPeg.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcRxClass.h"

namespace {

// Every class that makes drawing objects, in registration order.
const std::vector<AcRxClass*>& Classes() {
  static const std::vector<AcRxClass*> list = [] {
    hostfuzz::SurveyPeg::rxInit();
    std::vector<AcRxClass*> out;
    for (AcRxClass* c : acrxClassDictionary->classes()) {
      std::unique_ptr<AcRxObject> probe(c->create());
      if (probe && AcDbObject::cast(probe.get())) out.push_back(c);
    }
    return out;
  }();
  return list;
}

std::vector<unsigned char> Stream(const AcDbObject* obj, AcDbDatabase* db) {
  AcDbMemoryDwgFiler f(db, AcDb::kFileFiler);
  obj->dwgOutFields(&f);
  return f.takeData();
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  const std::vector<AcRxClass*>& classes = Classes();
  AcDbDatabase db;
  hostfuzz::FillDrawing(db, hostfuzz::kOrigins[1]);
  hostfuzz::AddPeg(db, hostfuzz::kOrigins[1], db.modelSpaceId());
  int k = 0;
  for (const AcDbStub& s : db.cadhostStubs()) {
    if (!s.object) continue;
    AcRxClass* c = s.object->isA();
    for (size_t i = 0; i < classes.size(); ++i) {
      if (classes[i] != c) continue;
      const std::vector<unsigned char> bytes = Stream(s.object, &db);
      quorfuzz::Seed(std::string(c->name()) + "-" + std::to_string(k++),
                     std::string(1, static_cast<char>(i)) + std::string(bytes.begin(), bytes.end()));
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<AcRxClass*>& classes = Classes();
  if (size < 1 || classes.empty()) return 0;
  AcRxClass* cls = classes[data[0] % classes.size()];
  AcDbDatabase db;
  std::unique_ptr<AcRxObject> made(cls->create());
  AcDbObject* obj = AcDbObject::cast(made.get());
  AcDbMemoryDwgFiler in(&db, AcDb::kFileFiler, std::vector<unsigned char>(data + 1, data + size));
  if (obj->dwgInFields(&in) != Acad::eOk || in.filerStatus() != Acad::eOk) return 0;

  // Written and read again, the object writes the same stream.
  const std::vector<unsigned char> first = Stream(obj, &db);
  std::unique_ptr<AcRxObject> again(cls->create());
  AcDbObject* copy = AcDbObject::cast(again.get());
  AcDbMemoryDwgFiler in2(&db, AcDb::kFileFiler, first);
  if (copy->dwgInFields(&in2) != Acad::eOk) __builtin_trap();
  if (Stream(copy, &db) != first) __builtin_trap();

  AcDbDxfFiler dxf(&db);
  obj->dxfOutFields(&dxf);
  if (auto* e = AcDbEntity::cast(obj)) {
    AcDbExtents ext;
    e->getGeomExtents(ext);
    // In a drawing: the drawing file keeps it.
    made.release();
    const AcDbObjectId id = hostfuzz::Append(db, e);
    if (id.isNull()) return 0;
    const std::string path = quorfuzz::ScratchDir() + "/filer.dxf";
    if (db.dxfOut(path.c_str()) != Acad::eOk) return 0;
    AcDbDatabase back(false, true);
    if (back.readDxfFile(path.c_str()) != Acad::eOk)
      hostfuzz::Fault(std::string(cls->name()) + ": the host cannot read the drawing it wrote: " + back.lastFileError());
  }
  return 0;
}
