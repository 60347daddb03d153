#pragma once
// A headless grid that remembers the tool-tip messages it was asked to show, and page
// stand-ins that draw into it.
#include <initializer_list>
#include <string>
#include <vector>

#include "QuorFrame/COptionFontGrid.h"
#include "QuorFrame/COptionLayerGrid.h"
#include "QuorGrid/grid/CGridModel.h"

namespace optpages {

inline JLayerArray Layers(std::initializer_list<JLayer> l) {
  JLayerArray a;
  a.assign(l);
  return a;
}
inline JFontArray Fonts(std::initializer_list<JFont> l) {
  JFontArray a;
  a.assign(l);
  return a;
}

struct Tip {
  int row, col;
  std::string text;
};

class TipGrid : public CGridModel {
 public:
  void ShowToolTipMessage(int nRow, int nCol, const std::string& str) override {
    tips.push_back({nRow, nCol, str});
  }
  std::vector<Tip> tips;
};

class LayerPage : public COptionLayerGrid {
 public:
  LayerPage(int userPage, int sysPage) {
    m_bUserPage = userPage;
    m_bSysPage = sysPage;
    // Comes after the flags so that the setup meets them already set. The grid member exists by
    // now, and a virtual call made from this constructor body reaches this class's PageGrid.
    SetupPageGrid();
  }
  CGridModel* PageGrid() const override { return const_cast<TipGrid*>(&grid); }
  COptionLayerGrid* LinkedUserPage() const override { return user; }
  // Logs the line type passed in before overwriting it, so picks holds the old values in call
  // order.
  int PickLineType(std::string& lt) override {
    picks.push_back(lt);
    lt = "DASHED";
    return 1;
  }
  TipGrid grid;
  COptionLayerGrid* user = nullptr;
  std::vector<std::string> picks;
};

class FontPage : public COptionFontGrid {
 public:
  FontPage(int userPage, int sysPage) {
    m_bUserPage = userPage;
    m_bSysPage = sysPage;
    m_arShxFont = {"txt.shx", "simplex.shx"};
    m_arBigFont = {"hztxt.shx"};
    SetupPageGrid();
  }
  CGridModel* PageGrid() const override { return const_cast<TipGrid*>(&grid); }
  COptionFontGrid* LinkedUserPage() const override { return user; }
  TipGrid grid;
  COptionFontGrid* user = nullptr;
};

}  // namespace optpages
