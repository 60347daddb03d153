// The CAD host's drawing database: saving and opening a DXF of up to 10^6 mixed
// entities beside the suite's own DXF export and import of the same mix in the same
// run (the ratio is what to watch), the peer reader ezdxf opening and saving the host's
// own file of 10^4 and 10^5 (the host is to stay at least 5 times faster), and 10^5
// entity creations inside one transaction followed by its rollback.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbTransactionManager.h"
#include "platform/Folders.h"

namespace {
// Both fill functions add these offsets to x and y, so the files carry six- and seven-digit
// coordinates instead of small ones near the origin.
const double kE = 512000.0, kN = 4012000.0;  // survey coordinates

// The same five kinds in turn as the suite's DXF benchmark: lines, circles, arcs,
// polylines and texts.
void FillHost(AcDbDatabase& db, int n) {
  // The model space record stays open for write through the whole loop and is closed once at the
  // end, while each entity is closed as soon as it has been appended.
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    // Both i % 1000 and i / 1000 are integer operations, which gives rows of 1000 entities one
    // unit apart: i = 2503 lands at kE + 503, kN + 2 and, since 2503 % 5 is 3, becomes a polyline.
    const double x = kE + i % 1000, y = kN + i / 1000;
    AcDbEntity* e = nullptr;
    switch (i % 5) {
      case 0: e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 0.5, 2)); break;
      case 1: e = new AcDbCircle(AcGePoint3d(x, y, 1), AcGeVector3d::kZAxis, 0.4); break;
      case 2: e = new AcDbArc(AcGePoint3d(x, y, 0), 0.7, 0.1, 2.5); break;
      case 3: {
        auto* p = new AcDbPolyline(4);
        // The index k equals the number of vertices added so far, so each vertex goes at the end.
        for (int k = 0; k < 4; ++k) p->addVertexAt(k, AcGePoint2d(x + k * 0.1, y + k * 0.2));
        e = p;
        break;
      }
      default: e = new AcDbText(AcGePoint3d(x, y, 0), "t", AcDbObjectId::kNull, 3); break;
    }
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
}

// Must stay in step with FillHost: the same order of kinds, the same positions and the same sizes
// for a given i. If one of them changes alone, the ratio between host and suite no longer compares
// equal work.
void FillSuite(JDatabase& db, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = kE + i % 1000, y = kN + i / 1000;
    JImage* e = nullptr;
    switch (i % 5) {
      case 0: e = new JLine(JPoint3d(x, y, 0), JPoint3d(x + 1, y + 0.5, 2), "L"); break;
      case 1: e = new JCircle(JPoint3d(x, y, 1), 0.4, "C"); break;
      case 2: e = new JArc(JPoint3d(x, y, 0), 0.7, 0.1, 2.5, 0, "A"); break;
      case 3: {
        JPoint3dArray pts;
        for (int k = 0; k < 4; ++k) pts.Add(JPoint3d(x + k * 0.1, y + k * 0.2, 0));
        e = new JPolyLine(pts, 0, 0.0, "P", 1.0);
        break;
      }
      default: e = new JText(JPoint3d(x, y, 0), "t", 0, 3, "", 1.0, 1.0); break;
    }
    db.AddImgToDb(e);
  }
}

std::string PathFor(const char* who, int n) {
  // The name depends only on who and n, so sizes never overwrite each other, while the save, open
  // and ezdxf benchmarks that pass "host" with the same n share one file.
  return plat::ProcessTempDir() + "/cadhost_bench_" + who + "_" + std::to_string(n) + ".dxf";
}

