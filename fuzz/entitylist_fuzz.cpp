// Entity lists and drawing databases: the first byte chooses the list file, the bare
// list record or the database record; the rest is the input.
#include <cstdint>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "platform/Folders.h"

// Each seed starts with the selector byte that the run decodes: 0 for a list file, 1 for a bare
// list record, 2 for a database record. The list file goes through the disk, the two records
// through an archive in memory, and the run reads each back by the matching route.
QUOR_FUZZ_SEEDS() {
  JImageArray list;
  quorfuzz::FillEntities(list, true);
  std::string path = quorfuzz::ScratchDir() + "/seed.lst";
  std::string bytes;
  if (list.SaveFile(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("list-file", '\0' + bytes);
  quorfuzz::Seed("list-record",
                 '\1' + quorfuzz::Stored([&](plat::CArchive& ar) { list.ESerialize(ar, nullptr); }));
  JDatabase db;
  quorfuzz::FillEntities(db.m_ImageArray, true);
  db.m_sGUID = "{00000000-0000-0000-0000-000000000001}";
  quorfuzz::Seed("database",
                 '\2' + quorfuzz::Stored([&](plat::CArchive& ar) { db.ESerialize(ar, 0); }));
  JDatabase empty;
  quorfuzz::Seed("database-empty",
                 '\2' + quorfuzz::Stored([&](plat::CArchive& ar) { empty.ESerialize(ar, 0); }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The remainder keeps every byte value usable: 3 selects the list file again, 4 the list record.
  const uint8_t kind = data[0] % 3;
  ++data, --size;
  // A reader may refuse input by throwing a std::exception; anything else thrown escapes and ends
  // the run.
  try {
    if (kind == 0) {
      JImageArray list;
      list.ReadFile(quorfuzz::InputFile(data, size, "input.lst"));
      // The box is computed whatever ReadFile returned, so a partly filled list must cope too.
      list.GetBox();
    } else {
      plat::CMemFile file(data, size);
      plat::CArchive ar(&file, plat::CArchive::load);
      if (kind == 1) {
        JImageArray list;
        JDatabase db;
        list.ESerialize(ar, &db);
      } else {
        JDatabase db;
        if (db.ESerialize(ar, 0)) db.ViewForDatabase(db.m_ImageArray, 0);
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
