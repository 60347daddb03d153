#pragma once
// Stand-ins for the typed cell classes that other libraries register, so the grid's
// class codes and shortcuts can be tested here.
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridCell.h"
#include "QuorGrid/grid/CGridModel.h"
#include "../GridNote.h"

namespace gridtest {

class CheckCell : public CGridCell {
  PLAT_DECLARE_SERIAL(CheckCell)
 public:
  void SetCheck(int n) override { check = n; }
  int GetCheck() const override { return check; }
  void SetCheckMode(int n) override { mode = n; }
  int check = 0;
  int mode = 0;
};

class ComboCell : public CGridCell {
  PLAT_DECLARE_SERIAL(ComboCell)
 public:
  void SetStyle(uint32_t s) override { style = s; }
  uint32_t GetStyle() const override { return style; }
  void SetOptions(const std::vector<std::string>& o) override { options = o; }
  uint32_t style = 0;
  std::vector<std::string> options;
};

// A derived drop-down class still counts as the drop-down code.
class FancyComboCell : public ComboCell {
  PLAT_DECLARE_SERIAL(FancyComboCell)
};

// Stores RTF; its plain text is what lies after the last "}"-free word run, enough to
// tell the stored and the view form apart.
class RichCell : public CGridCell {
  PLAT_DECLARE_SERIAL(RichCell)
 public:
  std::string GetPlainText() const override {
    const std::string t = GetText();
    const size_t sp = t.rfind(' ');
    const size_t close = t.rfind('}');
    if (sp == std::string::npos || close == std::string::npos || close < sp) return t;
    return t.substr(sp + 1, close - sp - 1);
  }
};

// Registers the stand-ins for one test and takes them out again.
struct RegisteredCells {
  RegisteredCells() {
    CGridModel::RegisterCellClass(GRIDCELL_COMBO, PLAT_RUNTIME_CLASS(ComboCell));
    CGridModel::RegisterCellClass(GRIDCELL_CHECK, PLAT_RUNTIME_CLASS(CheckCell));
    CGridModel::RegisterCellClass(GRIDCELL_RICH, PLAT_RUNTIME_CLASS(RichCell));
  }
  ~RegisteredCells() {
    for (int code : {GRIDCELL_COMBO, GRIDCELL_CHECK, GRIDCELL_RICH}) CGridModel::RegisterCellClass(code, nullptr);
  }
};

// Counts undo scopes and records every notification; answers what the test sets.
class RecordingGrid : public CGridModel {
 public:
  using CGridModel::CGridModel;
  void GridDoing(int, int, int, int) override { ++scopes; }
  int scopes = 0;
};

class RecordingOwner : public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    notes.push_back({n.hdr.code, n.iRow, n.iColumn});
    if (n.hdr.code == LVN_BEGINLABELEDITW) return beginAnswer;
    if (n.hdr.code == LVN_ENDLABELEDITW) return endAnswer;
    return 0;
  }
  LRESULT OnGridDispInfo(GV_DISPINFO& info) override {
    info.item.strText = "r" + std::to_string(info.item.row) + "c" + std::to_string(info.item.col);
    ++displayRequests;
    return 0;
  }
  std::vector<Note> notes;
  LRESULT beginAnswer = 0;
  LRESULT endAnswer = 0;
  int displayRequests = 0;
};

}  // namespace gridtest
