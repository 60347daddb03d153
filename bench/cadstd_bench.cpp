// The CAD plug-in library's operations at scale, each beside the host's own calls doing
// the same work in the same run: 10^5 entities made in one transaction and committed,
// unique names for 10^4 blocks of one base name, exploding 10^4 references of a nested
// block, and one drawing file used as a block 1,000 times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/AcGeScale3d.h"
#include "cadhost/CadHost.h"

namespace {

constexpr double kE = 500000, kN = 4000000;  // survey coordinates

int Count(AcDbObjectId space) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, space, AcDb::kForRead) != Acad::eOk) return -1;
  const int n = rec->numEntities();
  rec->close();
  return n;
}

AcGePoint3d Grid(int i, double step) { return AcGePoint3d(kE + step * (i % 1000), kN + step * (i / 1000), 0); }

// ---- 10^5 entities in one transaction, committed ----

constexpr int kEntities = 100000;

// Lines and circles through the operation classes (each opens, appends and closes).
void CreateWithOperations(AcDbDatabase* db) {
  for (int i = 0; i < kEntities; ++i) {
    const AcGePoint3d p = Grid(i, 3.0);
    if (i % 2)
      CAcEntAdd::AddCircle(p, 1.0, AcDbObjectId::kNull, nullptr, db);
    else
      CAcEntAdd::AddLine(p, p + AcGeVector3d(2, 1, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  }
}

// The same entities as a plug-in writes them with the host's calls alone.
void CreateWithTheHost(AcDbDatabase* db) {
  for (int i = 0; i < kEntities; ++i) {
    const AcGePoint3d p = Grid(i, 3.0);
    AcDbEntity* e = i % 2 ? static_cast<AcDbEntity*>(new AcDbCircle(p, AcGeVector3d::kZAxis, 1.0))
                          : new AcDbLine(p, p + AcGeVector3d(2, 1, 0));
    e->setDatabaseDefaults(db);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    if (ms->appendAcDbEntity(id, e) == Acad::eOk)
      e->close();
    else
      delete e;
    ms->close();
  }
}

template <void (*Create)(AcDbDatabase*)>
void BM_CommitEntities(benchmark::State& state) {
  cadhost::Host host;
  acDocManager->appContextNewDocument();
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<AcDbDatabase>(true, true);
    state.ResumeTiming();
    AcDbTransactionManager* tm = db->transactionManager();
    tm->startTransaction();
    Create(db.get());
    tm->endTransaction();
    state.PauseTiming();
    if (Count(db->modelSpaceId()) != kEntities) state.SkipWithError("entities missing after the commit");
    db.reset();
    state.ResumeTiming();
  }
  state.counters["entities"] = kEntities;
}
BENCHMARK_TEMPLATE(BM_CommitEntities, CreateWithOperations)->Name("Commit1e5/operations")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_CommitEntities, CreateWithTheHost)->Name("Commit1e5/host")->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- unique block names of one base name ----

void AddRecord(AcDbDatabase* db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name.c_str());
  if (table->add(rec) == Acad::eOk)
    rec->close();
  else
    delete rec;
  table->close();
}

// The search from 1 on every call, as the names were found before.
std::string NameFromOne(const std::string& base, AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForRead);
  std::string candidate = base;
  for (int n = 1; table->has(candidate.c_str()); ++n) candidate = base + std::to_string(n);
  table->close();
  return candidate;
}

template <std::string (*Name)(std::string, AcDbDatabase*)>
void BM_UniqueNames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<AcDbDatabase>(true, true);
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) AddRecord(db.get(), Name("Frame", db.get()));
    state.PauseTiming();
    if (Name("Frame", db.get()) != "Frame" + std::to_string(count)) state.SkipWithError("a name was not the next");
    db.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.counters["names"] = count;
}
std::string OperationName(std::string base, AcDbDatabase* db) { return CAcBlockOpr::getBlockName(base, db); }
std::string FromOne(std::string base, AcDbDatabase* db) { return NameFromOne(base, db); }
BENCHMARK_TEMPLATE(BM_UniqueNames, OperationName)->Name("UniqueNames/getBlockName")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_UniqueNames, FromOne)->Name("UniqueNames/searchFromOne")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- exploding 10^4 references of a nested block ----

constexpr int kReferences = 10000;

AcDbObjectId Append(AcDbObjectId space, AcDbEntity* e) {
  AcDbBlockTableRecord* rec = nullptr;
  acdbOpenObject(rec, space, AcDb::kForWrite);
  AcDbObjectId id;
  rec->appendAcDbEntity(id, e);
  e->close();
  rec->close();
  return id;
}

AcDbObjectId Define(AcDbDatabase* db, const char* name) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  table->add(id, rec);
  rec->close();
  table->close();
  return id;
}

AcDbObjectId Reference(AcDbObjectId space, AcDbObjectId block, AcGePoint3d at, AcGeScale3d scale) {
  auto* ref = new AcDbBlockReference(at, block);
  ref->setScaleFactors(scale);
  ref->setRotation(0.3);
  return Append(space, ref);
}

