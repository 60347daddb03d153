// Terrain texts: the first byte chooses the terrain model's text form (points, faces and
// results as a script stores them) or the elevation point set's text form. A model that
// loads is looked up, saved and read back; a small point set is triangulated.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JElevationPoint.h"
#include "QuorView/JPoint3dArray.h"

namespace {

CTriangle SampleModel(double x0, double y0) {
  JPoint3dArray pts;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j)
      pts.Add(JPoint3d(x0 + i * 10.0, y0 + j * 8.0, 100.0 + 0.3 * i - 0.2 * j + (i * j % 3)));
  CTriangle t(pts);
  t.Calculate();
  return t;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  for (int flag = 0; flag < 2; ++flag) {
    quorfuzz::Seed("model" + std::to_string(flag) + ".txt",
                   std::string(1, static_cast<char>(flag)) + SampleModel(0, 0).Save(flag));
    quorfuzz::Seed("survey" + std::to_string(flag) + ".txt",
                   std::string(1, static_cast<char>(flag)) + SampleModel(500000.25, 4000000.5).Save(flag));
  }
  JElevationPoint e;
  JPoint3dArray pts;
  for (int i = 0; i < 12; ++i) pts.Add(JPoint3d(500000.0 + i * 3.5, 4000000.0 + (i * 7) % 11, 80.0 + i * 0.25));
  e.AddElevation(pts);
  quorfuzz::Seed("elevation.txt", std::string(1, '\x02') + e.Save());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int choice = data[0] % 3;
  if (choice < 2) {
    JPoint3dArray none;
    CTriangle t(none);
    if (t.Load(text, choice)) {
      double z = 0;
      if (t.m_aPoint.GetSize() > 0) t.CalculateZ(z, t.m_aPoint[0]);
      CTriangle again(none);
      again.Load(t.Save(choice), choice);
    }
    // The triangulation is quadratic at worst; keep an input to a bounded size.
    if (t.m_aPoint.GetSize() <= 2000) t.Calculate();
  } else {
    JElevationPoint e;
    e.Load(text);
    if (e.IsValid()) {
      double z = 0;
      JPoint3dArray out;
      e.GetElevation(out);
      if (out.GetSize() > 0) e.FindNearElevation(z, out[0], 50.0);
    }
  }
  return 0;
}
