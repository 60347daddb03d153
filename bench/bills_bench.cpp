// Saving and loading bills of 10^3 to 3*10^4 items (and record lists of as many
// records) through settings files and XML documents. Every item is three keys of one
// section, so the time per item must stay flat as the bill grows. Settings files are
// loaded both long after they were written and at once after writing, when the file
// cache has to confirm the file by its content.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "QuorStd/BillRecord.h"
#include "QuorStd/BillRecordArray.h"
#include "QuorStd/CXMLFile.h"
#include "platform/Folders.h"

namespace {

// Measures how the cost of storing bills grows with their size. The makers build bills and lists
// of predictable content, and each benchmark either saves them repeatedly or saves once and loads
// repeatedly. Loads go into a new object on each pass and check the element count, so a short read
// is reported as an error instead of a time. Each case passes its size to the library, which fits
// the times to a straight line.
BillRecord MakeBill(int items) {
  BillRecord r;
  r.m_sName = "bench";
  for (int i = 0; i < items; ++i)
    r.push_back(BillItem("item" + std::to_string(i), i, "info " + std::to_string(i)));
  return r;
}

BillRecordArray MakeList(int records) {
  BillRecordArray list;
  for (int i = 0; i < records; ++i) list.push_back(MakeBill(2));
  return list;
}

// Moves the access and modification times back 60 seconds and leaves the content alone, so the
// file looks as if it was written a minute ago.
void AgeFile(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  timespec old[2] = {st.st_atim, st.st_mtim};
  old[0].tv_sec -= 60;
  old[1].tv_sec -= 60;
  utimensat(AT_FDCWD, path.c_str(), old, 0);
}

void BM_IniSave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BillRecord bill = MakeBill(n);
  std::string path = plat::UniqueTempPath("bills-bench", "ini");
  for (auto _ : state) {
    // Without the removal, later passes would save over the file of the pass before. Its cost is
    // part of the measured time.
    std::remove(path.c_str());
    benchmark::DoNotOptimize(bill.SaveDataToINI("Bill", "P", path));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
  std::remove(path.c_str());
}

// Shared body of the two loading cases, which differ only in whether the file is aged before the
// loop.
void IniLoad(benchmark::State& state, bool fresh) {
  const int n = static_cast<int>(state.range(0));
  std::string path = plat::UniqueTempPath("bills-bench", "ini");
  MakeBill(n).SaveDataToINI("Bill", "P", path);
  if (!fresh) AgeFile(path);
  for (auto _ : state) {
    BillRecord back;
    back.LoadDataToINI("Bill", "P", path);
    if (back.GetSize() != n) state.SkipWithError("wrong item count");
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
  std::remove(path.c_str());
}

void BM_IniLoad(benchmark::State& state) { IniLoad(state, false); }
void BM_IniLoadJustWritten(benchmark::State& state) { IniLoad(state, true); }

void BM_XmlSave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BillRecord bill = MakeBill(n);
  for (auto _ : state) {
    // A new document for each pass keeps earlier bills out of the one being saved.
    CXMLFile xml;
    xml.clear();
    benchmark::DoNotOptimize(bill.SaveAllDataToXML("Bills", "P", xml));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_XmlLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CXMLFile xml;
  xml.clear();
  // Saved once before the loop, so the passes read the same in-memory document and no file is
  // involved.
  MakeBill(n).SaveAllDataToXML("Bills", "P", xml);
  for (auto _ : state) {
    BillRecord back;
    back.LoadAllDataToXML("Bills", "P", xml);
    if (back.GetSize() != n) state.SkipWithError("wrong item count");
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

// Here n counts records, not items: each record has two items, so n = 1000 loads 2000 items, while
// the reported rate is records per second.
void BM_XmlListLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CXMLFile xml;
  xml.clear();
  MakeList(n).SaveAllDataToXML("Pages", "P", xml);
  for (auto _ : state) {
    BillRecordArray back;
    back.LoadAllDataToXML("Pages", "P", xml);
    if (back.GetSize() != n) state.SkipWithError("wrong record count");
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

// The range gives 1000 and 10000, and 30000 is added by hand. The text starts with a method name
// because it is pasted after an arrow in each registration.
#define BILL_SIZES RangeMultiplier(10)->Range(1000, 10000)->Arg(30000)->Complexity(benchmark::oN)
BENCHMARK(BM_IniSave)->BILL_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniLoad)->BILL_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniLoadJustWritten)->BILL_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlSave)->BILL_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLoad)->BILL_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlListLoad)->BILL_SIZES->Unit(benchmark::kMillisecond);

}  // namespace
