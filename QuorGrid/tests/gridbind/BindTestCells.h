#pragma once
// Stand-ins for the typed cell classes (drop-down, check box, rich text), registered
// under their class codes for the life of a fixture.
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridCell.h"
#include "QuorGrid/grid/CGridModel.h"

namespace bindtest {

class BindCheckCell : public CGridCell {
  PLAT_DECLARE_SERIAL(BindCheckCell)
 public:
  void SetCheck(int n) override { check = n; }
  int GetCheck() const override { return check; }
  int check = 0;
};

class BindComboCell : public CGridCell {
  PLAT_DECLARE_SERIAL(BindComboCell)
 public:
  void SetStyle(uint32_t s) override { style = s; }
  uint32_t GetStyle() const override { return style; }
  void SetOptions(const std::vector<std::string>& o) override { options = o; }
  void GetOptions(std::vector<std::string>& out) const override { out = options; }
  uint32_t style = 0;
  std::vector<std::string> options;
};

class BindRichCell : public CGridCell {
  PLAT_DECLARE_SERIAL(BindRichCell)
};

struct RegisteredBindCells {
  RegisteredBindCells() {
    CGridModel::RegisterCellClass(GRIDCELL_COMBO, PLAT_RUNTIME_CLASS(BindComboCell));
    CGridModel::RegisterCellClass(GRIDCELL_CHECK, PLAT_RUNTIME_CLASS(BindCheckCell));
    CGridModel::RegisterCellClass(GRIDCELL_RICH, PLAT_RUNTIME_CLASS(BindRichCell));
  }
  ~RegisteredBindCells() {
    for (int code : {GRIDCELL_COMBO, GRIDCELL_CHECK, GRIDCELL_RICH}) CGridModel::RegisterCellClass(code, nullptr);
  }
};

// A table of rows x cols cells whose texts name their position ("r0c1").
CTableParam MakeTable(int rows, int cols);

}  // namespace bindtest
