/*
 * Shows a menu file as a small frameless window with one tab per group, a grid of picture buttons
 * for the current group and a strip of tool buttons on top. OpenDlgDoNoModal registers the window
 * under a key made from the file's path; a window without a key hands its choice back as a result
 * instead. m_menu holds the data, m_nCurDwg says which group the grid shows, and the selection has
 * to be copied from the grid to that group before the index changes or the menu is saved. Mouse
 * data noted in eventFilter is used by OnGridNotify, which passes the button on to RunGirdItem.
 * Closing writes the selection and the window place back.
 */
#include "QuorFrame/ui/CDlgImgMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgImage3D.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ui/CGLView.h"
#include "QuorView/JImage.h"
#include "platform/Encoding.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSmall = 16;  // side of the title strip's buttons
constexpr int kTabTop = 18;    // top of the tab control
constexpr int kMinWidth = 150;

// The parent owns the button, so nobody deletes it by hand. A null tip leaves the button without a
// tooltip.
QToolButton* SmallButton(QWidget* parent, const char* text, const char* tip, int id) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromUtf8(text));
  if (tip) b->setToolTip(QString::fromUtf8(tip));
  b->setAutoRaise(true);
  b->setFixedSize(kSmall, kSmall);
  QFont f = b->font();
  f.setPixelSize(11);
  b->setFont(f);
  CResizingDialog::SetDlgCtrlID(b, id);
  return b;
}

// Other modifiers, such as the keypad or Meta flag, do not count, so a click with one of them is
// handled as a plain click.
bool IsModifier(Qt::KeyboardModifiers m) {
  return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

// The grid is a member and also a Qt child of this window. As a member it is destroyed before the
// QWidget base, which takes it off the list of children, so Qt does not delete it a second time.
CDlgImgMenu::CDlgImgMenu(QWidget* pParent) : CMagDialog(IDD, pParent), m_grid(this) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  m_bShowSizeGrip = 0;
  m_bRememberSize = 0;
  BuildControls();
}

