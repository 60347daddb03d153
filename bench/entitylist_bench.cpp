// Writing and reading an entity list of 10^5 mixed entities through its archive form.
#include <benchmark/benchmark.h>

#include <cmath>

#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "platform/Archive.h"

namespace {

// A multiple of 5, so Fill makes 20000 of each kind.
constexpr int kEntities = 100000;

// Places entities on a grid 1000 wide; the integer division gives whole rows. Entity 2345 is at x
// = 345, y = 2, and 2345 % 5 = 0 makes it a line.
void Fill(JImageArray& list) {
  for (int i = 0; i < kEntities; ++i) {
    double x = i % 1000, y = i / 1000;
    JImage* e = nullptr;
    switch (i % 5) {
      case 0: e = new JLine(JPoint3d(x, y, 0), JPoint3d(x + 1, y + 0.5, 2), "L"); break;
      case 1: e = new JCircle(JPoint3d(x, y, 1), 0.4, "C"); break;
      case 2: e = new JArc(JPoint3d(x, y, 0), 0.7, 0.1, 2.5, 0, "A"); break;
      // The braces keep pts local to this case; without them the jump to default would cross its
      // initialization and not compile.
      case 3: {
        JPoint3dArray pts;
        for (int k = 0; k < 8; ++k) pts.Add(JPoint3d(x + k * 0.1, y + std::sin(k), 0));
        e = new JPolyLine(pts, 0, 0.0, "P", 1.0);
        break;
      }
      default: e = new JText(JPoint3d(x, y, 0), "K" + std::to_string(i), 1, 1, "", 2.5, 0.8); break;
    }
    list.AddImgToDb(e, nullptr, nullptr);
  }
}

std::string Store(JImageArray& list) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  list.ESerialize(ar, nullptr);
  // Closed before the bytes are taken, so that the archive has nothing left to write when the
  // string is made.
  ar.Close();
  return file.ToString();
}

void BM_WriteEntityList(benchmark::State& state) {
  JImageArray list;
  Fill(list);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = Store(list).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_WriteEntityList)->Unit(benchmark::kMillisecond);

void BM_ReadEntityList(benchmark::State& state) {
  JImageArray source;
  Fill(source);
  const std::string bytes = Store(source);
  for (auto _ : state) {
    // A new list each time keeps the count comparable with kEntities. Its destruction falls inside
    // the timed loop, so the figure covers reading and freeing.
    JImageArray list;
    plat::CMemFile file(bytes.data(), bytes.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    // Both the result and the count are checked, so a list cut short is not reported as a fast
    // read.
    if (list.ESerialize(ar, nullptr) != 1 || list.GetSize() != kEntities)
      state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_ReadEntityList)->Unit(benchmark::kMillisecond);

}  // namespace