// "Outer" holds a line, an arc and a reference to "Inner" (a line and a circle); model
// space holds kReferences references to "Outer", scaled unevenly.
std::unique_ptr<AcDbDatabase> NestedDrawing(std::vector<AcDbObjectId>& refs) {
  auto db = std::make_unique<AcDbDatabase>(true, true);
  const AcDbObjectId inner = Define(db.get(), "Inner"), outer = Define(db.get(), "Outer");
  Append(inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  Append(inner, new AcDbCircle(AcGePoint3d(0.5, 0.5, 0), AcGeVector3d::kZAxis, 0.25));
  Append(outer, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 2, 0)));
  Append(outer, new AcDbArc(AcGePoint3d(1, 1, 0), 0.5, 0, 3));
  Reference(outer, inner, AcGePoint3d(1, 0, 0), AcGeScale3d(2, 2, 2));
  refs.clear();
  for (int i = 0; i < kReferences; ++i)
    refs.push_back(Reference(db->modelSpaceId(), outer, Grid(i, 10.0), AcGeScale3d(1.5, 1.5, 1.5)));
  return db;
}

void BM_ExplodeNested(benchmark::State& state) {
  const bool withOperations = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<AcDbObjectId> refs;
    auto db = NestedDrawing(refs);
    state.ResumeTiming();
    int pieces = 0;
    for (AcDbObjectId id : refs) {
      if (withOperations) {
        pieces += CAcBlockOpr::ExplodeBlkRef(id).length();
        continue;
      }
      // The host's explode, its pieces appended beside the reference.
      AcDbBlockReference* ref = nullptr;
      acdbOpenObject(ref, id, AcDb::kForRead);
      AcDbVoidPtrArray out;
      ref->explode(out);
      ref->close();
      for (int i = 0; i < out.length(); ++i) {
        Append(db->modelSpaceId(), static_cast<AcDbEntity*>(out[i]));
        ++pieces;
      }
    }
    state.PauseTiming();
    if (pieces != 3 * kReferences) state.SkipWithError("pieces missing");
    db.reset();
    state.ResumeTiming();
  }
  state.counters["references"] = kReferences;
}
BENCHMARK(BM_ExplodeNested)->ArgName("operations")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- one drawing file used as a block 1,000 times ----

constexpr int kUses = 1000;

// A drawing of 2,000 lines and circles at survey coordinates.
std::string DoorDrawing() {
  static std::string path;
  if (!path.empty()) return path;
  const auto dir = std::filesystem::temp_directory_path() / "cadstd_bench";
  std::filesystem::create_directories(dir);
  path = (dir / "Door-90.dxf").string();
  AcDbDatabase db(true, true);
  for (int i = 0; i < 2000; ++i) {
    const AcGePoint3d p = Grid(i, 0.5);
    Append(db.modelSpaceId(), i % 2 ? static_cast<AcDbEntity*>(new AcDbCircle(p, AcGeVector3d::kZAxis, 0.1))
                                    : new AcDbLine(p, p + AcGeVector3d(0.3, 0.1, 0)));
  }
  db.saveAs(path.c_str());
  return path;
}

// 0: InsertBlock by name; 1: InsertBlockByDwgFile of the model space with reload 0 and a
// reference; 2: the same with reload 1 (a new definition each use); 3: the host parsing
// the file for every use (the peer).
void BM_FileAsBlock(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  const std::string file = DoorDrawing();
  const std::string asDwg = file.substr(0, file.size() - 4) + ".dwg";  // read from the .dxf
  cadhost::Host host;
  for (auto _ : state) {
    state.PauseTiming();
    acDocManager->appContextNewDocument();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    state.ResumeTiming();
    for (int i = 0; i < kUses; ++i) {
      const AcGePoint3d at = Grid(i, 20.0);
      if (form == 0) {
        CAcBlockOpr::InsertBlock("Door", asDwg, at, 0.0, 1, 1, 1, 0);
      } else if (form == 1 || form == 2) {
        const AcDbObjectId block = CAcBlockOpr::InsertBlockByDwgFile(asDwg, "Door", db, form == 2);
        Append(db->modelSpaceId(), new AcDbBlockReference(at, block));
      } else {
        AcDbDatabase side(false, true);
        side.readDxfFile(file.c_str());
        AcDbObjectId block;
        db->insert(block, ("Door" + std::to_string(i)).c_str(), &side, true);
        Append(db->modelSpaceId(), new AcDbBlockReference(at, block));
      }
    }
    state.PauseTiming();
    if (Count(db->modelSpaceId()) != kUses) state.SkipWithError("references missing");
    acDocManager->closeDocument(acDocManager->curDocument());
    state.ResumeTiming();
  }
  state.counters["uses"] = kUses;
}
BENCHMARK(BM_FileAsBlock)->ArgName("form")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