CDlgImgMenu::~CDlgImgMenu() {
  // Deleted without closing (by its owner): the registry must not keep it.
  if (!m_bDestroyed && !m_sWndKey.empty() &&
      STDGlobeInfo()->WndLookUp(m_sWndKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sWndKey, std::string(), 0);
}

void CDlgImgMenu::BuildControls() {
  m_btnDrag = SmallButton(this, "⠿", nullptr, IDC_DRAG);
  m_btnDrag->setCursor(Qt::SizeAllCursor);
  m_btnNotepad = SmallButton(this, "设", "编辑菜单", IDC_NOTEPAD);
  m_btnReload = SmallButton(this, "刷", "更新菜单", IDC_RELOAD);
  m_btnAddNew = SmallButton(this, "加", "添加Quorcode组", IDC_ADDNEW);
  m_btnMini = SmallButton(this, "小", nullptr, IDC_MINI);
  m_btnMini->setCheckable(true);
  m_btnClose = SmallButton(this, "关", nullptr, IDC_CLOSE);
  m_stTitle = new QLabel(this);
  m_stTitle->setAlignment(Qt::AlignCenter);
  SetDlgCtrlID(m_stTitle, IDC_TITLE);
  m_tabFrame = new QWidget(this);
  m_tabFrame->setObjectName("imgMenuTabFrame");
  m_tabFrame->setStyleSheet("#imgMenuTabFrame { border: 1px solid palette(mid); }");
  // Only a border around the grid: made after the grid, it would lie over it and take
  // its clicks.
  m_tabFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_tabFrame->lower();
  m_tabDwgFile = new QTabBar(this);
  m_tabDwgFile->setDrawBase(false);
  m_tabDwgFile->setExpanding(false);
  m_tabDwgFile->setUsesScrollButtons(true);
  m_tabDwgFile->setStyleSheet("QTabBar::tab { min-width: 10px; padding: 2px 5px; }");
  SetDlgCtrlID(m_tabDwgFile, IDC_TAB);
  m_btnPageUp = SmallButton(this, "▲", "上页", IDC_PAGEUP);
  m_btnPageDown = SmallButton(this, "▼", "下页", IDC_PAGEDOWN);
  m_btnPageUp->setFixedSize(20, 20);
  m_btnPageDown->setFixedSize(20, 20);
  m_stPageView = new QLabel(QStringLiteral("000 / 000"), this);
  SetDlgCtrlID(m_stPageView, IDC_PAGEVIEW);
  m_btnOk = new QPushButton(QString::fromUtf8("确定"), this);
  m_btnOk->setFixedSize(44, 22);
  m_btnOk->setAutoDefault(false);
  SetDlgCtrlID(m_btnOk, IDC_OK);
  SetDlgCtrlID(&m_grid, IDC_GRID);
  m_grid.setParent(this);
  m_grid.SetOwner(this);
  m_grid.viewport()->installEventFilter(this);
  // The grid holds the keyboard while the menu is open and takes every key: the menu's
  // own keys are read before it.
  m_grid.installEventFilter(this);
  // A button's picture is made when its card is first wanted, not when the menu is read.
  m_grid.m_fnWantPictures = [this](int first, int count) {
    // The group index can be out of range while the menu is empty.
    if (m_nCurDwg < 0 || m_nCurDwg >= m_menu.GetSize()) return;
    JImgMenuItem& group = m_menu[m_nCurDwg];
    group.GetPreviews(first, count);
    // The end is cut to the shortest of the request, the group's previews and the grid's own list.
    // With first 9, count 9 and 12 entries in both lists, pictures 9 to 11 are copied.
    const int end =
        std::min({first + count, group.m_aPreviews.GetSize(), m_grid.m_Images.GetSize()});
    for (int i = first; i < end; ++i) m_grid.m_Images[i] = group.m_aPreviews[i];
  };

  connect(m_btnNotepad, &QToolButton::clicked, this, [this] { OnBtnNotepad(); });
  connect(m_btnReload, &QToolButton::clicked, this, [this] { OnBtnReload(); });
  connect(m_btnAddNew, &QToolButton::clicked, this, [this] { OnClickedBtnAddnew(); });
  connect(m_btnMini, &QToolButton::clicked, this, [this] { OnBtnMini(); });
  connect(m_btnClose, &QToolButton::clicked, this, [this] { close(); });
  connect(m_btnPageUp, &QToolButton::clicked, this, [this] { OnBtnPageup(); });
  connect(m_btnPageDown, &QToolButton::clicked, this, [this] { OnBtnPagedown(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnBnClickedBtnOk(); });
  // The flag is off while ReLoad rebuilds the tabs, so only changes made outside that rebuild
  // switch the group.
  connect(m_tabDwgFile, &QTabBar::currentChanged, this, [this](int i) {
    if (m_bCreated) OnSelPage(i);
  });
  m_btnDrag->installEventFilter(this);
}

// Brings different spellings of one path to the same key, so that "x/../menu" and "menu" find the
// same window. weakly_canonical also accepts a path whose last parts do not exist. If it fails,
// the absolute path is tidied as text alone.
std::string CDlgImgMenu::KeyOf(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  const fs::path canonical = fs::weakly_canonical(p, ec);
  return std::string(kKeyPrefix) + (ec ? p.lexically_normal().string() : canonical.string());
}

// With bNewWindow 0, a window already open for this file is brought to the front and returned.
// Otherwise a new one is made, which deletes itself when closed, so the caller must not delete it
// or keep the pointer past that. Returns null when the file was refused.
CDlgImgMenu* CDlgImgMenu::OpenDlgDoNoModal(QWidget* pParent, const std::string& path,
                                           int bNewWindow) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string key = g->WndGetKey(KeyOf(path), std::string(), bNewWindow);
  if (!bNewWindow) {
    CRegWnd* w = g->WndLookUp(key, std::string());
    if (auto* dlg = dynamic_cast<CDlgImgMenu*>(w); dlg && dlg->HasWindow()) {
      // State 0 shows the title strip alone; OnBtnMini turns it into state 1, so the buttons can
      // be seen again.
      if (dlg->m_nDlgState == 0) dlg->OnBtnMini();
      dlg->showNormal();
      dlg->raise();
      dlg->activateWindow();
      return dlg;
    }
  }
  auto* dlg = new CDlgImgMenu(pParent);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->m_sWndKey = key;
  dlg->m_sFilePath = path;
  dlg->show();
  // The flag is set in OnInitDialog, so it can be tested only after show(). The window is
  // registered further down, which keeps a refused one out of the registry.
  if (dlg->m_bRefused) {
    dlg->close();
    return nullptr;
  }
  g->WndSetAt(key, std::string(), dlg);
  return dlg;
}

// Opens the window of this path, or takes the one already open, and then replaces the menu in it
// with the given lines. False means that the file at the path exists but could not be loaded as a
// menu.
bool CDlgImgMenu::PreviewMenuLines(const std::string& path, const std::vector<std::string>& lines) {
  CDlgImgMenu* dlg = OpenDlgDoNoModal(nullptr, path, 0);
  if (!dlg) return false;
  dlg->ShowLines(lines);
  return true;
}

int CDlgImgMenu::OpenDlgDoModal() { return exec(); }

// Embeds the menu in another widget instead of giving it a window of its own. No key is set on
// this way, so Choose treats it like the modal form.
int CDlgImgMenu::CreateDlgChild(QWidget* pParent) {
  if (!pParent) return 0;
  setParent(pParent, Qt::Widget);
  show();
  return 1;
}

void CDlgImgMenu::SetCmdAddNew(const std::string& command) {
  m_sCmdAddNew = command;
  m_btnAddNew->setVisible(!command.empty());
}

// Reads the saved state, gives the grid its first shape, loads the file and then fills the view
// through ReLoad. The grid's buttons and page label must be connected before Init and the first
// OnUpdateRowCol.
int CDlgImgMenu::OnInitDialog() {
  CMagDialog::OnInitDialog();
  m_bCreated = true;
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  m_nDlgState = static_cast<int>(plat::GetPrivateProfileInt(kSection, "DlgState", 1, sett.c_str()));
  m_nCurDwg = static_cast<int>(plat::GetPrivateProfileInt(kSection, "nCurDwg", 0, sett.c_str()));
  m_btnOk->setVisible(!m_sChoiceCmd.empty());
  m_btnAddNew->setVisible(!m_sCmdAddNew.empty());
  m_grid.m_bImageMode = 1;
  m_grid.m_pBtnPageUp = m_btnPageUp;
  m_grid.m_pBtnPageDown = m_btnPageDown;
  m_grid.m_pPageInfo = m_stPageView;
  m_grid.SetListMode(true);
  m_grid.SetEditable(false);
  // A starting shape of 3 by 3 cells; UpdateViewFromData replaces the counts and cell sizes with
  // those of the group.
  m_grid.m_dRowHeight = 25;
  m_grid.m_dColWidth = 25;
  m_grid.SetRowCount(3);
  m_grid.SetColumnCount(3);
  m_grid.Init();
  m_grid.OnUpdateRowCol(3, 3);
  std::error_code ec;
  // An empty path or a file that does not exist is no refusal: the window opens without groups,
  // and ShowLines can fill it later.
  if (!m_sFilePath.empty() && fs::exists(m_sFilePath, ec) && !m_menu.LoadToolbarFile(m_sFilePath, 1, 0)) {
    // Refused (too large, damaged): said already; an empty window would only invite
    // writing the menu's place into a file that is not a menu.
    m_bRefused = true;
    // OnDestroy saves only while this flag is set, so the close that follows a refusal writes
    // neither the menu file nor the window place.
    m_bCreated = false;
    return 1;
  }
  m_sSettFile = sett;
  CWndOpr::LoadWindowPlace(this, m_menu.m_sMenuName, sett, 0);
  ReLoad(0);
  return 1;
}

// With reread 0 the tabs and the grid are rebuilt from m_menu as it stands. Otherwise the current
// group and selection are first written to the file and the file is then read again, so that both
// survive the reload.
void CDlgImgMenu::ReLoad(int reread) {
  if (reread) {
    UpdateDataFromView();
    m_menu.m_nCurGroup = SelectedGroup();
    m_menu.SaveToolbarPostion(m_sFilePath);
    m_menu.LoadToolbarFile(m_sFilePath, 1, 0);
  }
  m_stTitle->setText(QString::fromStdString(m_menu.m_sMenuName));
  setWindowTitle(QString::fromStdString(m_menu.m_sMenuName));
  const bool wasCreated = m_bCreated;
  m_bCreated = false;  // tab changes below are not the user's
  while (m_tabDwgFile->count() > 0) m_tabDwgFile->removeTab(0);
  for (const JImgMenuItem& g : m_menu) {
    const int i = m_tabDwgFile->addTab(QString::fromStdString(g.m_sGroupName));
    m_tabDwgFile->setTabToolTip(i, QString::fromStdString(g.m_sGroupTip));
  }
  m_bCreated = wasCreated;
  // A current group outside the menu (a hand-edited header) shows the first group:
  // the tab row always has a tab selected, and its group must be the one shown.
  if (m_menu.m_nCurGroup < 0 || m_menu.m_nCurGroup >= m_tabDwgFile->count()) m_menu.m_nCurGroup = 0;
  // False only for a menu without groups, since the index was brought into range above.
  if (m_menu.m_nCurGroup < m_tabDwgFile->count()) {
    // setCurrentIndex would call OnSelPage through the signal. The group is filled directly below,
    // so the signal is held back, and m_nCurDwg is set before the view is filled.
    m_bCreated = false;
    m_tabDwgFile->setCurrentIndex(m_menu.m_nCurGroup);
    m_bCreated = wasCreated;
    m_nCurDwg = m_menu.m_nCurGroup;
    UpdateViewFromData(m_menu[m_nCurDwg]);
  } else {
    // With no group to show, UpdateViewFromData is not called, so the layout and the window size
    // have to be set here.
    OnSizeByPreview();
    UpDialogState();
  }
}

// Replaces the menu's contents with lines that need not be in the file yet, and stays on the group
// being viewed.
void CDlgImgMenu::ShowLines(const std::vector<std::string>& lines) {
  UpdateDataFromView();
  m_menu.m_nCurGroup = SelectedGroup();
  const int keep = m_menu.m_nCurGroup;
  m_menu.LoadToolbarLines(lines, m_sFilePath, 1, 0);
  // The load may set its own current group, so the kept one is put back after it. If the new lines
  // have fewer groups, ReLoad goes to the first: a kept index of 3 with 2 groups becomes 0.
  if (keep >= 0) m_menu.m_nCurGroup = keep;
  ReLoad(0);
  show();
  raise();
}

// Gives -1 when no tab is selected or the tab has no group in m_menu; callers test for that before
// indexing.
int CDlgImgMenu::SelectedGroup() const {
  const int i = m_tabDwgFile->currentIndex();
  return i >= 0 && i < m_menu.GetSize() ? i : -1;
}

// The order matters. Pictures, cell sizes and page number are set before OnUpdateRowCol lays out
// the grid, and the selection comes after it. KeepButtonsInPlace undoes what filling the page
// switched on. OnSizeByPreview then measures the finished grid, and UpDialogState applies the size
// it worked out.
void CDlgImgMenu::UpdateViewFromData(JImgMenuItem& group) {
  group.MoidfyNoValidDate();
  // Places for every button; the grid asks for the pictures of the page it shows.
  group.GetPreviews(0, 0);
  m_grid.m_Images = group.m_aPreviews;
  m_grid.m_dRowHeight = group.m_dCellHeight;
  m_grid.m_dColWidth = group.m_dCellWidth;
  m_grid.m_nImageColor = group.m_nColorful;
  m_grid.m_nImageWOrB = group.m_nBlackBack;
  m_grid.SetListMode(group.m_nShowTip != 0);
  m_grid.m_nCurPage = 0;
  m_grid.OnUpdateRowCol(group.m_nRowCount, group.m_nColCount);
  m_grid.SetCurSel(group.m_nCurSel);
  KeepButtonsInPlace();
  OnSizeByPreview();
  UpDialogState();
  update();
}

// Only the selection goes back, and it goes to the group m_nCurDwg names, so this has to run
// before that index changes. The range test covers an empty menu and an index read from the
// settings file.
void CDlgImgMenu::UpdateDataFromView() {
  if (m_nCurDwg >= 0 && m_nCurDwg < m_menu.GetSize()) m_menu[m_nCurDwg].m_nCurSel = m_grid.GetCurSel();
}

// Stores the selection of the group being left before showing the new one. The value -100 skips
// that step and, being no valid index, refills nothing: the current index is brought into range
// and the window repainted.
void CDlgImgMenu::OnSelPage(int group) {
  if (group == m_nCurDwg) return;
  if (group != -100) {
    UpdateDataFromView();
    m_nCurDwg = group;
  }
  if (m_nCurDwg < 0 || m_nCurDwg >= m_menu.GetSize()) m_nCurDwg = 0;
  if (group >= 0 && group < m_menu.GetSize()) UpdateViewFromData(m_menu[group]);
  update();
}

// Places every control around the grid's present size and notes the window size for UpDialogState.
// For a grid of 75 by 75 and tabs 20 high, W is max(81, 147) = 147 and H is 20 + 75 + 30 = 125.
// With the top at 18 that gives R = 147 and B = 143, so the window becomes 148 by 144.
void CDlgImgMenu::OnSizeByPreview() {
  const int tabH = m_tabDwgFile->sizeHint().height();
  const int gridW = m_grid.width(), gridH = m_grid.height();
  const int L = 0, T = kTabTop;
  const int W = std::max(gridW + 6, kMinWidth - 3);
  const int H = tabH + gridH + 30;
  const int R = L + W, B = T + H;
  m_tabDwgFile->setGeometry(L, T, W, tabH);
  // The frame starts one pixel inside the tab row so that the two join, and is one pixel taller so
  // that its bottom still falls on B.
  m_tabFrame->setGeometry(L, T + tabH - 1, W, H - tabH + 1);
  m_grid.move(L + 3, T + tabH + 2);
  const int w = m_btnPageUp->width(), h = m_btnPageUp->height();
  m_btnPageUp->move(L + 3, B - 3 - h);
  m_btnPageDown->move(L + w + 3, B - 3 - h);
  m_btnOk->move(R - 3 - m_btnOk->width(), B - 3 - m_btnOk->height());
  int labelW = R - L - 6 - 2 * w - 4;
  // The page label gives up the OK button's width and a gap of 3 only when that button is shown.
  if (!m_sChoiceCmd.empty()) labelW -= m_btnOk->width() + 3;
  const int hl = m_stPageView->sizeHint().height();
  // Centres the label on the page buttons. With buttons 20 high and a label 14 high, the label
  // starts at B - 20 and the buttons at B - 23, and both have their middle at B - 13.
  m_stPageView->setGeometry(L + 2 * w + 8, B - 3 - (h + hl) / 2, std::max(0, labelW), hl);
  // Title strip: drag handle, edit, reload, add, name, minimise, close.
  int x = 0;
  for (QToolButton* b : {m_btnDrag, m_btnNotepad, m_btnReload, m_btnAddNew}) {
    // A hidden add button takes no room, so the title starts further left.
    if (b == m_btnAddNew && m_sCmdAddNew.empty()) continue;
    b->move(x, 1);
    x += kSmall + 1;
  }
  m_btnMini->move(R - 2 * kSmall - 1, 1);
  m_btnClose->move(R - kSmall, 1);
  // The title fills what is left between the two button groups. With R = 147 and three buttons on
  // the left, x is 51, so it runs from 53 to 113 and the next button starts at 114. The max keeps
  // the width from going negative.
  m_stTitle->setGeometry(x + 2, 1, std::max(0, R - 2 * kSmall - 4 - x), kSmall);
  m_aSize[0] = R + 1;
  m_aSize[2] = B + 1;
}

// Turns m_nDlgState into a fixed window size. State 0 keeps the normal width but only the strip's
// height, and state 2 takes the second pair in m_aSize. Any other number, which a settings file
// could hold, is shown like state 1.
void CDlgImgMenu::UpDialogState() {
  const bool mini = m_nDlgState == 0;
  m_btnMini->setChecked(mini);
  const int w = m_nDlgState == 2 ? m_aSize[1] : m_aSize[0];
  const int h = mini ? kStripHeight : (m_nDlgState == 2 ? m_aSize[3] : m_aSize[2]);
  setMinimumSize(0, 0);
  setFixedSize(w, h);
}

// Going to the strip does not remember where it came from: state 2 becomes 0, and the next call
// gives 1. The button's check mark is set from the state in UpDialogState.
void CDlgImgMenu::OnBtnMini() {
  m_nDlgState = m_nDlgState ? 0 : 1;
  UpDialogState();
}

void CDlgImgMenu::OnBtnCtrlSetting() {
  m_nDlgState = m_nDlgState == 2 ? 1 : 2;
  UpDialogState();
}

void CDlgImgMenu::OnBtnPageup() {
  --m_grid.m_nCurPage;
  // This has to come before KeepButtonsInPlace, because filling the page is what makes the cells
  // editable again.
  m_grid.UpdatePageInfo();
  KeepButtonsInPlace();
}

void CDlgImgMenu::OnBtnPagedown() {
  ++m_grid.m_nCurPage;
  m_grid.UpdatePageInfo();
  KeepButtonsInPlace();
}

void CDlgImgMenu::KeepButtonsInPlace() {
  // Filling a page makes the picture grid editable with cells that swap when dragged;
  // here a cell stands for a button of the file, so neither may happen.
  m_grid.SetEditable(false);
  m_grid.m_bCellSwapDrag = false;
  m_grid.EnableDragAndDrop(false);
}

void CDlgImgMenu::OnBtnNotepad() { STDGlobeInfo()->RunFunction(kOpenScript, m_sFilePath); }

void CDlgImgMenu::OnClickedBtnAddnew() {
  if (m_sCmdAddNew.empty()) return;
  std::vector<std::string> none;
  STDGlobeInfo()->RunFunction(m_sCmdAddNew, none, this, 1);
}

// Turns each selected cell into an index into the group's buttons and collects their paths. Cells
// past the last button are left out: with 7 buttons, indexes 7 and 8 add nothing.
std::string CDlgImgMenu::JoinSelectedPaths(const JImgMenuItem& group) const {
  std::vector<CCellID> cells;
  m_grid.GetSelectCells(cells);
  std::vector<std::string> paths;
  for (const CCellID& c : cells) {
    const int i = m_grid.GetCurSel(c.row, c.col);
    if (i >= 0 && i < static_cast<int>(group.m_aButtons.size()))
      paths.push_back(group.m_aButtons[i].m_sName);
  }
  return CStringOpr::MergeAryToStr(paths, "<:>", 1);
}

// Without a window key the choice goes back as results, first the single path and then the joined
// ones, and accept() ends the dialog. With a key the choice command receives both and the menu
// closes. A keyed window without a command does nothing here.
void CDlgImgMenu::Choose(const std::string& path, const JImgMenuItem& group) {
  const std::string joined = JoinSelectedPaths(group);
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (m_sWndKey.empty()) {
    g->SetResult(path);
    g->AddResult(joined);
    accept();
  } else if (!m_sChoiceCmd.empty()) {
    g->RunFunction(m_sChoiceCmd, path, joined, "", "", "", "");
    close();
  }
}

// Runs or opens the button in this cell. Cells outside the grid and cells without a button are
// ignored, so a click on empty space has no effect.
void CDlgImgMenu::RunGirdItem(int row, int column) {
  if (row < 0 || column < 0 || row >= m_grid.GetRowCount() || column >= m_grid.GetColumnCount())
    return;
  const int group = SelectedGroup();
  if (group < 0) return;
  const int index = m_grid.GetCurSel(row, column);
  if (index < 0 || index >= static_cast<int>(m_menu[group].m_aButtons.size())) return;
  // A copy, because Alt changes a field for this one run and the change must not reach m_menu,
  // which is saved later.
  CJButtonParam button = m_menu[group].m_aButtons[index];
  const std::string path = button.m_sName;
  // These are the keys held at the mouse event that eventFilter noted, not the state of the
  // keyboard now.
  const Qt::KeyboardModifiers mods = m_mouseModifiers;
  CSTDGlobeInfo* g = STDGlobeInfo();
  // Shift is tested first, so Shift and Ctrl together act as Shift. Alt counts only when neither
  // is held and no choice command is set.
  if (mods & Qt::ShiftModifier) {
    g->RunFunction(kOpenScript, path);
  } else if (mods & Qt::ControlModifier) {
    CStringOpr::OpenDirSelectFile(path, 1);
  } else if (m_sChoiceCmd.empty()) {
    if (mods & Qt::AltModifier) button.m_sBitmap2 = "0";
    g->RunFunction(kRunScript, button.GetString("|"), "", "", "", "", "");
    // The menu window is never the application's main window here.
    if (button.m_sBitmap == "1") {
      close();
      return;
    }
  }
  // A keyed window without a choice command has nothing to choose and stays open after the run.
  if (!m_sChoiceCmd.empty() || m_sWndKey.empty()) Choose(path, m_menu[group]);
}

// The path passed on is that of the last selected cell that holds a button; the full selection is
// joined again in Choose. If no button is selected the path is empty, and Choose is still called.
void CDlgImgMenu::OnBnClickedBtnOk() {
  const int group = SelectedGroup();
  if (group < 0) return;
  std::vector<CCellID> cells;
  m_grid.GetSelectCells(cells);
  std::string path;
  for (const CCellID& c : cells) {
    const int i = m_grid.GetCurSel(c.row, c.col);
    if (i >= 0 && i < static_cast<int>(m_menu[group].m_aButtons.size()))
      path = m_menu[group].m_aButtons[i].m_sName;
  }
  Choose(path, m_menu[group]);
}

// Shows the button's drawing in a 3D window. If the path is a regular file, its preview is read
// afresh from it; if not, the preview already held by the group is used.
void CDlgImgMenu::OnGridRClick(int row, int column) {
  const int group = SelectedGroup();
  if (group < 0 || row < 0 || column < 0) return;
  const int index = m_grid.GetCurSel(row, column);
  const JImgMenuItem& g = m_menu[group];
  if (index < 0 || index >= static_cast<int>(g.m_aButtons.size())) return;
  const std::string path = g.m_aButtons[index].m_sName;
  ImageSetup shown;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    // Only scripts have a drawing to show; the file is only read.
    if (plat::CompareNoCase(CStringOpr::getExt(path), ".qcf") != 0) return;
    JScript script;
    if (!script.ReadFile(path, 1)) return;
    shown = script.m_preview;
  } else if (index < g.m_aPreviews.GetSize()) {
    shown = g.m_aPreviews[index];
  }
  CDlgImage3D* dlg = CDlgImage3D::OpenDlgDoNoModal(this, 1, std::string(), nullptr);
  if (!dlg || !dlg->m_3DCtrl.m_pGLView) return;
  CGLView* view = dlg->m_3DCtrl.m_pGLView;
  JDatabase& db = view->m_database;
  db.clone(shown.Database(), 0);
  for (JImage* e : shown.Database().m_ImageArray) {
    // Null entries and images marked as erased are not carried over.
    if (!e || e->m_bErase) continue;
    if (JImage* copy = e->clone()) {
      // The copy must point to the view's database, because the one it came from belongs to a
      // local variable and is gone when this method returns.
      copy->SetDatabase(&db);
      db.m_ImageArray.Add(copy);
    }
  }
  db.m_ImageArray.GetBox();
  // The stored camera is set before FitAll; the other way round it would undo the fit.
  view->SetCamera(shown.m_Camera);
  view->FitAll();
  dlg->SetWindowTitle(g.m_aButtons[index].m_sCaption);
}

