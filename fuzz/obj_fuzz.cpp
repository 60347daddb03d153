// OBJ models and MTL libraries: the input is an OBJ text and, after the first zero
// byte, the text of the library it may name as "m.mtl".
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JMatrix.h"

// An input is split at its first zero byte into a model and a material library, which are stored
// side by side as m.obj and m.mtl. The model is loaded into a fresh drawing, then the library is
// parsed once more by itself, so its reader runs even if the model never names it. Loader results
// are ignored.
QUOR_FUZZ_SEEDS() {
  const std::string obj =
      "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
      "g floor\nusemtl A\nf 1/1/1 2/2/1 3/2/1 4/1/1\no wall\nusemtl B\nf -4 -3 -2\nl 1 2 3\n";
  const std::string mtl =
      "newmtl A\nKa 0.1 0.2 0.3\nKd 1 0 0\nNs 10\nd 0.5\nillum 2\nmap_Kd -s 1 1 t.png\n"
      "newmtl B\nTr 0.25\nmap_bump ../x.png\n";
  // The zero byte is added as a counted string, since a "\0" literal would append nothing.
  quorfuzz::Seed("rooms.bin", obj + std::string(1, '\0') + mtl);
  quorfuzz::Seed("quad.bin", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find('\0');
  // Without a zero byte cut is npos, so the whole input is the model and the library is empty.
  const std::string obj = all.substr(0, cut);
  const std::string mtl = cut == std::string::npos ? std::string() : all.substr(cut + 1);
  const std::string mtlPath =
      quorfuzz::InputFile(reinterpret_cast<const uint8_t*>(mtl.data()), mtl.size(), "m.mtl");
  const std::string objPath =
      quorfuzz::InputFile(reinterpret_cast<const uint8_t*>(obj.data()), obj.size(), "m.obj");
  JDatabase db;
  J3DFile::ObjLoadFile(objPath, db, JMatrix());
  JMaterialArray materials;
  J3DFile::MtlLoadFile(mtlPath, materials);
  return 0;
}
