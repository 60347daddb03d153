// Web-Mercator map tiles cut from a metafile picture, and a picture drawn over an image.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JMercatorTiles.h"
#include "QuorFrame/JMuliThread.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CMetaFile.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "qcfunc/QcFuncUtil.h"
#include "gui/qctiles/TileImage.h"

using qcfunc::Answer;
using qcfunc::Param;
using qcfunc::ReadInt;
using qcfunc::ReadNum;

namespace {

// Side of a tile in pixels. The canvas, the footprint limits and the scaling of the picture's
// edges all use this one value.
constexpr int kTile = JMercatorTiles::kTileSize;
constexpr int kJobsAtOnce = 65536;

// True only for a regular file after following links; a folder, a missing path or a failed stat
// all count as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The progress texts of one tile run: standard output without a window session, else
// the CAD command line (when a plug-in registered it) and the batch window in bold.
class TileLog {
 public:
  explicit TileLog(bool createWindow) : create_(createWindow) {
    console_ = STDGlobeInfo()->m_bNoWindow != 0 || !IsWindowSession();
  }
  void operator()(const std::string& text, bool acadMark = false) {
    if (console_) {
      // A rule of 58 dashes sets this run apart on the console, once, before its first text.
      if (first_) std::fputs(("\n" + std::string(58, '-')).c_str(), stdout);
      first_ = false;
      std::fputs(text.c_str(), stdout);
      std::fflush(stdout);
      return;
    }
    CSTDGlobeInfo* g = STDGlobeInfo();
    if (g->HasFunction("QC_AcadPrintf")) {
      g->RunFunction("QC_AcadPrintf", text);
      if (acadMark) g->RunFunction("QC_AcadPrintf", ">>>");
    }
    // The window is looked up again for each text. If none is open, create_ decides between
    // opening one and dropping the text.
    if (CBatchProgressWnd* wnd = qctiles::ProgressWindow(create_)) wnd->AppendLog(text);
  }
  // Stops on the script's own abort request or on the window's cancel state. Without a window only
  // the script's request counts, and asking never opens one.
  bool Cancelled() const {
    if (RunningScript()->AbortRequested()) return true;
    CBatchProgressWnd* wnd = FindBatchProgressWnd();
    return wnd && wnd->IsCancelled();
  }

 private:
  bool create_ = false;
  bool console_ = true;
  bool first_ = true;
};

// One tile to render: where it goes and where the picture lies in its pixel frame.
struct TileJob {
  std::string tileA, tileB;  // tileB empty when markers are not in use
  std::string format;
  bool png = false;
  bool blankTest = false;
  // In pixels relative to this tile, whose own area runs from 0 to kTile. A picture spanning
  // several tiles has edges below 0 or beyond kTile here.
  MetaBox dest;
};

// Renders one tile on a worker thread. The picture is shared read-only; everything
// else (canvas, painter, target) belongs to this call.
void RenderTile(const CMetaFile& picture, const TileJob& job) {
  QImage canvas(kTile, kTile, QImage::Format_RGB32);
  if (canvas.isNull()) return;
  canvas.fill(Qt::white);
  {
    // The inner scope ends the painter before the canvas is shared with out and its pixels are
    // read.
    QPainter painter(&canvas);
    picture.Display(&painter, job.dest, MA_STRETCH);
  }
  QImage out = canvas;
  if (job.png) {
    // Earlier content of this tile outside the picture's footprint is kept.
    QImage target;
    if (Exists(job.tileA)) {
      QImage old = qctiles::LoadPicture(job.tileA);
      // Only an old tile with an alpha channel and the same size can be merged into; otherwise the
      // tile starts fully transparent.
      if (!old.isNull() && old.hasAlphaChannel() && old.size() == canvas.size())
        target = old.convertToFormat(QImage::Format_ARGB32);
    }
    if (target.isNull()) {
      target = QImage(kTile, kTile, QImage::Format_ARGB32);
      if (target.isNull()) return;
      target.fill(0);
    }
    // Limits the copy to the part of the tile the picture covers. With 256-pixel tiles, dest.left
    // = 40 and dest.right = 300 give columns 40 to 255: the left edge lies inside the tile and is
    // used, the right one does not and stays at kTile.
    int l = 0, t = 0, r = kTile, b = kTile;
    if (job.dest.left > 0 && job.dest.left < kTile) l = job.dest.left;
    if (job.dest.right > l && job.dest.right < kTile) r = job.dest.right;
    if (job.dest.top > 0 && job.dest.top < kTile) t = job.dest.top;
    if (job.dest.bottom > t && job.dest.bottom < kTile) b = job.dest.bottom;
    for (int y = t; y < b; ++y) {
      const auto* src = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
      for (int x = l; x < r; ++x) {
        const QRgb c = src[x] & 0xFFFFFFu;
        // White becomes fully transparent and any other colour fully opaque. Inside the footprint
        // this also replaces what the old tile held, so redrawn areas do not keep outdated lines.
        dst[x] = c == 0xFFFFFFu ? 0u : (0xFF000000u | c);
      }
    }
    out = target;
  }
  // The test looks at the merged picture, so a PNG tile that still holds earlier content outside
  // the footprint is not blank.
  if (job.blankTest && qctiles::IsBlank(out)) {
    // A blank tile lives only as its marker.
    if (plat::WriteFileAtomic(job.tileB, std::string())) std::remove(job.tileA.c_str());
    return;
  }
  qctiles::SaveAtomic(out, job.tileA, job.format);
}

std::string TilePath(const std::string& root, int level, int row, int col, const std::string& ext) {
  return plat::CFormat("%s/%d/%d/%d.%s", root.c_str(), level, row, col, ext.c_str());
}

}  // namespace

