// Grid text files: any bytes as a grid's text file under each separator; a file that
// loads is written and read back to the same shape.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorGrid/grid/CGridModel.h"

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("tabs.txt", "名称\t东坐标\t北坐标\nA\t500000.125\t4000000.5\nB\t\"two\nlines\"\t\"say \"\"hi\"\"\"\n");
  quorfuzz::Seed("commas.txt", "a,b,c\r\n1,2,3\r\n4,,6\r\n");
  quorfuzz::Seed("utf16.txt", std::string("\xff\xfe" "a\0\t\0b\0\n\0", 10));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const seps[] = {"\t", ",", ";", " "};
  const std::string sep = seps[data[0] % 4];
  const std::string path = quorfuzz::InputFile(data + 1, size - 1, "input.txt");
  CGridModel grid;
  if (!grid.Load(path, sep)) return 0;
  const std::string again = quorfuzz::ScratchDir() + "/again.txt";
  CGridModel back;
  if (grid.Save(again, sep) && back.Load(again, sep) &&
      (back.GetRowCount() != grid.GetRowCount() || back.GetColumnCount() != grid.GetColumnCount()))
    __builtin_trap();
  return 0;
}
