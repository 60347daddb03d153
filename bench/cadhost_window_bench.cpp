// The CAD host window on a drawing of 10^6 mixed entities at survey coordinates (lines,
// circles, arcs, light polylines and texts, a fifth of them tables' texts in a narrowed
// style): opening the drawing in the window until the view shows it, and ZOOM E typed
// into the window until the view shows the extents. The peer, ezdxf, reads the same file
// headless in the same run ("ezdxf_read_s"; it times itself, so Python's start is not
// counted). Run under a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"
#include "platform/Folders.h"

namespace {

constexpr int kCount = 1000000;
constexpr int kRow = 1000;  // entities per row, 1 m apart; rows 1 m apart
const double kE = 512000.0, kN = 4012000.0;

std::string FilePath() { return plat::ProcessTempDir() + "/cadhost_window_bench.dxf"; }

// Texts alternate between the drawing's standard style and a narrowed TrueType one, as
// the table plug-in draws its cells (width factor 0.7, centred).
AcDbObjectId NarrowStyle(AcDbDatabase& db) {
  AcDbTextStyleTable* table = nullptr;
  db.getTextStyleTable(table, AcDb::kForWrite);
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName("CellText");
  rec->setFont("DejaVu Sans", false, false, 0, 0);
  rec->setXScale(0.7);
  AcDbObjectId id;
  table->add(id, rec);
  rec->close();
  table->close();
  return id;
}

void WriteDrawing() {
  AcDbDatabase db;
  const AcDbObjectId narrow = NarrowStyle(db);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kCount; ++i) {
    const double x = kE + i % kRow, y = kN + i / kRow;
    AcDbEntity* e = nullptr;
    switch (i % 5) {
      case 0: e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 0.5, y + 0.25, 2)); break;
      case 1: e = new AcDbCircle(AcGePoint3d(x, y, 1), AcGeVector3d::kZAxis, 0.2); break;
      case 2: e = new AcDbArc(AcGePoint3d(x, y, 0), 0.3, 0.1, 2.5); break;
      case 3: {
        auto* p = new AcDbPolyline(4);
        for (int k = 0; k < 4; ++k) p->addVertexAt(k, AcGePoint2d(x + k * 0.1, y + k * 0.1));
        e = p;
        break;
      }
      default: {
        auto* t = new AcDbText(AcGePoint3d(x, y, 0), (i / 5) % 2 ? "t" : "K12", AcDbObjectId::kNull, 0.25);
        if ((i / 5) % 2 == 0) {
          t->setTextStyle(narrow);
          t->setWidthFactor(0.7);
          t->setHorizontalMode(AcDb::kTextCenter);
          t->setVerticalMode(AcDb::kTextVertMid);
          t->setAlignmentPoint(AcGePoint3d(x + 0.4, y + 0.2, 0));
        }
        e = t;
        break;
      }
    }
    e->setDatabaseDefaults(&db);
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
  db.saveAs(FilePath().c_str());
}

// ezdxf reads the file; its own time in seconds, or a negative number when it did not run.
double EzdxfReadSeconds(const std::string& path) {
  const std::string script =
      "import sys, time, ezdxf\n"
      "t = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); r = time.perf_counter() - t\n"
      "print(r, len(doc.modelspace()))\n";
  const std::string scriptPath = plat::ProcessTempDir() + "/cadhost_window_bench_ezdxf.py";
  FILE* f = std::fopen(scriptPath.c_str(), "w");
  if (!f) return -1;
  std::fputs(script.c_str(), f);
  std::fclose(f);
  FILE* p = ::popen(("/usr/bin/python3 '" + scriptPath + "' '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return -1;
  double seconds = -1;
  int count = -1;
  const bool read = std::fscanf(p, "%lf %d", &seconds, &count) == 2;
  return ::pclose(p) == 0 && read && count == kCount ? seconds : -1;
}

struct Session {
  std::unique_ptr<cadhost::Host> host;
  std::unique_ptr<cadhost::CadHostWindow> win;
  double ezdxf = -1;
};

Session& TheSession() {
  static Session s;
  if (s.host) return s;
  static int argc = 1;
  static char name[] = "cadhost_window_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  WriteDrawing();
  s.ezdxf = EzdxfReadSeconds(FilePath());
  s.host = std::make_unique<cadhost::Host>();
  s.win = std::make_unique<cadhost::CadHostWindow>(*s.host);
  s.win->resize(1200, 900);
  s.win->show();
  if (!QTest::qWaitForWindowExposed(s.win.get())) std::fprintf(stderr, "the window was not shown\n");
  // The window and the host go before the libraries' statics do.
  std::atexit([] {
    s.win.reset();
    s.host.reset();
  });
  return s;
}

// Until the view shows the drawing as it now stands.
void WaitUntilShown(cadhost::CadHostWindow& win) {
  win.View()->ShowNow();
  QCoreApplication::processEvents();
}

void CloseAll() {
  while (acDocManager->documentCount() > 0) {
    std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
    if (acDocManager->closeDocument(it->document()) != Acad::eOk) break;
  }
}

// What the host program does with the drawing it is given: read it, fit the view to it
// and show it.
void BM_WindowOpen(benchmark::State& state) {
  Session& s = TheSession();
  const std::string path = FilePath();
  using Clock = std::chrono::steady_clock;
  double read = 0, fit = 0, draw = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CloseAll();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    if (acDocManager->appContextOpenDocument(path.c_str()) != Acad::eOk) {
      state.SkipWithError("open failed");
      break;
    }
    const auto t1 = Clock::now();
    s.win->View()->ZoomExtents();
    const auto t2 = Clock::now();
    WaitUntilShown(*s.win);
    const auto t3 = Clock::now();
    read += std::chrono::duration<double>(t1 - t0).count();
    fit += std::chrono::duration<double>(t2 - t1).count();
    draw += std::chrono::duration<double>(t3 - t2).count();
  }
  // Where the time goes: reading the file, fitting the view, drawing it.
  const double n = static_cast<double>(state.iterations());
  state.counters["read_s"] = read / n;
  state.counters["fit_s"] = fit / n;
  state.counters["draw_s"] = draw / n;
  state.counters["entities"] = kCount;
  state.counters["ezdxf_read_s"] = s.ezdxf;
}

// ZOOM E typed into the command line, after a zoom into a corner of the drawing.
void BM_WindowZoomExtents(benchmark::State& state) {
  Session& s = TheSession();
  if (acDocManager->documentCount() == 0 &&
      acDocManager->appContextOpenDocument(FilePath().c_str()) != Acad::eOk) {
    state.SkipWithError("open failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    s.host->SendString("ZOOM\nW\n512000,4012000\n512010,4012010\n");
    s.win->RunPending();
    WaitUntilShown(*s.win);
    state.ResumeTiming();
    s.win->CommandLine()->setText("ZOOM E");
    QTest::keyClick(s.win->CommandLine(), Qt::Key_Return);
    s.win->RunPending();
    WaitUntilShown(*s.win);
  }
  state.counters["entities"] = kCount;
  state.counters["ezdxf_read_s"] = s.ezdxf;
}

}  // namespace

BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WindowZoomExtents)->Unit(benchmark::kMillisecond)->Iterations(2);
