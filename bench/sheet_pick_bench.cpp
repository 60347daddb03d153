// Recognising a drawn table beside a plain grid detector written with numpy, on the same
// drawing: a table of N x 20 cells drawn by ezdxf (lines per border run, a centred text
// per cell, the first two cells of every tenth row merged), read by the host. The suite's
// figure is CPickCADTable::PickTable on the drawing's entities; the peer's is the detector
// on ezdxf's entities of the same file, both from loaded entities to the table. The two
// take turns for a few rounds (a fresh Python process each round, the median of its
// runs) and the medians of the rounds are compared. The suite's pick is cold, as the
// first pick after opening a drawing is (the host's kept text measures forgotten), and
// warm, picking the same table again. Counters: suite_ms (cold), suite_warm_ms, peer_ms,
// ratio (cold over the peer), ratio_warm and the cold pick's microseconds a cell.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "Quorsheet/CPickCADTable.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/TextMetrics.h"
#include "platform/Folders.h"

namespace {

constexpr int kCols = 20;

// Writes the drawing with ezdxf.
const char* const kDraw = R"(
import sys, ezdxf
rows, cols, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
doc = ezdxf.new('R2000')
style = doc.styles.new('TABLE', dxfattribs={'font': 'simsun.ttf', 'width': 0.7})
style.set_extended_font_data('宋体')
msp = doc.modelspace()
ox, oy, w, h = 500000.0, 4000000.0, 20.0, 8.0
merged = lambda r: r % 10 == 0
for i in range(rows + 1):
    msp.add_line((ox, oy - i * h), (ox + cols * w, oy - i * h))
for j in range(cols + 1):
    x = ox + j * w
    if j != 1:
        msp.add_line((x, oy), (x, oy - rows * h))
        continue
    start = 0
    for r in range(rows + 1):
        if r == rows or merged(r):
            if r > start:
                msp.add_line((x, oy - start * h), (x, oy - r * h))
            start = r + 1
for i in range(rows):
    for j in range(cols):
        if merged(i) and j == 1:
            continue
        right = j + 2 if merged(i) and j == 0 else j + 1
        at = (ox + (j + right) * w / 2, oy - (i + 0.5) * h)
        t = msp.add_text(str(i * cols + j), dxfattribs={'height': 3.0, 'style': 'TABLE', 'width': 0.7})
        t.set_placement(at, align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
doc.saveas(path)
)";

// The peer: reads the file (not timed), then finds the grid, the merges and every cell's
// text from the entities, several times; prints the median time in milliseconds and what
// it found.
const char* const kPeer = R"(
import gc, sys, time, ezdxf, numpy as np
doc = ezdxf.readfile(sys.argv[1])
ents = list(doc.modelspace())
# The loaded drawing is left out of the collector's passes, as a program timing its own
# work would: they would walk every entity again and again.
gc.freeze()
tol = 0.01

def groups(v):
    v = np.sort(v)
    return v[np.concatenate(([True], np.diff(v) >= tol))]

def detect(ents):
    lines, tx, ty, ts = [], [], [], []
    for e in ents:
        k = e.dxftype()
        if k == 'LINE':
            a, b = e.dxf.start, e.dxf.end
            lines.append((a.x, a.y, b.x, b.y))
        elif k == 'TEXT':
            p = e.dxf.align_point if (e.dxf.halign or e.dxf.valign) else e.dxf.insert
            tx.append(p.x); ty.append(p.y); ts.append(e.dxf.text)
    L = np.array(lines)
    dx, dy = np.abs(L[:, 0] - L[:, 2]), np.abs(L[:, 1] - L[:, 3])
    hor, ver = L[(dy < tol) & (dx > tol)], L[(dx < tol) & (dy > tol)]
    ys, xs = groups(hor[:, 1])[::-1], groups(ver[:, 0])
    nr, nc = len(ys) - 1, len(xs) - 1
    if nr < 1 or nc < 1:
        return None
    # Border pieces: horizontal grid line i over column j, vertical grid line j beside row i.
    hi = np.searchsorted(-ys, -hor[:, 1] - tol)
    x0, x1 = np.minimum(hor[:, 0], hor[:, 2]), np.maximum(hor[:, 0], hor[:, 2])
    j0, j1 = np.searchsorted(xs, x0 - tol), np.searchsorted(xs, x1 + tol) - 1
    hd = np.zeros((nr + 1, nc + 1), int)
    np.add.at(hd, (hi, j0), 1); np.add.at(hd, (hi, j1), -1)
    hcov = np.cumsum(hd, axis=1)[:, :nc] > 0
    vj = np.searchsorted(xs, ver[:, 0] - tol)
    y0, y1 = np.maximum(ver[:, 1], ver[:, 3]), np.minimum(ver[:, 1], ver[:, 3])
    i0, i1 = np.searchsorted(-ys, -y0 - tol), np.searchsorted(-ys, -y1 + tol, 'right') - 1
    vd = np.zeros((nr + 1, nc + 1), int)
    np.add.at(vd, (i0, vj), 1); np.add.at(vd, (i1, vj), -1)
    vcov = np.cumsum(vd, axis=0)[:nr, :] > 0
    if not (hcov[0].all() and hcov[-1].all() and vcov[:, 0].all() and vcov[:, -1].all()):
        return None
    # Each cell's block: the nearest left border, then the nearest top border there.
    cols = np.maximum.accumulate(np.where(vcov[:, :nc], np.arange(nc)[None, :], 0), axis=1)
    rowsat = np.maximum.accumulate(np.where(hcov[:nr, :], np.arange(nr)[:, None], 0), axis=0)
    owner_r = np.take_along_axis(rowsat, cols, axis=1)
    owner = owner_r * nc + cols
    hmerge = [(i, j) for i, j in zip(*np.nonzero(~vcov[:, 1:nc]))]
    vmerge = [(i, j) for i, j in zip(*np.nonzero(~hcov[1:nr, :]))]
    tx, ty = np.array(tx), np.array(ty)
    cj = np.searchsorted(xs, tx) - 1
    ci = np.searchsorted(-ys, -ty) - 1
    ok = (cj >= 0) & (cj < nc) & (ci >= 0) & (ci < nr)
    cell = np.full(len(tx), -1)
    cell[ok] = owner[ci[ok], cj[ok]]
    order = np.lexsort((tx, -ty, cell))
    texts = {}
    for k in order:
        c = int(cell[k])
        if c >= 0:
            texts[c] = texts[c] + ' ' + ts[k] if c in texts else ts[k]
    return -np.diff(ys), np.diff(xs), hmerge, vmerge, texts

times, got = [], None
for _ in range(int(sys.argv[2])):
    t = time.perf_counter()
    got = detect(ents)
    times.append(time.perf_counter() - t)
print(sorted(times)[len(times) // 2] * 1000.0, len(got[0]), len(got[1]), len(got[4]))
)";

std::string Script(const char* name, const char* text) {
  const std::string path = plat::UniqueTempPath(name, ".py");
  std::ofstream(path) << text;
  return path;
}

// The drawing of each size, made once.
const std::string& Drawing(int rows) {
  static std::map<int, std::string> made;
  auto it = made.find(rows);
  if (it != made.end()) return it->second;
  const std::string path = plat::UniqueTempPath("sheetpick", ".dxf");
  const std::string cmd = "/usr/bin/python3 " + Script("sheetpick-draw", kDraw) + " " + std::to_string(rows) + " " +
                          std::to_string(kCols) + " " + path;
  if (std::system(cmd.c_str()) != 0) return made[rows] = std::string();
  return made[rows] = path;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The peer's median time on the drawing, and the rows, columns and cells with texts it found.
bool Peer(const std::string& dxf, int repeats, double& ms, int& rows, int& cols, int& cells) {
  const std::string cmd = "/usr/bin/python3 " + Script("sheetpick-peer", kPeer) + " " + dxf + " " + std::to_string(repeats);
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return false;
  const int n = std::fscanf(p, "%lf %d %d %d", &ms, &rows, &cols, &cells);
  return ::pclose(p) == 0 && n == 4;
}

void BM_PickTableBesidePeer(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& dxf = Drawing(rows);
  if (dxf.empty()) {
    state.SkipWithError("ezdxf could not draw the table (python3-ezdxf)");
    return;
  }
  AcDbDatabase db(false, true);
  if (db.readDxfFile(dxf.c_str()) != Acad::eOk) {
    state.SkipWithError("the host could not read the drawing");
    return;
  }
  AcDbDatabase* before = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  AcArray<AcDbObjectId> ids;
  {
    AcDbBlockTable* bt = nullptr;
    AcDbBlockTableRecord* ms = nullptr;
    db.getBlockTable(bt, AcDb::kForRead);
    if (bt && bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForRead) == Acad::eOk && ms) {
      for (AcDbObjectId id : ms->entityIds()) ids.append(id);
      ms->close();
    }
    if (bt) bt->close();
  }
  const int rounds = rows >= 3000 ? 3 : 5;
  std::vector<double> peerMs, coldMs, warmMs;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      double ms = 0;
      int peerRows = 0, peerCols = 0, peerCells = 0;
      if (!Peer(dxf, rows >= 1000 ? 3 : 9, ms, peerRows, peerCols, peerCells)) {
        state.SkipWithError("the peer did not run (python3-numpy)");
        break;
      }
      peerMs.push_back(ms);
      cadhost::ForgetTextMeasures();
      bool same = true;
      for (std::vector<double>* into : {&coldMs, &warmMs}) {
        CPickCADTable pick;
        CTableParam read;
        const auto t0 = std::chrono::steady_clock::now();
        const int got = pick.PickTable(read, ids, &db);
        into->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        int cells = 0;
        for (const RowCell& row : read)
          for (const sCellText& c : row) cells += !c.m_sText.empty();
        same = same && got == 1 && read.m_nRow == peerRows && read.m_nCol == peerCols && cells == peerCells;
      }
      if (!same) {
        state.SkipWithError("the suite and the peer read different tables");
        break;
      }
    }
  }
  acdbHostApplicationServices()->setWorkingDatabase(before);
  const double peer = Median(peerMs), cold = Median(coldMs), warm = Median(warmMs);
  state.counters["suite_ms"] = cold;
  state.counters["suite_warm_ms"] = warm;
  state.counters["peer_ms"] = peer;
  state.counters["ratio"] = peer > 0 ? cold / peer : 0;
  state.counters["ratio_warm"] = peer > 0 ? warm / peer : 0;
  state.counters["cold_us_per_cell"] = cold * 1000.0 / (rows * kCols);
  state.counters["entities"] = ids.length();
}
BENCHMARK(BM_PickTableBesidePeer)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
