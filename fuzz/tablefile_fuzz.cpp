// Table files and the table record: the first byte chooses the table file reader or
// the bare record in its full or compact form; a table that loads is then brought to
// its declared size, as its users do.
#include <cstdint>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorGrid/CTableParam.h"
#include "platform/Folders.h"

namespace {

CTableParam Sample() {
  CTableParam t;
  sCellText* a = t.GetItemPtr(0, 0);
  a->m_sText = "ab";
  a->m_dTextHeight = 4.5;
  a->m_nType = 6;
  a->m_aOption = {"0", "1"};
  a->m_Param.m_sFormula = "=B1";
  a->m_Param.AddID(CCellID(1, 1));
  t.GetItemPtr(1, 2)->m_sText = "中文";
  t.m_aRowHeight = {5.0, 6.0};
  t.m_aHorUnion.Add(sUnion(0, 0, 1));
  t.m_aVerUnion.Add(sUnion(1, 0, 1));
  t.m_sName = "name";
  t.m_aData = {1, 2, 3};
  return t;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  CTableParam t = Sample();
  const std::string path = quorfuzz::ScratchDir() + "/seed.tab";
  std::string bytes;
  if (t.SaveFile(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("table-file", '\0' + bytes);
  for (int mode : {0, 1})
    quorfuzz::Seed(mode ? "record-compact" : "record-full",
                   std::string(1, static_cast<char>(1 + mode)) +
                       quorfuzz::Stored([&](plat::CArchive& ar) { t.ESerialize(ar, mode); }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t kind = data[0] % 3;
  CTableParam t;
  int loaded = 0;
  try {
    if (kind == 0) {
      loaded = t.LoadFile(quorfuzz::InputFile(data + 1, size - 1, "input.tab"));
    } else {
      plat::CMemFile file(data + 1, size - 1);
      plat::CArchive ar(&file, plat::CArchive::load);
      loaded = t.ESerialize(ar, kind - 1);
    }
  } catch (const std::exception&) {
  }
  if (loaded) t.ReviseParam();
  return 0;
}
