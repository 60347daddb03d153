// glTF import: the first byte chooses the binary (GLB) or text (.gltf) reader; a file
// that loads is exported again.
#include <cstdint>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JSolid.h"
#include "platform/Folders.h"

namespace {

// Writes one database in both formats and stores each file behind the selector byte the run
// expects, so a seed reaches the reader of its own format. The seeds go from a single quad to
// mixed entities and then the same entities far from the origin. A run loads into an empty
// database and exports only if the load returned ids.
void SeedGltf(JDatabase& db, const std::string& name, const std::string& options) {
  for (const char* ext : {"glb", "gltf"}) {
    CIntArray ids;
    const std::string path = quorfuzz::ScratchDir() + "/seed." + ext;
    std::string bytes;
    // ext[3] is the closing NUL of "glb" but the 'f' of "gltf", which gives selector 0 or 1.
    if (J3DFile::SaveGltfFile(path, ids, db, options) && plat::ReadWholeFile(path, bytes))
      quorfuzz::Seed(name + "." + ext, std::string(1, ext[3] == 'f' ? '\1' : '\0') + bytes);
  }
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  JDatabase db;
  JFace3dArray faces;
  JVertexArray quad;
  quad.Add(JVertex(JPoint3d(0, 0, 0), JPoint3d(0, 0, 1), JPoint3d(0, 0, 0)));
  quad.Add(JVertex(JPoint3d(1, 0, 0), JPoint3d(0, 0, 1), JPoint3d(1, 0, 0)));
  quad.Add(JVertex(JPoint3d(1, 1, 0), JPoint3d(0, 0, 1), JPoint3d(1, 1, 0)));
  quad.Add(JVertex(JPoint3d(0, 1, 0), JPoint3d(0, 0, 1), JPoint3d(0, 1, 0)));
  JFace3d face(quad);
  faces.Add(face);
  db.AddImgToDb(new JSolid(faces));
  SeedGltf(db, "quad", "");
  // Solids, texts and polylines together, Z kept up, and again at survey coordinates.
  JDatabase all;
  quorfuzz::FillEntities(all.m_ImageArray, false);
  all.AddImgToDb(new JSolid(faces));
  SeedGltf(all, "kinds", "top");
  const JMatrix far = JMatrix().Translation(500000.125, 4000000.5, 105.25);
  // transformBy moves the entities in place, so the seed near the origin has to be written before
  // this loop. Empty slots are skipped.
  for (int i = 0; i < all.m_ImageArray.GetSize(); ++i)
    if (JImage* e = all.m_ImageArray[i]) e->transformBy(far);
  SeedGltf(all, "survey", "z2y");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Only the lowest bit counts: 0 and 2 choose the binary reader, 1 and 3 the text one.
  const bool text = data[0] & 1;
  const std::string path = quorfuzz::InputFile(data + 1, size - 1, text ? "input.gltf" : "input.glb");
  JDatabase db;
  const CIntArray ids = J3DFile::LoadGltfFile(path, db, "");
  if (ids.empty()) return 0;
  CIntArray all;
  J3DFile::SaveGltfFile(quorfuzz::ScratchDir() + "/out.glb", all, db, "");
  return 0;
}
