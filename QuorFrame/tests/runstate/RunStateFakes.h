#pragma once
// Recording stand-ins for the controls and windows a run is handed.
#include <map>
#include <string>
#include <vector>

#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/RunControls.h"

class RecordingBar : public CProgressCtrl {
 public:
  void SetRange(int lo, int hi) override {
    lower = lo;
    upper = hi;
  }
  void SetPos(int p) override {
    pos = p;
    moves.push_back(p);
  }
  int GetPos() const override { return pos; }
  void SetStep(int s) override { step = s; }
  bool HasWindow() const override { return true; }

  int lower = -1, upper = -1, pos = 0, step = 1;
  std::vector<int> moves;
};

class RecordingStatus : public CStatusBar {
 public:
  void SetPaneText(int pane, const std::string& text) override { panes[pane] = text; }
  std::string GetPaneText(int pane) const override {
    auto it = panes.find(pane);
    return it == panes.end() ? std::string() : it->second;
  }
  bool HasWindow() const override { return true; }
  std::map<int, std::string> panes;
};

class PlainWnd : public CRegWnd {
 public:
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
};

class FakeVarWnd : public IScriptVarWnd {
 public:
  explicit FakeVarWnd(int type) : type_(type) {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  int ScriptWndType() const override { return type_; }
  void SetVarArray(const JVariableArray& vars) override {
    received = &vars;
    ++setCalls;
  }
  void RefreshVariables(int row) override { refreshedRows.push_back(row); }
  void SetAutoName(const std::string& name) override { autoName = name; }

  const JVariableArray* received = nullptr;
  int setCalls = 0;
  std::vector<int> refreshedRows;
  std::string autoName;

 private:
  int type_;
};
