// The native drawing file reader: the input is the file, plain or zipped; a plain
// input that names references finds the seeds' prepared drawings in the scratch folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorStd/ZipKit.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "platform/Folders.h"

QUOR_FUZZ_SEEDS() {
  const std::string dir = quorfuzz::ScratchDir() + "/";
  JDatabase model;
  quorfuzz::FillEntities(model.m_ImageArray, true);
  model.m_sGUID = "{00000000-0000-0000-0000-000000000001}";
  std::string bytes;
  if (model.SaveFile(dir + "seed.jif", 0) && plat::ReadWholeFile(dir + "seed.jif", bytes))
    quorfuzz::Seed("plain", bytes);
  if (model.SaveFile(dir + "seed.zip.jif", 1) && plat::ReadWholeFile(dir + "seed.zip.jif", bytes))
    quorfuzz::Seed("zipped", bytes);
  JDatabase site;
  JXRef ref;
  ref.m_sFile = "input.obj";  // the input itself: a cycle
  site.m_XRefArray.push_back(ref);
  ref.m_sFile = "seed.obj";
  ref.m_ptRotate = JPoint3d(0, 0, 90);
  site.m_XRefArray.push_back(ref);
  if (site.SaveFile(dir + "site.jif", 0) && plat::ReadWholeFile(dir + "site.jif", bytes))
    quorfuzz::Seed("references", bytes);
  // Drawings written by another program's library, imported and saved: every kind the
  // importer makes, at survey coordinates, in the native file.
  if (const char* peer = std::getenv("QUOR_FUZZ_PEER_DXF"); peer && *peer) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(peer, ec)) {
      if (entry.path().extension() != ".dxf") continue;
      JDatabase db;
      if (!JDatabaseDxf::ReadDxf(db, entry.path().string())) continue;
      const std::string name = entry.path().stem().string();
      if (db.SaveFile(dir + name + ".jif", 0) && plat::ReadWholeFile(dir + name + ".jif", bytes))
        quorfuzz::Seed(name + ".jif", bytes);
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Keeps a zip input from unpacking more than a fuzzer can hold.
  JDatabase::SetMaxUnzippedBytes(uint64_t{16} << 20);
  const std::string path = quorfuzz::InputFile(data, size, "input.Jif");
  JDatabase db;
  if (db.ReadFile(path, quorfuzz::ScratchDir() + "/", 0)) db.ViewForDatabase(db.m_ImageArray, 0);
  JDatabase header;
  header.ReadFile(path, "", 1);
  return 0;
}
