#pragma once
// The table editor: a non-modal window around the grid in which a table is made,
// edited, saved as a file or a header template and, with OK, drawn into the drawing.
#include <QDialog>

#include "QuorGrid/grid/CGridOwner.h"
#include "Quorsheet/CSheetEditor.h"

class CGridCtrl;
class CMainToolBar;
class QAction;
class QComboBox;
class QMenuBar;

class __attribute__((visibility("default"))) CTableDlg : public QDialog,
                                                         public CSheetEditor,
                                                         public CGridOwner {
 public:
  // Command ids of the menu and the two bars.
  enum : int {
    ID_NEW = 32830,
    ID_OPEN = 32831,
    ID_EDIT = 32834,
    ID_SAVE = 32872,
    ID_IMPORT = 32873,
    ID_EXPORT = 32874,
    ID_CLOSE = 32840,
    ID_CUT = 32795,
    ID_COPY = 32796,
    ID_PASTE = 32797,
    ID_DEL_ROW = 32803,
    ID_DEL_COL = 32804,
    ID_H_FLIP = 32838,
    ID_V_FLIP = 32839,
    ID_IN_ROW = 32799,
    ID_IN_B_ROW = 32807,
    ID_IN_COL = 32800,
    ID_IN_B_COL = 32810,
    ID_ROWH = 32801,
    ID_COLW = 32802,
    ID_IMAGE_SELECT = 32835,
    ID_IMAGE_DRAW = 32836,
    ID_IMAGE_DELETE = 32837,
    ID_TURN_DLG = 32867,
    ID_TITLE_INS = 32787,
    ID_TITLE_ADD = 32786,
    ID_TITLE_MAN = 32788,
    ID_HELP = 32841,
    ID_KIND_TEXT = 32878,
    ID_KIND_IMAGE = 32879,
    ID_KIND_FORMULA = 32887,
    ID_H_LEFT = 32857,
    ID_H_CENTER = 32858,
    ID_H_RIGHT = 32859,
    ID_V_TOP = 32860,
    ID_V_CENTER = 32861,
    ID_V_BOTTOM = 32862,
    ID_SIZE_BOX = 32863,
    ID_MERGE = 32864,
    ID_UNMERGE = 32865,
    ID_TURN_TEXT = 32866,
    ID_EDIT2NEW = 32868,
    ID_LOAD_SAVE = 32871,
    ID_ZOOM_BOX = 32883,
    ID_UNDO = 32900,
    ID_IMAGE_CONFIG = 32889,
    ID_IMAGE_BATCH = 32891,
  };
  // Where the switch of the output text replacement and the zoom are kept.
  static constexpr const char* kTurnSection = "FKEY_TURNTEXT_CFG";
  static constexpr const char* kTurnKey = "DWG_B_TEXTTURN";
  static constexpr const char* kZoomSection = "Quorsheet_Dialog";
  static constexpr const char* kZoomKey = "ZoomView";

  explicit CTableDlg(QWidget* parent = nullptr);
  ~CTableDlg() override;

  bool HasWindow() const override { return !m_bGone; }
  void DestroyWindow() override;
  void InitDialog() override;
  void ShowNormal() override;
  void Minimize() override;
  void Hide() override;
  CTableParam TableFromView() override;
  void UpdateCellPreviewImage(const sCellText& picture) override;
  std::vector<sCellText> SelectedCells() override;
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  CGridCtrl* Grid() const { return m_pGrid; }
  CMainToolBar* FileBar() const { return m_pFileBar; }
  CMainToolBar* EditBar() const { return m_pEditBar; }
  QComboBox* ZoomBox() const { return m_pZoomBox; }
  QComboBox* SizeBox() const { return m_pSizeBox; }
  // The menu item or the bar button of a command id (null when it has none).
  QAction* MenuAction(int id) const;
  QAction* BarAction(int id) const;
  // Runs a command of the menu or the bars.
  void RunCommand(int id);

  // The commands, also reached through the menus and their keys.
  void InsertRow() { InsertLines(true, false); }
  void DeleteRow() { DeleteLines(true); }
  void InsertCol() { InsertLines(false, false); }
  void DeleteCol() { DeleteLines(false); }
  // Lines as many as the selection holds, above or left of it (after: below or right),
  // each as high or wide as the selected line in its place.
  void InsertLines(bool rows, bool after);
  void DeleteLines(bool rows);
  void MergeCells();
  void UnmergeCells();
  void Cut();
  void Copy();
  void Paste();
  // Mirrors the whole table left to right (horizontal) or top to bottom.
  void Flip(bool horizontal);
  // The selection becomes text (0), image (1) or formula (6) cells.
  void SetKind(int kind);
  // -1 keeps that part of each cell's alignment.
  void SetAlignment(int h, int v);
  void DeleteImages();
  // The picture settings of the first image cell of the selection's first row: for it
  // alone (its picture and view too), or for every image cell selected (batch).
  void ImageSettings(bool batch);
  // The size box's number as the selection's text height or picture scale.
  void OnSelectFontSize();
  // The zoom box read; rewriting its text only when the edit is done.
  void OnSelectViewZoomed() { ApplyZoom(true); }
  void OnSelectViewZooming() { ApplyZoom(false); }
  // The output text replacement switched over; its list edited.
  void ToggleTurnText();
  void EditTurnText();
  bool TurnTextOn() const;
  // The last confirmed table and the grid's exchange places.
  void SwapAutoSave();
  void ExportExcel();
  void UndoEdit();
  // Ask the height of the selected rows or the width of the selected columns.
  void SetRowHeight();
  void SetColWidth();
  // The size given to the selected rows (mode 0) or columns (mode 1); the dialog's work.
  void ApplySize(int mode, double mm);
  // Asks a name and writes the selected cells as a header template.
  void SaveAsHeader();
  // Asks a template's name and shows its table in the grid.
  void InsertHeader();
  // Looks at and deletes header templates.
  void ManageHeaders();
  // Ask the host to take selected drawing entities as the current cell's picture, and
  // to draw the selected cells' pictures and texts.
  void PickPicture();
  void DrawPictures();
  // A new table through the new-table dialog; the host picks a drawn table; the
  // import window.
  void NewTable();
  void EditFromDrawing();
  void ImportExcel();
  void OpenFile();
  void SaveFile();
  // A picked part of a table becomes a whole one: its structure commands come back.
  void Edit2New();
  // The menu's texts from the language file.
  void SetMenuStrings();
  // Shows the bars and menu items of a whole table or of part of one.
  void OnInitToolBarMenu();
  // Takes the grid's table, auto-saves it and asks the host to draw it.
  void OnOK();

  // Where templates and the auto-save file go (the per-user table library by default).
  std::string m_sFolder;
  double m_dZoom = 1.0;
  // 0: the size box lists text heights; 1: picture scales.
  int m_nSizeComboMode = 0;

  // Below this width or height the controls keep the layout of this size (cut off
  // instead of squeezed).
  static constexpr int kMinLayout = 180;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Minimised, the editor parks at the lower right of the host window; restored, it
  // goes back where it was.
  void changeEvent(QEvent* e) override;

 private:
  // The selection, or the focus cell when nothing is selected; invalid when neither.
  struct Range {
    int r1 = -1, c1 = -1, r2 = -1, c2 = -1;
    bool Valid() const { return r1 >= 0 && c1 >= 0 && r2 >= r1 && c2 >= c1; }
  };
  Range Selection() const;
  void ShowTable(CTableParam table);
  // The column letters and row numbers again after lines came or went.
  void RedrawTitle();
  void ApplyZoom(bool rewrite);
  void ShowZoom();
  void ShowTextSizes(double h);
  void ShowImageScales(double s);
  void SyncToolBars(int row, int col);
  void SyncAlign(int h, int v);
  void SyncKind(int kind);
  bool HasDocument() const;
  // As a caller's editor goes: its follow-up, when a table was confirmed.
  void RunFollowUp();

  CGridCtrl* m_pGrid = nullptr;
  // Holds the menu, bars, grid and buttons: laid out at no less than kMinLayout.
  QWidget* m_pContent = nullptr;
  QRect m_NormalGeometry;
  bool m_bParked = false;
  QMenuBar* m_pMenuBar = nullptr;
  CMainToolBar* m_pFileBar = nullptr;
  CMainToolBar* m_pEditBar = nullptr;
  QComboBox* m_pZoomBox = nullptr;
  QComboBox* m_pSizeBox = nullptr;
  bool m_bGone = false;
};
