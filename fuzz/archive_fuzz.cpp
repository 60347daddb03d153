// Archive files: the 40-byte header and tag, then records read in an order the data
// chooses (numbers, both text forms, counts, tagged objects, byte, text and bitmap lists).
#include <cstdint>

#include "ArchiveOps.h"
#include "FuzzSupport.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "platform/Folders.h"

namespace {

// One archive file made by SaveArFile, with the records the writer gives it.
template <class Write>
void SeedFile(const std::string& name, const std::string& tag, Write write) {
  std::string path = quorfuzz::ScratchDir() + "/seed.dat";
  plat::CArchive* ar = nullptr;
  if (!CStringOpr::SaveArFile(path, tag, ar)) return;
  write(*ar);
  CStringOpr::CloseArFile(ar);
  std::string bytes;
  if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed(name, bytes);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  SeedFile("empty", "ABC", [](plat::CArchive&) {});
  SeedFile("numbers-texts", "JLayer", [](plat::CArchive& ar) {
    uint8_t op;
    op = 0, ar << op << int32_t{7};
    op = 1, ar << op << 2.5;
    op = 2, ar << op << std::string("图层");
    op = 3, ar << op;
    ar.WriteWideStringRecord(u"宽字符");
    op = 4, ar << op;
    ar.WriteCount(70000);
  });
  SeedFile("lists", "Lists", [](plat::CArchive& ar) {
    uint8_t op = 6;
    std::vector<uint8_t> bytes{1, 2, 3};
    ar << op;
    CStringOpr::ESerialize(ar, bytes);
    std::vector<std::string> texts{"a", "中文", std::string(300, 'x')};
    op = 7, ar << op;
    CStringOpr::ESerialize(ar, texts);
    op = 9, ar << op;
    plat::SerializeStringArray(ar, texts);
    plat::BITMAP bm;
    bm.bmHeight = 2;
    bm.bmWidthBytes = 4;
    op = 8, ar << op;
    CStringOpr::ESerialize(ar, bm);
  });
  SeedFile("objects", "Objects", [](plat::CArchive& ar) {
    JLine line(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "L");
    JText text(JPoint3d(1, 2, 0), "K", 1, 1, "", 2.5, 0.8);
    uint8_t op = 5;
    ar << op;
    ar.WriteObject(&line);
    ar << op;
    ar.WriteObject(&text);
    ar << op;
    ar.WriteObject(&line);  // a back reference
    ar << op;
    ar.WriteObject(nullptr);
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string path = quorfuzz::InputFile(data, size, "input.dat");
  plat::CArchive* ar = nullptr;
  CStringOpr::LoadArFile(path, ar);
  if (ar) {
    quorfuzz::ReadArchiveOps(*ar);
    CStringOpr::CloseArFile(ar);
  }
  return 0;
}
