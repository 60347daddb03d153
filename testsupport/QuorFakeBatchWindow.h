#pragma once
// A batch progress window that records what long functions do to it (log, bar, pumps),
// registered where the real one would be, with a cancel pressed when the test says.
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace quortest {

class FakeBatchWindow : public CBatchProgressWnd {
 public:
  FakeBatchWindow() { STDGlobeInfo()->WndSetAt(kDefaultName, std::string(), this); }
  ~FakeBatchWindow() override { Unregister(); }
  void Unregister() {
    if (STDGlobeInfo()->WndLookUp(kDefaultName, std::string()) == this)
      STDGlobeInfo()->WndSetAt(kDefaultName, std::string(), nullptr);
  }

  bool HasWindow() const override { return alive; }
  void DestroyWindow() override {
    alive = false;
    Unregister();
  }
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
  // Presses cancel on pump number cancelOnPump (1 = first), or, with cancelAfter, at the
  // first pump after that many "开启进程" lines that does not follow an announcement
  // (that is, while the caller waits).
  void PumpMessages(int) override {
    ++pumps;
    if (pumps == cancelOnPump) cancelled = true;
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

  bool alive = true;
  bool cancelled = false;
  int cancelOnPump = -1;
  int cancelAfter = -1;
  int pumps = 0;
  // The bar's range starts empty, so a test sees whether the function set it.
  int pos = 0, lo = 0, hi = 0;
  std::vector<int> positions;
  std::string log;
};

}  // namespace quortest