LRESULT CDlgImgMenu::OnGridNotify(GV_NOTIFY& n) {
  // The button is the one under the pointer: with Shift or Ctrl held the grid reports
  // the end of its selection range instead.
  const CCellID at = m_grid.GetCellFromPt(m_mousePos, false);
  switch (n.hdr.code) {
    case NM_CLICK:
      // The release that ends a double-click is no click of its own.
      if (m_bInDouble) break;
      if (IsModifier(m_mouseModifiers)) {
        RunGirdItem(at.row, at.col);
      } else if (m_grid.IsValid(at)) {
        // A plain click makes the button under the pointer the current one, also
        // inside a range that an earlier Shift click left selected.
        m_grid.SetSelectedRange(at.row, at.col, at.row, at.col, true);
      }
      break;
    case NM_DBLCLK:
      // With a modifier held the first click of the double-click has already acted.
      if (!IsModifier(m_mouseModifiers)) RunGirdItem(at.row, at.col);
      break;
    case NM_RCLICK:
      OnGridRClick(n.iRow, n.iColumn);
      break;
    default:
      break;
  }
  return 0;
}

// Reads three kinds of events ahead of their widgets: the menu's keys on the grid, dragging by the
// handle, and mouse events whose position and modifiers OnGridNotify needs later.
bool CDlgImgMenu::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == &m_grid && t == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_F5 || ke->key() == Qt::Key_Escape) {
      // Returning true keeps the key from the grid. Keys other than F5 and Escape go on to it.
      keyPressEvent(ke);
      return true;
    }
  }
  if (watched == m_btnDrag) {
    // Only mouse events may be read as one; the button also gets paint, hover and others.
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseMove ||
                       t == QEvent::MouseButtonRelease;
    auto* me = mouse ? static_cast<QMouseEvent*>(event) : nullptr;
    if (t == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
      m_bDragging = true;
      // The distance from the window's corner to the pointer stays fixed during a drag. With the
      // window at (100, 200) and a press at (105, 210) it is (5, 10), so a pointer at (150, 250)
      // puts the window at (145, 240).
      m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
      return true;
    }
    if (t == QEvent::MouseMove && m_bDragging) {
      move(me->globalPosition().toPoint() - m_dragOffset);
      return true;
    }
    if (t == QEvent::MouseButtonRelease) m_bDragging = false;
    return CMagDialog::eventFilter(watched, event);
  }
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick ||
      t == QEvent::MouseButtonRelease) {
    // Qt calls the filter before the widget handles the event, so a notification the grid sends
    // while handling it finds the values of that same event.
    m_mouseModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    m_mousePos = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A double-click arrives as press, release, double-click, release. The press clears the flag,
    // so the first release counts as a click; the double-click sets it, so the second release is
    // skipped in OnGridNotify.
    if (t == QEvent::MouseButtonPress) m_bInDouble = false;
    if (t == QEvent::MouseButtonDblClick) m_bInDouble = true;
  }
  return CMagDialog::eventFilter(watched, event);
}

