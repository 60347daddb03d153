#pragma once
// A batch progress window that records what the functions do to it, registered where
// the real one would be.
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace qcfiletest {

class FakeProgress : public CBatchProgressWnd {
 public:
  FakeProgress() { STDGlobeInfo()->WndSetAt(kDefaultName, std::string(), this); }
  ~FakeProgress() override { Unregister(); }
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
  // Presses cancel on the given pump (1 = first).
  void PumpMessages(int) override {
    if (++pumps == cancelOnPump) cancelled = true;
  }
  bool IsCancelled() const override { return cancelled; }
  void HideWindow() override {}
  void RestoreWindow() override {}

  bool alive = true;
  bool cancelled = false;
  int cancelOnPump = -1;
  int pumps = 0;
  int pos = 0, lo = 0, hi = 100;
  std::vector<int> positions;
  std::string log;
};

}  // namespace qcfiletest
