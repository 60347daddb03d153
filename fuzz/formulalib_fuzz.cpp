// Formula library files: any bytes as a library; every definition read is checked the
// way the library dialog checks it, and the library is written and read back.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorView/CExpression.h"
#include "QuorView/CFormulaLibFile.h"
#include "platform/Folders.h"

// A library travels as one flat vector in which names sit at even indexes and their definitions at
// the odd index after them. The seeds save three such pairs; a run reads a library, checks its
// definitions, then saves and rereads it, trapping if the number of strings changed.
QUOR_FUZZ_SEEDS() {
  const std::string path = quorfuzz::ScratchDir() + "/seed.txt";
  const std::vector<std::string> pairs = {
      "circle", CFormulaLibFile::MakeString("10*cos(t)", "10*sin(t)", "", 0, 6.283185307179586, 0.01),
      "helix", CFormulaLibFile::MakeString("5*cos(t)", "5*sin(t)", "0.5*t", 0, 31.4, 0.001),
      "螺旋", "x=a*t;y=t^2;z=fmod(t,3);t:0~10;tol:0.1;a=2;"};
  std::string bytes;
  if (CFormulaLibFile::SaveFormulaToFile(path, pairs) && plat::ReadWholeFile(path, bytes))
    quorfuzz::Seed("library.txt", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "Formula.txt");
  std::vector<std::string> pairs;
  if (!CFormulaLibFile::ReadFormulaFromFile(path, pairs)) return 0;
  // Starting at 1 in steps of 2 visits definitions only, at most 32 of them (indexes 1 to 63), and
  // passes over a last name without a definition.
  for (std::size_t i = 1; i < pairs.size() && i < 64; i += 2) {
    CExpression eq[3];
    double range[2] = {0, 0};
    double tol = 0;
    CFormulaLibFile::DoChecking(pairs[i], nullptr, eq, range, &tol);
  }
  const std::string again = quorfuzz::ScratchDir() + "/again.txt";
  std::vector<std::string> back;
  // A refused save or reread is accepted; only the count is compared, not the text.
  if (CFormulaLibFile::SaveFormulaToFile(again, pairs) && CFormulaLibFile::ReadFormulaFromFile(again, back) &&
      back.size() != pairs.size())
    __builtin_trap();
  return 0;
}