void CDlgImgMenu::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    m_bDragging = true;
    m_dragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
  }
  CMagDialog::mousePressEvent(e);
}

void CDlgImgMenu::mouseMoveEvent(QMouseEvent* e) {
  // The button state is tested as well, so a flag left from an earlier press does not move the
  // window.
  if (m_bDragging && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - m_dragOffset);
  CMagDialog::mouseMoveEvent(e);
}

void CDlgImgMenu::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F5:
      ReLoad(1);
      return;
    case Qt::Key_Escape:
      // A non-modal menu closes (and keeps its position) rather than only hiding.
      if (!m_sWndKey.empty()) {
        close();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter stops here even without a choice command, so the dialog's default handling of the
      // key does not run.
      if (!m_sChoiceCmd.empty()) OnBnClickedBtnOk();
      return;
    default:
      break;
  }
  CMagDialog::keyPressEvent(e);
}

// Runs its work once, however often it is called. The selection and the group must be taken from
// the controls before the menu is saved.
void CDlgImgMenu::OnDestroy() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  if (m_bCreated) {
    UpdateDataFromView();
    m_menu.m_nCurGroup = SelectedGroup();
    if (!m_menu.m_sFilePath.empty()) m_menu.SaveToolbarPostion(m_menu.m_sFilePath);
    if (!m_sSettFile.empty()) CWndOpr::SaveWindowPlace(this, m_menu.m_sMenuName, m_sSettFile);
  }
  // The entry is removed only if it still points to this window, since another one may have taken
  // the key.
  if (!m_sWndKey.empty() && STDGlobeInfo()->WndLookUp(m_sWndKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sWndKey, std::string(), 0);
}

// The state is saved before the base class closes the window, while the controls and the window
// position can still be read.
void CDlgImgMenu::closeEvent(QCloseEvent* e) {
  OnDestroy();
  CMagDialog::closeEvent(e);
}
