// Hexadecimal archive strings: the text is turned back into (unscrambled) bytes, the
// string header and tag are read, then records in an order the data chooses.
#include <cstdint>

#include "ArchiveOps.h"
#include "FuzzSupport.h"
#include "QuorStd/CStringOpr.h"

QUOR_FUZZ_SEEDS() {
  auto seed = [](const std::string& name, const std::string& tag, auto write) {
    plat::CArchive* ar = nullptr;
    CStringOpr::SaveArStringBegin(tag, ar);
    write(*ar);
    std::string text;
    if (CStringOpr::SaveArString(text, ar)) quorfuzz::Seed(name, text);
  };
  seed("empty", "ABC", [](plat::CArchive&) {});
  seed("records", "JDatabase", [](plat::CArchive& ar) {
    uint8_t op;
    op = 0, ar << op << int32_t{-1};
    op = 2, ar << op << std::string("名称");
    op = 3, ar << op;
    ar.WriteWideStringRecord(std::u16string(260, u'w'));
    std::vector<std::string> texts{"x", "y"};
    op = 7, ar << op;
    CStringOpr::ESerialize(ar, texts);
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  plat::CArchive* ar = nullptr;
  CStringOpr::LoadArString(text, ar);
  if (ar) {
    quorfuzz::ReadArchiveOps(*ar);
    CStringOpr::LoadArStringEnd(ar);
  }
  return 0;
}
