// Preview items as scripts, table cells and image menus carry them: the list file and
// one item's archive record. A record that fails to read must leave the item exactly
// as it was, and one that reads must write back and read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/ImageSetupArray.h"
#include "QuorView/JLine.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"

namespace {

ImageSetup Sample() {
  ImageSetup item;
  quorfuzz::FillEntities(item.Database().m_ImageArray, true);
  for (JImage* e : item.Database().m_ImageArray)
    if (e) e->SetDatabase(&item.Database());
  item.m_sImgName = "site";
  item.m_arImage = {'B', 'M', 0, 0};
  item.m_nViewState = 3;
  return item;
}

std::string Store(ImageSetup& item) {
  return quorfuzz::Stored([&](plat::CArchive& ar) { item.ESerialize(ar, 0); });
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  ImageSetup item = Sample();
  quorfuzz::Seed("item.rec", Store(item));
  ImageSetupArray list;
  list.Add(item);
  list.Add(ImageSetup());
  const std::string path = quorfuzz::ScratchDir() + "/list.qim";
  if (list.SaveFile(path)) {
    std::string bytes;
    if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("list.qim", bytes);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ImageSetupArray list;
  list.ReadFile(quorfuzz::InputFile(data, size, "input.qim"));

  static const ImageSetup pristine = Sample();
  static ImageSetup held = pristine;
  static const std::string before = Store(held);
  int read = 0;
  try {
    plat::CMemFile file(data, size);
    plat::CArchive ar(&file, plat::CArchive::load);
    read = held.ESerialize(ar, 0);
  } catch (const plat::CException&) {
    read = -1;
  }
  if (read != 1) {
    if (Store(held) != before) std::abort();  // a failed read changed the item
    return 0;
  }
  const std::string again = Store(held);
  ImageSetup back;
  plat::CMemFile file(again.data(), again.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  if (back.ESerialize(ar, 0) != 1) std::abort();  // what was read must write back readable
  held = pristine;
  return 0;
}
