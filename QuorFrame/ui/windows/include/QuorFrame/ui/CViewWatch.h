#pragma once
// The watch pane of the script editor: a grid of watched names and their values,
// ending with a "(New Item)" row to type a further name into. It converts between the
// grid and its watch bill, and is the watch part of an editor run's sink.
#include <QWidget>
#include <string>
#include <vector>

#include "QuorFrame/IEditRunSink.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorStd/BillRecord.h"

class CGridCtrl;

class QUORFRAMEUI_EXPORT CViewWatch : public QWidget, public CGridOwner, public IEditRunWatch {
 public:
  enum { IDC_GRID = 50102 };
  static constexpr const char* kNewItem = "(New Item)";
  static constexpr const char* kSizeKey = "SCRIPT_WATCH";

  explicit CViewWatch(QWidget* parent = nullptr);
  // Stores the column widths and row heights.
  ~CViewWatch() override;

  void OnInitialUpdate();
  // Shows the bill: one row per item, then the new row.
  void UpViewFromData(BillRecord& rec);
  // Reads the grid into the bill; rows whose name and value are both empty and the new
  // row are left out.
  void UpdateFromView(BillRecord& rec);
  void OnNew();
  // Deletes the selected rows (never the header or the new row).
  void OnDel();
  // Asks, then shows an empty bill on Yes.
  void OnReset();
  // The editor's watch command: the grid is read back, a non-empty name is appended
  // as a watch, and the last row is scrolled into view.
  void AddWatchName(const std::string& name);

  CGridCtrl* GetGrid() const { return m_grid; }
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  // ---- IEditRunWatch ----
  void ReadWatch(BillRecord& watch) override;
  void ShowWatch(BillRecord& watch) override;
  std::vector<int> SelectedWatchItems() const override;

  BillRecord m_billWatch;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OnGridStartEdit(int row);
  void OnGridEndEdit(int row);
  void OnGridClick();

  CGridCtrl* m_grid = nullptr;
};
