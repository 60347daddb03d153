// Table files and the table record: the first byte chooses the reader (the table file,
// the bare record in its full or compact form, the title template, part list and title
// list files, or the text forms); a table that loads is then brought to its declared
// size and paged, as its users do.
#include <cstdint>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorGrid/CJTableArray.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/TablePartParamArray.h"
#include "platform/Folders.h"

namespace {

// A sample table with a formula, merged cells and row heights is saved through each writer, and
// each result becomes a seed behind the byte of its reader. The entry point maps the first byte to
// a reader, loads the rest, and for list files goes on with the first table. All readers end in
// one table variable and one loaded flag, and the merge query and paging run only when that flag
// is set. Exceptions are accepted from the two bare record forms and trap for the others.
CTableParam Sample() {
  CTableParam t;
  // The cell pointer is used only before the next calls that may change the table, so it need not
  // stay valid across them.
  sCellText* a = t.GetItemPtr(0, 0);
  a->m_sText = "ab";
  a->m_dTextHeight = 4.5;
  a->m_nType = 6;
  a->m_aOption = {"0", "1"};
  a->m_Param.m_sFormula = "=B1";
  a->m_Param.AddID(CCellID(1, 1));
  t.GetItemPtr(1, 2)->m_sText = "中文";
  t.m_aRowHeight = {5.0, 6.0};
  t.Merge(CCellID(0, 0), CCellID(1, 1));
  t.m_sName = "name";
  t.m_aData = {1, 2, 3};
  return t;
}

// The values are written into seeds and decoded from inputs, so reordering them changes what
// existing inputs mean. kKinds has to stay last, because it serves as the modulus: byte 9 gives 9
// % 7 = 2, kRecordCompact.
enum Kind { kTableFile, kRecordFull, kRecordCompact, kTitleFile, kPartFile, kListFile, kText, kKinds };

// Passes the save function a path in the scratch folder and reads the file back. A failed save or
// read gives an empty string, which SeedAs skips.
std::string FileBytes(const std::string& name, const auto& save) {
  const std::string path = quorfuzz::ScratchDir() + "/" + name;
  std::string bytes;
  if (save(path) && plat::ReadWholeFile(path, bytes)) return bytes;
  return std::string();
}

void SeedAs(Kind kind, const std::string& name, const std::string& bytes) {
  if (!bytes.empty()) quorfuzz::Seed(name, std::string(1, static_cast<char>(kind)) + bytes);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  CTableParam t = Sample();
  SeedAs(kTableFile, "table-file", FileBytes("seed.tab", [&](const std::string& p) { return t.SaveFile(p); }));
  // The mode must match the one the entry point passes when loading: 0 for the full record, 1 for
  // the compact one.
  for (int mode : {0, 1})
    SeedAs(mode ? kRecordCompact : kRecordFull, mode ? "record-compact" : "record-full",
           quorfuzz::Stored([&](plat::CArchive& ar) { t.ESerialize(ar, mode); }));
  CTableTitleParam title;
  // Assigns only the table part of the title; its own fields are filled next.
  static_cast<CTableParam&>(title) = t;
  title.m_sTitleName = "title";
  title.m_aTitleStr1 = {"x"};
  SeedAs(kTitleFile, "title-file", FileBytes("seed.qsf", [&](const std::string& p) { return title.SaveFile(p); }));
  TablePartParamArray parts;
  parts.SpliteTable2Array(t, 2, 1);
  SeedAs(kPartFile, "part-list", FileBytes("seed.qpl", [&](const std::string& p) { return parts.SaveFile(p); }));
  CJTableArray list;
  list.Add(title);
  SeedAs(kListFile, "title-list", FileBytes("seed.qtl", [&](const std::string& p) { return list.SaveFile(p); }));
  std::string text;
  t.SaveString(text, "\n", ",");
  // The added line has a quoted cell containing the separator and a doubled quote, which the
  // sample table's own text lacks.
  SeedAs(kText, "text", text + "\n\"a,\"\"b\",c");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto kind = static_cast<Kind>(data[0] % kKinds);
  const uint8_t* body = data + 1;
  const std::size_t n = size - 1;
  CTableParam t;
  // Stays 0 unless a reader reports success, also when the bare record throws before the
  // assignment, so a half-read table is not paged.
  int loaded = 0;
  try {
    switch (kind) {
      case kTableFile:
        loaded = t.LoadFile(quorfuzz::InputFile(body, n, "input.tab"));
        break;
      case kRecordFull:
      case kRecordCompact: {
        plat::CMemFile file(body, n);
        plat::CArchive ar(&file, plat::CArchive::load);
        loaded = t.ESerialize(ar, kind == kRecordCompact ? 1 : 0);
        break;
      }
      case kTitleFile: {
        CTableTitleParam title;
        loaded = title.ReadFile(quorfuzz::InputFile(body, n, "input.qsf"));
        // Copies only the table part of the title, which is what the common steps below work on.
        if (loaded) t = title;
        break;
      }
      case kPartFile: {
        TablePartParamArray parts;
        loaded = parts.ReadFile(quorfuzz::InputFile(body, n, "input.qpl"));
        // An empty list leaves t as a default table but loaded still set, so the steps below also
        // run on an empty table.
        if (loaded && parts.GetSize() > 0) t = parts[0];
        break;
      }
      case kListFile: {
        CJTableArray list;
        loaded = list.ReadFile(quorfuzz::InputFile(body, n, "input.qtl"));
        if (loaded && list.GetSize() > 0) t = list[0];
        break;
      }
      case kText:
      // The modulo never yields kKinds; the label only completes the switch over the enum.
      case kKinds:
        loaded = t.LoadStringW(std::string(reinterpret_cast<const char*>(body), n), "\n", ",");
        break;
    }
  } catch (const std::exception&) {
    // The bare record throws on damage; the file readers must not.
    if (kind != kRecordFull && kind != kRecordCompact) __builtin_trap();
  }
  if (loaded) {
    // Comes first so that the merge query and the paging both see the revised table.
    t.ReviseParam();
    CCellID tl, br;
    t.IsMerge(CCellID(0, 0), &tl, &br);
    TablePartParamArray pages;
    pages.SpliteTable2Array(t, 3, 1);
  }
  return 0;
}
