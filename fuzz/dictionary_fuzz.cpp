// Dictionary files (common words, pairs, replacements) shared between machines: any
// bytes as a dictionary; one that reads is written in its own kind and must read back
// to the same entries.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorFrame/CTurnTextArray.h"

namespace {

CTurnText Entry(const std::string& a, const std::string& b, const std::string& c,
                const std::string& d, const std::string& e, const std::string& f) {
  CTurnText t;
  t.m_sText = a;
  t.m_sCadText = b;
  t.m_sFontName = c;
  t.m_sShxFile = d;
  t.m_sBigFont = e;
  t.m_sHint = f;
  return t;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  CTurnTextArray list;
  list.push_back(Entry("钢筋", "rebar", "宋体", "txt.shx", "hztxt.shx", "提示"));
  list.push_back(Entry("", "", "", "", "", "h"));
  list.push_back(Entry("%%130", "Φ", "", "", "", ""));
  for (int kind = 0; kind < 3; ++kind)
    quorfuzz::Seed("kind" + std::to_string(kind) + ".dat", list.SaveBytes(kind));
  quorfuzz::Seed("empty.dat", CTurnTextArray().SaveBytes(0));
  quorfuzz::Seed("nokind.dat", list.SaveBytes(-1));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.dat");
  CTurnTextArray list;
  int kind = -1;
  std::string error;
  if (list.ReadFile(path, kind, &error) != 1) return 0;
  const std::string again = quorfuzz::ScratchDir() + "/again.dat";
  if (list.SaveFile(again, kind) == 1) {
    CTurnTextArray back;
    int backKind = -1;
    if (back.ReadFile(again, backKind) != 1 || backKind != kind || back != list) __builtin_trap();
  }
  return 0;
}
