#pragma once
// The text-output replacement dialog "设置文字输出替换": the grid library's list of
// replacements (text as typed, text written to the drawing, comment) in a grid whose
// last row is the placeholder "(New Item)". The list changes only on OK and "默认值".
#include <QDialog>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorStd/BillRecord.h"

class CGridCtrl;
class QPushButton;

class QUORFRAMEUI_EXPORT CDlgTurnText : public QDialog, public CGridOwner {
 public:
  // The CAD host's keep-focus query (WM_USER + 0x6D01): 1 keeps the focus here.
  int onAcadKeepFocus() const { return 1; }

  enum { IDD = 228, IDC_DEL = 126, IDC_RESET = 127, IDC_GRID = 50102 };
  static constexpr const char* kNewItem = "(New Item)";
  static constexpr const char* kResetQuestion = "Do you get back default？";
  static constexpr const char* kResetCaption = "Get back default";

  explicit CDlgTurnText(QWidget* parent = nullptr);
  ~CDlgTurnText() override;

  int OpenDlgDoModal();

  void DrawTableTitle();
  void UpdateViewFromData();
  // The entries the grid shows, the placeholder and empty rows left out.
  void UpdateDataFromView(BillRecord& list) const;
  void OnNew();
  void OnDel();
  void OnReset();
  void OnOK();
  // The placeholder: the marker in its first cell, or nothing in any cell.
  bool IsPlaceholderRow(int row) const;

  CGridCtrl* GetGrid() const { return m_pGrid; }
  QPushButton* Button(int id) const;

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

 private:
  void StyleCell(int row, int col);
  // Keeps exactly one placeholder row at the end.
  void EnsurePlaceholder();

  CGridCtrl* m_pGrid = nullptr;
};
