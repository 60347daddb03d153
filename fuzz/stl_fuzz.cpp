// STL import: the input is the file, ASCII or binary.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "QuorView/CStlFileReader.h"
#include "QuorView/JDatabase.h"

// Two seeds describe a single triangle, one in the ASCII form and one in the binary form. The
// entry point writes the input to a file and loads it into an empty database, ignoring the result.
QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("ascii.bin",
                 "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                 "vertex 0 1 0\nendloop\nendfacet\nendsolid s\n");
  std::string binary(80, ' ');
  // The triangle count, 1, low byte first. The explicit length is needed, as the string would
  // otherwise end at the first zero byte.
  binary += std::string("\x01\x00\x00\x00", 4);
  // The normal, then three corners; with the header, count and two closing bytes the file has 80 +
  // 4 + 48 + 2 = 134 bytes.
  const float v[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  binary.append(reinterpret_cast<const char*>(v), sizeof v);
  binary += std::string(2, '\0');
  quorfuzz::Seed("binary.bin", binary);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "m.stl");
  JDatabase db;
  std::string why;
  CStlFileReader::Load(path, db, &why);
  return 0;
}
