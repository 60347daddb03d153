// Point lists: the first byte chooses the point-list record, the point-table file,
// the point-list text form, or the face and direction lists of the mesh records. A
// point list that loads is then searched through its index.
#include <cstdint>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JVectorArray.h"

namespace {

// Fixed, scattered coordinates: i = 4 gives (6, 3, 0), as 28 % 5 is 3 and 4 % 3 - 1 is 0.
JPoint3dArray SamplePoints(int n) {
  JPoint3dArray pts;
  for (int i = 0; i < n; ++i) pts.Add(JPoint3d(i * 1.5, (i * 7) % 5, i % 3 - 1));
  return pts;
}

// Empty lists are skipped, and so are those above 20000 points, to bound the time one input takes.
// The results are dropped; only the searches themselves are exercised.
void Search(JPoint3dArray& pts) {
  if (pts.GetSize() == 0 || pts.GetSize() > 20000) return;
  pts.FindNearest(JPoint3d(1, 1, 0));
  pts.FindPoint8(JPoint3d(2, 0, 0), 1.5);
  pts.FindNearPoint8(JPoint3d(0, 0, 0), 3.0, 10);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  JPoint3dArray pts = SamplePoints(12);
  // The leading character is the selector that the test reads from data[0]. Adding a char to a
  // std::string keeps even a zero byte, and each seed's number must match its branch below.
  quorfuzz::Seed("points", '\0' + quorfuzz::Stored([&](plat::CArchive& ar) { pts.ESerialize(ar); }));
  JPoint3dTable table;
  table.Add(pts);
  table.Add(SamplePoints(3));
  std::string file;
  if (table.ToFileBytes(file)) quorfuzz::Seed("point-table", '\1' + file);
  quorfuzz::Seed("point-text", '\2' + pts.GetDataToString(":"));
  JFace3dArray faces;
  faces.Add(JFace3d(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0)));
  faces.Add(JFace3d(JPoint3d(0, 0, 1), JPoint3d(1, 0, 1), JPoint3d(1, 1, 1)));
  quorfuzz::Seed("faces", '\3' + quorfuzz::Stored([&](plat::CArchive& ar) { faces.ESerialize(ar); }));
  JVectorArray dirs;
  JVector a(1, 0, 0), b(0.5, 0.5, 1);
  dirs.Add(a);
  dirs.Add(b);
  quorfuzz::Seed("directions", '\4' + quorfuzz::Stored([&](plat::CArchive& ar) { dirs.ESerialize(ar); }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The remainder maps any first byte to one of the five forms, so 7 selects the text form, 2.
  const uint8_t kind = data[0] % 5;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // Malformed bytes may make a reader throw; a std::exception ends the run normally, while any
  // other type would escape.
  try {
    if (kind == 1) {
      JPoint3dTable table;
      // At most four lists of a table are searched, which limits the work when a file holds many.
      if (table.FromFileBytes(bytes))
        for (int i = 0; i < table.GetSize() && i < 4; ++i) Search(table[i]);
      return 0;
    }
    if (kind == 2) {
      JPoint3dArray pts;
      pts.SetDataByString(bytes, ":");
      Search(pts);
      return 0;
    }
    // Kinds 1 and 2 have returned by now; the remaining three read from an archive over the bytes
    // after the selector. The file is declared first so that it outlives the archive using it.
    plat::CMemFile file(bytes.data(), bytes.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    if (kind == 0) {
      JPoint3dArray pts;
      if (pts.ESerialize(ar)) Search(pts);
    } else if (kind == 3) {
      JFace3dArray faces;
      faces.ESerialize(ar);
    } else {
      // Only kind 4 gets here.
      JVectorArray dirs;
      dirs.ESerialize(ar);
    }
  } catch (const std::exception&) {
  }
  return 0;
}
