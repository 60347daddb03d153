#include "download/DownloadFunctions.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CHttpFetch.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/DownloadThreads.h"
#include "QuorFrame/JMercatorTiles.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "download/BatchWindow.h"
#include "platform/Encoding.h"
#include "qcfile/FileArgs.h"
#include "qcfunc/QcFuncUtil.h"

namespace fs = std::filesystem;
using qcfunc::Answer;
using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

// One call queues at most this many tiles; a later call fetches the rest.
const int kMaxTileJobs = 100001;

// Lines for the batch window; a run without windows gets them on standard error.
void Report(const std::string& text) {
  if (CBatchProgressWnd* w = qcdownload::BatchWindow())
    w->AppendLog(text);
  else if (STDGlobeInfo()->m_bNoWindow || !IsWindowSession())
    std::fprintf(stderr, "%s\n", text.c_str() + (text.empty() || text[0] != '\n' ? 0 : 1));
}

// True when no existing part of path below root is a link.
bool NoLinkBelow(const fs::path& root, const fs::path& path) {
  fs::path walk = root;
  for (const fs::path& part : path.lexically_relative(root)) {
    walk /= part;
    struct stat st {};
    if (::lstat(walk.c_str(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) return false;
  }
  return true;
}

}  // namespace

namespace qcdownload {

void DownLoadMap() {
  // The transfers run on worker threads, which the platform's own check does not see.
  if (CLuaRestricted::RefuseNetwork("QC_DownLoadMap " + Param(0))) {
    Answer("0");
    return;
  }
  const std::string prefix = Param(0);
  const std::string sample = qcfile::GivenPath(Param(1));
  const int level = ReadInt(Param(2));
  int row0 = ReadInt(Param(3)), col0 = ReadInt(Param(4));
  int row1 = ReadInt(Param(5)), col1 = ReadInt(Param(6));
  const int threads = ReadInt(Param(7));
  const int show = ReadInt(Param(8));
  const int reserved = ReadInt(Param(9));
  if (row0 > row1) std::swap(row0, row1);
  if (col0 > col1) std::swap(col0, col1);

  if (JMercatorTiles::TilesAtLevel(level) == 0) {
    Report("\n下载失败: zoom level " + std::to_string(level) + " is outside 0.." +
           std::to_string(JMercatorTiles::kMaxLevel));
    Answer("0");
    return;
  }
  // Rows and columns outside the level's grid name no tile.
  row0 = JMercatorTiles::Clamp(row0, level);
  row1 = JMercatorTiles::Clamp(row1, level);
  col0 = JMercatorTiles::Clamp(col0, level);
  col1 = JMercatorTiles::Clamp(col1, level);

  const fs::path samplePath(sample);
  if (sample.empty() || !samplePath.has_parent_path()) {
    Report("\n下载失败: no tile folder given");
    Answer("0");
    return;
  }
  const fs::path root = samplePath.parent_path().lexically_normal();
  if (CLuaRestricted::RefuseWrite("QC_DownLoadMap", root.string())) {
    Answer("0");
    return;
  }
  std::string ext = samplePath.extension().string();
  if (ext.empty()) ext = ".jpg";

  DownloadInfo info;
  info.SetThreadNum(threads);
  bool full = false;
  for (int row = row0; row <= row1 && !full; ++row) {
    const fs::path rowDir = root / std::to_string(level) / std::to_string(row);
    std::error_code ec;
    if (NoLinkBelow(root, rowDir)) fs::create_directories(rowDir, ec);
    for (int col = col0; col <= col1; ++col) {
      const fs::path file = rowDir / (std::to_string(col) + ext);
      // Tiles are only ever renamed into place whole, so one on disk is complete.
      if (fs::exists(file, ec)) continue;
      info.Add(BillItem(
          prefix + std::to_string(level) + "/" + std::to_string(row) + "/" + std::to_string(col),
          file.string(), std::string()));
      if (info.GetSize() >= kMaxTileJobs) {
        full = true;
        break;
      }
    }
  }
  if (info.GetSize() == 0) {
    Answer("0");
    return;
  }

  if (CBatchProgressWnd* w = qcdownload::BatchWindow(show > 0)) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\n准备下载 %d 级 %d - %d 行 %d - %d 列图片...", level, row0,
                  row1, col0, col1);
    w->AppendLog(buf);
  }
  DownloadThreads dl;
  dl.m_sRoot = root.string();
  Answer(qcfunc::Num(dl.DownLoad(info, show > 0 ? 1 : 0, reserved > 0 ? 1 : 0)));
}

void DownLoad() {
  if (CLuaRestricted::RefuseNetwork("QC_DownLoad " + Param(0))) {
    Answer("0");
    return;
  }
  const std::vector<std::string> urls = qcfile::Split(Param(0), "=||=");
  std::vector<std::string> files = qcfile::Split(Param(1), "=||=");
  for (std::string& f : files)
    if (!f.empty()) f = qcfile::ScriptPath(f);
  // One file outside the folder refuses the whole call: nothing is fetched.
  for (size_t i = 0; i < std::max(urls.size(), files.size()); ++i)
    if (CLuaRestricted::RefuseWrite("QC_DownLoad", i < files.size() ? files[i] : std::string())) {
      Answer("0");
      return;
    }
  DownloadInfo info;
  info.SetThreadNum(ReadInt(Param(2)));
  const size_t count = std::max(urls.size(), files.size());
  for (size_t i = 0; i < count; ++i)
    info.Add(BillItem(i < urls.size() ? urls[i] : std::string(),
                      i < files.size() ? files[i] : std::string(), std::string()));
  DownloadThreads dl;
  Answer(qcfunc::Num(dl.DownLoad(info, 0, 0)));
}

void httpGet() {
  if (CLuaRestricted::RefuseNetwork("httpGet " + Param(0))) {
    Answer("");
    STDGlobeInfo()->AddResult("0");
    return;
  }
  CHttpFetch fetch;
  std::string body;
  const CHttpFetch::Result r = fetch.ToText(Param(0), body);
  std::string text;
  if (r.ok) {
    text = CAutoUpdater::BodyText(std::move(body), false);
  } else {
    Report("\nhttpGet " + Param(0) + ": " + r.error);
  }
  Answer(text);
  // The status tells a script an empty page from a failure.
  STDGlobeInfo()->AddResult(qcfunc::Num(static_cast<double>(r.status)));
}

}  // namespace qcdownload
