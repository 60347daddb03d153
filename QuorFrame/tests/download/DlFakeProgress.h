#pragma once
// A batch progress window that records what the downloader does to it, registered where
// the real one would be.
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace dltest {

class FakeProgress : public CBatchProgressWnd {
 public:
  FakeProgress() { STDGlobeInfo()->WndSetAt(kDefaultName, std::string(), this); }
  ~FakeProgress() override {
    if (STDGlobeInfo()->WndLookUp(kDefaultName, std::string()) == this)
      STDGlobeInfo()->WndSetAt(kDefaultName, std::string(), nullptr);
  }
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  void AppendLog(const std::string& text) override { log += text; }
  void ClearLog() override { log.clear(); }
  void SetRange(int l, int h) override {
    lo = l;
    hi = h;
  }
  void SetPos(int p) override {
    pos = p;
    positions.push_back(p);
  }
  int GetPos() const override { return pos; }
  // Presses cancel at the first pump after cancelAfter jobs were announced that is not
  // the pump following an announcement (that is, while the caller waits).
  void PumpMessages(int) override {
    ++pumps;
    const int started = Count("开启进程");
    if (cancelAfter > 0 && started >= cancelAfter && pumps > started) cancelled = true;
  }
  bool IsCancelled() const override { return cancelled; }
  void HideWindow() override {}
  void RestoreWindow() override {}

  int Count(const std::string& what) const {
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }

  bool cancelled = false;
  int cancelAfter = -1;
  int pumps = 0;
  int pos = 0, lo = 0, hi = 0;
  std::vector<int> positions;
  std::string log;
};

}  // namespace dltest
