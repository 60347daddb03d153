#pragma once
// The view in which a table is shown and edited: one grid filling the view, with the
// table commands of the table frame's menu and tool bars. The table passes by value:
// owners copy it in with UpdateViewFromData and out with UpdateDataFromView.
#include <QWidget>
#include <string>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridOwner.h"

class CGridCtrl;
class CMainToolBar;
class CFrameTable;

class QUORFRAMEUI_EXPORT CViewTable : public QWidget, public CQRViewHooks, public CGridOwner {
 public:
  static constexpr int kGridId = 50868;
  static constexpr const char* kModifiedQuestion = "表格已修改，是否保存？";
  static constexpr const char* kTooLargeFormat =
      "表格共%d行%d列，超出了一个表格可容纳的%d个单元格，只显示前%d行%d列。";
  static constexpr const char* kFilter = "Quorsheet File(*.qsf)|*.qsf ||";
  static constexpr const char* kZoomSection = "Quorsheet_Dialog";
  static constexpr const char* kZoomKey = "ZoomView";
  enum : int {
    ID_CUT = 32953,
    ID_COPY = 32955,
    ID_PASTE = 32957,
    ID_MERGE = 32943,
    ID_UNMERGE = 32945,
    ID_H_LEFT = 32927,
    ID_H_CENTER = 32929,
    ID_H_RIGHT = 32931,
    ID_V_TOP = 32933,
    ID_V_CENTER = 32936,
    ID_V_BOTTOM = 32937,
    ID_SIZE_BOX = 32940,
    ID_ZOOM_BOX = 32958,
    ID_ROW_HEIGHT = 32959,
    ID_COL_WIDTH = 32961,
    ID_INSERT_ROW_ABOVE = 32869,
    ID_INSERT_ROW_BELOW = 32879,
    ID_INSERT_COL_LEFT = 32871,
    ID_INSERT_COL_RIGHT = 32881,
    ID_DELETE_ROW = 32875,
    ID_DELETE_COL = 32877,
    ID_FLIP_H = 32949,
    ID_FLIP_V = 32951,
    ID_KIND_TEXT = 32954,
    ID_KIND_RICH = 32867,
    ID_KIND_IMAGE = 32956,
    ID_KIND_FORMULA = 32960,
    ID_IMPORT_EXCEL = 32939,
    ID_EXPORT_EXCEL = 32942,
    ID_SAVE = 43087,
    ID_UNDO = 32787,
    ID_REDO = 32790,
    ID_CLOSE = 32972,
    ID_HELP = 32860,
    ID_OPEN = 32935,
    ID_SAVE_AS = 32973,
  };

  explicit CViewTable(QWidget* parent = nullptr);
  // Offers unsaved edits of a table that has a file before the grid goes.
  ~CViewTable() override;

  void UpdateViewFromData(CTableParam& table);
  void UpdateDataFromView(CTableParam& table);
  void UpdateDataFromSelectView(CTableParam& table);
  CGridCtrl* GetGrid() const { return m_pGrid; }
  CMainToolBar* GetToolBarFile() const;
  CMainToolBar* GetToolBarEdit() const;
  CMainToolBar* GetToolBarRich() const;
  CMainToolBar* GetToolBarFunc() const;
  // Every selected cell becomes an image cell showing item, in one undo step.
  void UpdateCellPreviewImage(ImageSetup& item);

  // The table differs from the one last loaded or saved.
  bool IsModified() const;
  // The grid's content becomes the saved state: no question until it changes again.
  void MarkSaved();
  // The same with the grid's content already read (the table just written).
  void MarkSaved(CTableParam&& saved);
  // The owner has settled the edits (saved or dropped them): no question when the view
  // goes.
  void ForgetEdits() { m_bAskOnDestroy = false; }

  // Runs a command of the menu and tool bars; false for one the view does not handle.
  bool OnCommand(int id);
  // Whether a command the view handles can run now.
  bool IsCommandEnabled(int id) const;

  void OnInitialUpdate() override;
  // Stores the zoom in the frame settings.
  void OnDestroy();

  void OnMenuitemCut();
  void OnMenuitemCopy();
  void OnMenuitemPaste();
  void OnMenuitemMerge();
  void OnMenuitemUnmerge();
  // Alignment: h or v of -1 keeps that part.
  void SetAlignment(int h, int v);
  void OnSelectFontSize();
  void OnSelectViewZoomed();
  void OnSelectViewZooming();
  void InsertLines(bool bRows, bool bAfter);
  // Asks for the height of the selected rows or the width of the selected columns, in
  // millimetres, and gives it to all of them in one step.
  void AskLineSize(bool bRows);
  void DeleteLines(bool bRows);
  void Flip(bool bHorizontal);
  void SetKind(int id);
  void OnMenuitemImexcel();
  void OnMenuitemExexcel();
  // Open and save: 1 when a file was read or written. A file read or written becomes
  // the view's file, so that the next Save goes to it.
  int OnMenuitemOpen();
  int OnMenuitemSaveas();
  int OnTableSave();
  void OnTableUndo();
  void OnTableRedo();
  void OnMenuitemContent();

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  int m_bAutoDelete = 1;
  int m_bMouseActivated = 1;
  CTableParam m_Table;
  CLinkExcelInfo m_LinkExcel;
  std::string m_sFilePath;
  int m_nTableSource = 0;
  double m_dZoom = 1.0;
  CTableParam m_SavedTable;
  int m_bScaleCombo = 0;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  CFrameTable* Frame() const;
  // Tool bar sync with the focus cell.
  void SyncToolBars(int row, int col);
  void SyncAlignButtons(int h, int v);
  void ShowZoom();
  void RedrawHeadings();
  CGridCtrl* m_pGrid = nullptr;
  bool m_bAskOnDestroy = true;
  bool m_bHasSavedState = false;
};
