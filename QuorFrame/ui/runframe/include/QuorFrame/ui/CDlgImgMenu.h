#pragma once
// The image-menu window: a small borderless tool window with a tab per group of a
// ".mni" menu and a grid of picture buttons under it, page by page. Double-clicking a
// picture runs its script through the function registry; with a modifier key held a
// single click opens it in the editor, shows it in the file browser or runs it with its
// input form. Windows are registered under "IMGMENU" and the canonical path of the menu
// file, so two different files never share a window.
#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

#include "QuorCtrl/window/CMagDialog.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/ui/CViewQuorGrid.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorStd/CWndRegistry.h"

class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;

class QUORFRAMEUI_EXPORT CDlgImgMenu : public CMagDialog, public CRegWnd, public CGridOwner {
 public:
  enum {
    IDD = 201,
    IDC_GRID = 50010,
    IDC_DRAG = 263,
    IDC_NOTEPAD = 270,
    IDC_RELOAD = 271,
    IDC_ADDNEW = 272,
    IDC_TITLE = 2085,
    IDC_MINI = 269,
    IDC_CLOSE = 268,
    IDC_TAB = 201,
    IDC_PAGEUP = 219,
    IDC_PAGEDOWN = 220,
    IDC_PAGEVIEW = 233,
    IDC_OK = 2014,
  };
  static constexpr const char* kKeyPrefix = "IMGMENU";
  static constexpr const char* kSection = "IMG_MENU_DLG";
  // Registered functions the buttons run.
  static constexpr const char* kRunScript = "QC_OpenRunScript";
  static constexpr const char* kOpenScript = "QC_OpenFrameScript";
  // The keep-focus query of the CAD host, answered with 1.
  static constexpr unsigned kAcadKeepFocus = 0x7101;
  // Height of the window minimised to its title strip.
  static constexpr int kStripHeight = 24;

  explicit CDlgImgMenu(QWidget* pParent = nullptr);
  ~CDlgImgMenu() override;

  // The window of the menu file, shown non-modally: an open window of the same file is
  // restored and raised unless bNewWindow asks for a second one.
  static CDlgImgMenu* OpenDlgDoNoModal(QWidget* pParent, const std::string& path, int bNewWindow);
  // The registry key of a menu file: the prefix and the file's canonical path.
  static std::string KeyOf(const std::string& path);
  // The edited lines of a menu file shown in its window (opened or found) without
  // reading or writing the file: the editor's preview of an unsaved menu. False when
  // no window could show them.
  static bool PreviewMenuLines(const std::string& path, const std::vector<std::string>& lines);
  static void GetDefaultContent(std::vector<std::string>& lines) {
    JImgMenuArray::GetDefaultContent(lines);
  }

  int OpenDlgDoModal();
  // The menu as a child window of pParent (no registry key: a chosen button becomes the
  // shared result). 1 when made.
  int CreateDlgChild(QWidget* pParent);
  // Sets the add command and shows the add button.
  void SetCmdAddNew(const std::string& command);
  // Rebuilds tabs and grid from the menu; reread first stores the position, reads the
  // file again and remakes every picture.
  void ReLoad(int reread);
  // Shows the menu of lines in memory (see PreviewMenuLines).
  void ShowLines(const std::vector<std::string>& lines);
  void OnSelPage(int group);
  void UpdateViewFromData(JImgMenuItem& group);
  void UpdateDataFromView();
  // Acts on the button in a cell of the page shown, as the modifier keys say.
  void RunGirdItem(int row, int column);
  void OnBnClickedBtnOk();
  void OnBtnMini();
  void OnBtnCtrlSetting();
  void OnBtnNotepad();
  void OnBtnReload() { ReLoad(1); }
  void OnClickedBtnAddnew();
  void OnBtnPageup();
  void OnBtnPagedown();
  void OnGridRClick(int row, int column);
  int onAcadKeepFocus() const { return 1; }

  // CRegWnd
  bool HasWindow() const override { return m_bCreated && !m_bDestroyed; }
  void DestroyWindow() override { close(); }
  // CGridOwner
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  QToolButton* m_btnDrag = nullptr;
  QToolButton* m_btnNotepad = nullptr;
  QToolButton* m_btnReload = nullptr;
  QLabel* m_stTitle = nullptr;
  QToolButton* m_btnMini = nullptr;
  QToolButton* m_btnClose = nullptr;
  QToolButton* m_btnPageDown = nullptr;
  QToolButton* m_btnPageUp = nullptr;
  QLabel* m_stPageView = nullptr;
  QTabBar* m_tabDwgFile = nullptr;
  QWidget* m_tabFrame = nullptr;
  QPushButton* m_btnOk = nullptr;
  QToolButton* m_btnAddNew = nullptr;
  std::string m_sWndKey;
  std::string m_sChoiceCmd;
  CViewQuorGrid m_grid;
  int m_nDlgState = 1;
  std::string m_sFilePath;
  JImgMenuArray m_menu;
  int m_aSize[4] = {10, 10, 10, 10};  // normal width, second width, normal height, second height
  int m_nCurDwg = 0;
  std::string m_sCmdAddNew;
  // The modifier keys of the mouse event that led to the last grid notice.
  Qt::KeyboardModifiers m_mouseModifiers;

 protected:
  int OnInitDialog() override;
  void OnDestroy() override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void OnSizeByPreview();
  void UpDialogState();
  int SelectedGroup() const;
  std::string JoinSelectedPaths(const JImgMenuItem& group) const;
  void Choose(const std::string& path, const JImgMenuItem& group);
  void KeepButtonsInPlace();

  bool m_bCreated = false;
  bool m_bDestroyed = false;
  bool m_bRefused = false;  // its file was there but could not be read as a menu
  // Set by the double-click event of a gesture, so that the release that ends it (and
  // may report one more click) does not act a second time.
  bool m_bInDouble = false;
  QPoint m_mousePos;  // of the last mouse button event on the grid, viewport coordinates
  QPoint m_dragOffset;
  bool m_bDragging = false;
};
