#pragma once
// What the layer option page does with its grid, without the window: layer records to
// grid rows and back, the redirection column of the system page ("图层逻辑"), the
// placeholder row of the user page and the grid's notifications. The page window
// (CViewLayer) derives from it and supplies the grid.
#include <string>
#include <vector>

#include "QuorFrame/COptionPageGrid.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/JLayerArray.h"

class QUORFRAME_EXPORT COptionLayerGrid : public COptionPageGrid {
 public:
  static constexpr const char* kNewRow = "<新建图层>";
  static constexpr const char* kOwnLayer = "<<自定图层>>";

  COptionLayerGrid() : COptionPageGrid(kNewRow, kOwnLayer) {}
  ~COptionLayerGrid() override;

  // The linked user page whose grid supplies the choices of the logic column.
  virtual COptionLayerGrid* LinkedUserPage() const { return nullptr; }
  // Column widths are kept under this name + "ViewLayer".
  virtual std::string LayerSizeKey() const { return std::string(); }
  // Asks the user for a line type (current one in, chosen one out); 0 when cancelled.
  virtual int PickLineType(std::string& /*sLineType*/) { return 0; }

  // nRow -1: the whole grid (ending with the placeholder row on a user page when
  // bNewRow is 1); otherwise grid row nRow alone.
  void UpdateViewFromData(JLayerArray& layers, int nRow, int bNewRow);
  // Whole grid (nRow -1) or one row into layers. A row starts from the page's working
  // copy (whole reads) or from the entry of layers (one row), so the fields no cell
  // shows, and the values of a redirected system layer, survive the round trip.
  void UpdateDataFromView(JLayerArray& layers, int nRow, int bNewRow);
  // Appends a placeholder row.
  void OnNew();
  // The choices of the logic column.
  std::vector<std::string> LogicChoices() const;

  // Grid notifications: end of an edit, selection change, double-click.
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;
  void OnGridEndEdit(int nRow, int nCol);
  void OnGridEndSelChange(int nRow);
  void OnGridClick(int nRow, int nCol);

  int ColName() const { return 1 + (m_bSysPage ? 1 : 0); }
  int ColColor() const { return 2 + (m_bSysPage ? 1 : 0); }
  int ColLineType() const { return 3 + (m_bSysPage ? 1 : 0); }

  JLayerArray* m_pUserTable = nullptr;
  JLayerArray m_arLayer;

 private:
  // The user layers the logic column offers and redirections resolve to.
  JLayerArray UserLayers() const;
};