// Plans the tiles level by level and queues one job for each tile that must be drawn. Levels run
// from low to high because a tile may be settled by its parent's file or marker one level up,
// without any drawing.
void qctiles::SpliteBitmap() {
  std::vector<std::string> p(20);
  for (int i = 0; i < 20; ++i) p[static_cast<std::size_t>(i)] = Param(i);
  // Set first, so that each early return below answers failure.
  Answer("0");
  const std::string picturePath = qctiles::Slashes(p[0]);
  std::string restB;
  // The text may name two folders as "A|B": A takes the tiles, B the empty markers of blank ones.
  // An empty B, or one equal to A, turns markers off.
  const std::string folderA = qctiles::Slashes(CStringOpr::SpliteString(p[1], "|", &restB));
  std::string folderB = qctiles::Slashes(restB);
  const bool useB = !folderB.empty() && !CStringOpr::comparePathString(folderA, folderB);
  if (!useB) folderB = folderA;
  const JPoint3d corner1(p[2]), corner2(p[3]);
  const int lowest = ReadInt(p[4]), highest = ReadInt(p[5]);
  const JPoint3d lonLat(p[6]), base(p[7]);
  const double scale = ReadNum(p[8]) * ReadNum(p[9]);
  const std::string ext = p[11];
  const bool overwrite = ReadInt(p[12]) == 1;
  int threads = ReadInt(p[13]);
  bool windowFlag = ReadInt(p[14]) == 1, cancelFlag = ReadInt(p[15]) == 1;
  const int threshold = ReadInt(p[17]);
  const int rowFirst = ReadInt(p[18]), rowLast = ReadInt(p[19]);
  // A thread count below 1 selects a preset: 50 threads, with the progress window and cancelling
  // both on, whatever those two parameters say.
  if (threads < 1) {
    threads = 50;
    windowFlag = cancelFlag = true;
  }

  CMetaFile picture;
  // The extension names a file kind; it never reaches into other folders.
  if (folderA.empty() || ext.empty() || ext.find_first_of("/\\") != std::string::npos ||
      !picture.Read(picturePath))
    return;
  // Both folders are checked before any folder or file is made, so a refusal leaves nothing half
  // done.
  if (CLuaRestricted::RefuseWrite("QC_SpliteBitmap", folderA) ||
      (useB && CLuaRestricted::RefuseWrite("QC_SpliteBitmap", folderB)))
    return;
  TileLog log(windowFlag);
  // FormatFor works on file names, hence the made-up name in front of the extension.
  const std::string format = qctiles::FormatFor("tile." + ext);
  if (format.empty()) {
    log("\n无法写入此扩展名的图片: " + ext);
    return;
  }
  // Written as a negated comparison so that a NaN scale is refused together with zero; a negative
  // scale passes.
  if (!(std::fabs(scale) > 0) || !std::isfinite(scale) || lowest < 0 ||
      highest > JMercatorTiles::kMaxLevel) {
    log(plat::CFormat("\n墨卡托投影参数无效: 级别 %d - %d (0 - %d)，比例 %g", lowest, highest,
                      JMercatorTiles::kMaxLevel, scale));
    return;
  }

  // Both corners go through the same conversions and are joined into one extent. It does not
  // depend on the level; each level only multiplies it by its tile count n.
  const JPoint3d origin = JMercatorTiles::LonLatToMercator(lonLat);
  const JPoint3d s1 = JMercatorTiles::MercatorToTopLeft(
      JMercatorTiles::DrawingToMercator(corner1, origin, base, scale));
  const JPoint3d s2 = JMercatorTiles::MercatorToTopLeft(
      JMercatorTiles::DrawingToMercator(corner2, origin, base, scale));
  const JMercatorTiles::Extent e = JMercatorTiles::NormalisedExtent(s1, s2);

  // One parsed picture for every worker: its records are only read while tiles play.
  const auto shared = std::make_shared<const CMetaFile>(std::move(picture));
  const bool png = ext.size() == 3 && (ext[0] | 0x20) == 'p' && (ext[1] | 0x20) == 'n' &&
                   (ext[2] | 0x20) == 'g';

  log("\n创建多线程资源");
  JMuliThreadInfo list;
  list.SetThreadCount(threads);
  log(plat::CFormat("\n准备生成墨卡托投影 %d - %d 级图片...", lowest, highest));

  int jobCount = 0;
  bool cancelled = false;
  JMuliThread runner;
  for (int level = lowest; level <= highest && !cancelled; ++level) {
    const int n = JMercatorTiles::TilesAtLevel(level);
    JMercatorTiles::Range range;
    if (!JMercatorTiles::TileRange(e, level, range)) {
      log(plat::CFormat("\n图片不在墨卡托投影 %d 级的范围内", level));
      continue;
    }
    log(plat::CFormat("\n准备生成墨卡托投影 %d 级 %d - %d 行 %d - %d 列图片...", level,
                      range.rowMin, range.rowMax, range.colMin, range.colMax));
    std::string pending = plat::CFormat(" 生成墨卡托投影 %d 级 %d - %d 行 %d - %d 列图片...",
                                        level, range.rowMin, range.rowMax, range.colMin,
                                        range.colMax);
    // The folder may also come from an earlier run, so even the lowest level can use its parents.
    // Level 0 has none.
    const bool prevLevel = level > 0 && DirExists(plat::CFormat("%s/%d/", folderA.c_str(), level - 1));
    // Whether a parent tile in A is blank, decoded once for its four children.
    std::map<std::string, bool> blankParents;
    int levelJobs = 0;
    for (int r = range.rowMin; r <= range.rowMax; ++r) {
      // The row filter works only when both limits differ from -1.
      if (rowFirst != -1 && rowLast != -1 && (r < rowFirst || r > rowLast)) continue;
      // Rows 2k and 2k + 1 share parent row k, so the results are kept for two rows and the map
      // never holds more than one row of parents.
      if (r % 2 == 0) blankParents.clear();  // a new row of parents
      // Made before the jobs are queued, since the workers write straight into these folders.
      plat::MakeDirs(plat::CFormat("%s/%d/%d/", folderA.c_str(), level, r));
      if (useB) plat::MakeDirs(plat::CFormat("%s/%d/%d/", folderB.c_str(), level, r));
      if (pending.empty())
        pending = plat::CFormat(" 生成墨卡托投影 %d 级 %d 行 %d - %d 列图片...", level, r,
                                range.colMin, range.colMax);
      log(plat::CFormat("\n准备生成墨卡托投影 %d 级 %d 行 %d - %d 列图片...", level, r,
                        range.colMin, range.colMax));
      for (int c = range.colMin; c <= range.colMax; ++c) {
        const std::string tileA = TilePath(folderA, level, r, c, ext);
        const std::string tileB = TilePath(folderB, level, r, c, ext);
        // Without overwrite, a marker in B counts as a finished tile just like a file in A.
        if (!overwrite && (Exists(tileA) || (useB && Exists(tileB)))) continue;
        if (prevLevel && useB) {
          // A marked parent makes the child blank too: row 5, column 7 at level 4 looks at row 2,
          // column 3 at level 3. The child gets its own marker, which passes the blank state on to
          // the next level.
          if (Exists(TilePath(folderB, level - 1, r / 2, c / 2, ext))) {
            std::remove(tileA.c_str());
            if (!Exists(tileB)) plat::WriteFileAtomic(tileB, std::string());
            continue;
          }
        } else if (prevLevel && threshold > 0) {
          // A blank parent has blank children: its file serves them unchanged.
          const std::string parentA = TilePath(folderA, level - 1, r / 2, c / 2, ext);
          auto known = blankParents.find(parentA);
          if (known == blankParents.end())
            known = blankParents
                        .emplace(parentA, Exists(parentA) &&
                                              qctiles::IsBlank(qctiles::LoadPicture(parentA)))
                        .first;
          if (known->second) {
            std::string bytes;
            if (plat::ReadWholeFile(parentA, bytes)) plat::WriteFileAtomic(tileA, bytes);
            continue;
          }
        }
        // A marker left from an earlier run would make the next level treat this tile as blank;
        // the job writes a new one if it still is.
        if (useB) std::remove(tileB.c_str());
        ++jobCount;
        TileJob job;
        job.tileA = tileA;
        job.tileB = useB ? tileB : std::string();
        job.format = format;
        job.png = png;
        // The threshold is only a switch here: any value above 0 turns the blank test on.
        job.blankTest = useB && threshold > 0;
        // n * e.west is the picture's left edge counted in tiles. With n = 4 and e.west = 0.3 it
        // is 1.2, so for column 1 the edge lies 0.2 tiles in: 51.2, cut to pixel 51 of 256.
        job.dest.left = qctiles::Edge((n * e.west - c) * kTile);
        job.dest.top = qctiles::Edge((n * e.north - r) * kTile);
        job.dest.right = qctiles::Edge((n * e.east - c) * kTile);
        job.dest.bottom = qctiles::Edge((n * e.south - r) * kTile);
        JThreadInfo info;
        // Both captures are copies: job is local to this pass of the loop, while the function runs
        // later on a worker.
        info.m_pfnRun = [shared, job](std::vector<std::string>*, std::vector<std::string>*) {
          RenderTile(*shared, job);
        };
        // The waiting level or row text goes to the next job queued. Other jobs get a text when
        // their number is 1, 51, 101 and so on, which keeps the log short.
        if (!pending.empty()) {
          info.m_sText = pending;
          pending.clear();
        } else if (jobCount % 50 == 1) {
          info.m_sText = plat::CFormat(" 生成墨卡托投影 %d 级 %d 行 %d 列图片...", level, r, c);
        }
        list.Add(info);
        // A level of millions of tiles is run in parts, so the plan never fills memory.
        if (list.GetSize() >= kJobsAtOnce) {
          // Counted before the list is emptied, so the level's message further down still gives
          // the total.
          levelJobs += list.GetSize();
          runner.StartThreads(list, nullptr, cancelFlag ? 1 : 0);
          list.RemoveAll();
          // Leaves only the column loop; the two checks on cancelled further down leave the row
          // and level loops.
          if (cancelFlag && log.Cancelled()) {
            cancelled = true;
            break;
          }
        }
      }
      if (cancelled) break;
    }
    if (cancelled) break;
    log(plat::CFormat("\n[%d/%d]开始%d线程生成%d张墨卡托投影 %d 级 %d - %d 行 %d - %d 列图片...",
                      level - lowest + 1, highest - lowest + 1, threads,
                      levelJobs + list.GetSize(), level,
                      range.rowMin, range.rowMax, range.colMin, range.colMax),
        true);
    // Runs what is left of this level before the next one is planned, because that planning reads
    // this level's tiles and markers.
    if (list.GetSize() > 0) runner.StartThreads(list, nullptr, cancelFlag ? 1 : 0);
    list.RemoveAll();
    cancelled = cancelFlag && log.Cancelled();
  }
  log("\n释放多线程资源");
  log(cancelled ? "\n导出已取消" : "\n导出完毕！");
  // Levels outside the extent are skipped without counting as failure; only a cancelled run
  // answers "0" here.
  Answer(cancelled ? "0" : "1");
}
