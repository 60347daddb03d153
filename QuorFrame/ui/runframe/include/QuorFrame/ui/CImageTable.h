#pragma once
// A child window with a read-only picture grid, its own page buttons and page caption,
// showing a list of preview items one page at a time. A double-click on a picture
// shows it (when m_bImageDialog is set) and tells the owner through m_notifyParent.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorView/ImageSetupArray.h"

class CTableParam;
class QLabel;
class QPushButton;

class QUORFRAMEUI_EXPORT CImageTable : public QWidget, public CGridOwner {
 public:
  enum : int {
    kGridId = 50031,
    kPageUpId = 219,
    kPageDownId = 220,
    kPageInfoId = 5017,
    // Sent to the owner after a double-click on a picture cell.
    kNotifyDblClk = 0x0400 + 10,
  };

  explicit CImageTable(QWidget* parent = nullptr);
  ~CImageTable() override;

  void Init() {}
  void Reset();
  void UpdatePageInfo();
  void UpdateViewFromData(CTableParam& table);
  void UpdateDataFromView(CTableParam& table);
  void OnGetBlockOrder();
  int GetCurSel(int nRow, int nCol) const;
  int GetCurSel() const;
  // Shows the page of item nIndex (clamped) and selects its cell; nothing is selected
  // for an empty list. Always 1.
  int SetCurSel(int nIndex);
  int GetCurPageSel() const;
  int SetCurPageSel(int nPos);
  // Stores the page geometry and fits the window to the cells.
  void OnUpdateRowCol(int nRows, int nCols);
  void OnUpdateRowCol();
  // Every cell gets an equal share of the window.
  void OnSizeByRowCol();
  // Makes the page buttons and the caption once. Always 1.
  int CreateButtons();
  void SetResizeByClient(int bOn);
  void OnBtnPageup();
  void OnBtnPagedown();

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  CGridCtrl m_Grid;
  QPushButton* m_pBtnPageUp = nullptr;
  QPushButton* m_pBtnPageDown = nullptr;
  QLabel* m_pPageInfo = nullptr;
  int m_bImageDialog = 1;
  int m_bResizeByClient = 1;
  int m_nRows = 0;
  int m_nCols = 0;
  int m_nCurPage = 0;
  int m_nPageCount = 0;
  double m_dRowHeight = 25.0;
  double m_dColWidth = 25.0;
  ImageSetupArray m_Images;
  int m_nImageColor = 1;
  int m_nImageWOrB = 0;
  int m_bButtonsCreated = 0;
  double m_dTextScale = 1.0;
  // The owner's message hook (message, wParam, lParam).
  std::function<void(unsigned, std::uintptr_t, void*)> m_notifyParent;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Layout();
  // Opens the preview of a cell's picture; a hook so that tests can see it without a
  // modal dialog.
  void ShowPreview(const ImageSetup& item);
};
