// Entity command texts over 10^5 lines: move, copy and rotate by id lists (a run "0-N"
// as answers write it, and the same ids listed one by one), block references bound to
// their definitions, and GETENT over the whole list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"

namespace {

constexpr int kCount = 100000;

// Line i stands at x = i, one unit tall. The id lists below count on ids following the order of
// adding, from 0 to n - 1.
std::unique_ptr<JDatabase> Lines(int n) {
  auto db = std::make_unique<JDatabase>();
  for (int i = 0; i < n; ++i) db->AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  return db;
}

// The last id is n - 1, so 100000 lines give "0-99999". n must be at least 1, since 0 would give
// "0--1".
std::string RunList(int n) { return "0-" + std::to_string(n - 1); }

// A colon goes before every id but the first: n = 3 gives "0:1:2".
std::string SingleList(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ":" : "") + std::to_string(i);
  return s;
}

// Only the separator after the verb is added here, so tail has to begin with its own "=|=". For n
// = 3 by run, a move reads "MOVEENT=|=0-2=|=0,0,0=|=1,2,3".
void Command(benchmark::State& state, const std::string& verb, const std::string& tail, bool runs) {
  const int n = static_cast<int>(state.range(0));
  const std::string ids = runs ? RunList(n) : SingleList(n);
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from n untouched lines; with a shared database, copies would pile up
    // and later iterations would measure a larger list.
    auto db = Lines(n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(CRunJImage::OutPutToImage(*db, verb + "=|=" + ids + tail));
    state.PauseTiming();
    // Freed here while the clock is stopped. Left to the end of the scope, the teardown would run
    // after ResumeTiming and be counted.
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_MoveByRun(benchmark::State& s) { Command(s, "MOVEENT", "=|=0,0,0=|=1,2,3", true); }
void BM_MoveByIds(benchmark::State& s) { Command(s, "MOVEENT", "=|=0,0,0=|=1,2,3", false); }
void BM_CopyByRun(benchmark::State& s) { Command(s, "COPYENT", "=|=0,0,0=|=1,2,3", true); }
void BM_RotateByRun(benchmark::State& s) {
  Command(s, "ROTATEENT", "=|=5,5,0=|=0.5=|=0,0,1", true);
}
// Differs from BM_RotateByRun in two ways: the rotation is given by two triples instead of a
// number and a triple, and the ids are listed singly.
void BM_RotateByDirections(benchmark::State& s) {
  Command(s, "ROTATEENT", "=|=5,5,0=|=1,0,0=|=0,1,0", false);
}

void BM_GetEnt(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto db = Lines(n);
  const std::string text = "GETENT=|=" + RunList(n) + "=|=COLOR";
  for (auto _ : state) benchmark::DoNotOptimize(CRunJImage::OutPutFromImage(text, *db));
  state.SetItemsProcessed(state.iterations() * n);
}

// References appended after many entities find their definition directly by its id.
void BM_BindBlockReferences(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JBlock proto;
  // Id 0 is the definition's, as the first entity added to each fresh database below. Adding
  // anything before it would break the binding.
  proto.m_nRefId = 0;
  const std::string text = proto.GetDataToString();
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<JDatabase>();
    auto* def = new JBlockTable();
    def->m_sBlockName = "B";
    db->AddImgToDb(def);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) CRunJImage::OutPutToImage(*db, text);
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_MoveByRun)->Arg(kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveByIds)->Arg(kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyByRun)->Arg(kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateByRun)->Arg(kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateByDirections)->Arg(kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEnt)->Arg(kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindBlockReferences)->Arg(10000)->Unit(benchmark::kMillisecond);