void BM_HostDxfSave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcDbDatabase db;
  // Filling happens before the loop, so only the saves are timed; each iteration writes the same
  // path again.
  FillHost(db, n);
  const std::string path = PathFor("host", n);
  for (auto _ : state)
    if (db.saveAs(path.c_str()) != Acad::eOk) state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_HostDxfOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = PathFor("host", n);
  {
    // The benchmark writes its own input and so does not need the save benchmark to run first. The
    // inner scope destroys the filled drawing before the timed loop begins.
    AcDbDatabase db;
    FillHost(db, n);
    db.saveAs(path.c_str());
  }
  for (auto _ : state) {
    // A new database for each iteration keeps one read from adding to another; its construction
    // and destruction are part of the measured time.
    AcDbDatabase db(false);
    if (db.readDxfFile(path.c_str()) != Acad::eOk) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_SuiteDxfExport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JDatabase db;
  FillSuite(db, n);
  const std::string path = PathFor("suite", n);
  for (auto _ : state)
    if (!JDatabaseDxf::SaveDxf(db, path, CIntArray())) state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_SuiteDxfImport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = PathFor("suite", n);
  {
    JDatabase db;
    FillSuite(db, n);
    JDatabaseDxf::SaveDxf(db, path, CIntArray());
  }
  for (auto _ : state) {
    // Built and destroyed inside the timed loop, as in BM_HostDxfOpen, so the two figures cover
    // the same steps.
    JDatabase db;
    if (!JDatabaseDxf::ReadDxf(db, path)) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// ezdxf reads the host's file and saves it again; it times itself, so the Python start
// is not counted. Needs /usr/bin/python3 with ezdxf.
bool EzdxfTimes(const std::string& path, int n, double& open, double& save) {
  // The import finishes before the first timer starts, so loading ezdxf is left out too. The
  // script prints one line: seconds to read, seconds to save, and the model space entity count.
  const std::string script =
      "import sys, time, ezdxf\n"
      "t = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); r = time.perf_counter() - t\n"
      "t = time.perf_counter(); doc.saveas(sys.argv[2]); s = time.perf_counter() - t\n"
      "print(r, s, len(doc.modelspace()))\n";
  const std::string scriptPath = plat::ProcessTempDir() + "/cadhost_bench_ezdxf.py";
  if (FILE* f = std::fopen(scriptPath.c_str(), "w")) {
    std::fputs(script.c_str(), f);
    std::fclose(f);
  } else {
    return false;
  }
  const std::string cmd =
      "/usr/bin/python3 '" + scriptPath + "' '" + path + "' '" + PathFor("ezdxf", n) + "' 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return false;
  // Starts at -1 so that a count that was never read cannot equal n.
  int count = -1;
  const bool read = std::fscanf(p, "%lf %lf %d", &open, &save, &count) == 3;
  // pclose comes first in the condition so that the pipe is closed and the child waited for even
  // when the read failed. The count check rejects a partial load: with n = 10000, a printed count
  // of 9999 returns false.
  return ::pclose(p) == 0 && read && count == n;
}

// The database is local, so it is gone before Python starts; only the file remains.
void HostFile(int n) {
  AcDbDatabase db;
  FillHost(db, n);
  db.saveAs(PathFor("host", n).c_str());
}

void BM_EzdxfOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HostFile(n);
  for (auto _ : state) {
    double open = 0, save = 0;
    if (!EzdxfTimes(PathFor("host", n), n, open, save)) {
      state.SkipWithError("ezdxf did not run");
      break;
    }
    // One script run measures both the read and the save; this benchmark reports the read and
    // drops the other, and BM_EzdxfSave does the reverse.
    state.SetIterationTime(open);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_EzdxfSave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HostFile(n);
  for (auto _ : state) {
    double open = 0, save = 0;
    if (!EzdxfTimes(PathFor("host", n), n, open, save)) {
      state.SkipWithError("ezdxf did not run");
      break;
    }
    state.SetIterationTime(save);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Creations inside one transaction, then its rollback (timed together and apart).
void BM_TransactionCreateAndAbort(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcDbDatabase db;
  // One database serves all iterations, which relies on the abort taking the new entities back;
  // otherwise model space would grow by n on each pass.
  for (auto _ : state) {
    AcDbTransactionManager* tm = db.transactionManager();
    tm->startTransaction();
    FillHost(db, n);
    tm->abortTransaction();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_TransactionAbortOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcDbDatabase db;
  for (auto _ : state) {
    // Starting the transaction and creating the entities fall in the paused stretch, so only the
    // abort is timed. Subtracting this result from BM_TransactionCreateAndAbort gives roughly the
    // cost of creation.
    state.PauseTiming();
    AcDbTransactionManager* tm = db.transactionManager();
    tm->startTransaction();
    FillHost(db, n);
    state.ResumeTiming();
    tm->abortTransaction();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

// Runs 10000, 100000 and 1000000; the library's default multiplier of 8 would put other sizes in
// between.
BENCHMARK(BM_HostDxfSave)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiteDxfExport)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostDxfOpen)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiteDxfImport)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
// UseManualTime makes the library report what SetIterationTime was given rather than the time
// spent launching Python. Iterations(2) fixes the number of script runs per size.
BENCHMARK(BM_EzdxfOpen)->RangeMultiplier(10)->Range(10000, 100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfSave)->RangeMultiplier(10)->Range(10000, 100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionCreateAndAbort)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionAbortOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
