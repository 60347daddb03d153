/*
 * Builds the main window for table sheets, one tab per sheet, and routes its commands. Menus and
 * tool bars are made from the tables of ids below, and their commands end in RunCommand, which
 * does the frame's own work itself and passes the rest to the active CViewTable.
 * UpdateMenuCommands enables or greys them along the same split. Unsaved edits are guarded by
 * AskToSave, which both closing a tab and closing the frame go through before the edits are
 * dropped.
 */
#include "QuorFrame/ui/CFrameTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <utility>
#include <cstdio>
#include <vector>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgTableTitle.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"

namespace {

// In the text, "&" marks the access key. Qt shows what follows a tab character in the shortcut
// column but binds no key to it, so a shortcut named there has to be handled elsewhere.
struct Item {
  int id;  // 0: separator
  const char* text;
};
struct Menu {
  const char* text;
  std::vector<Item> items;
};

// The order here is the order on screen. An id has meaning only through RunCommand and the two
// tests IsFrameCommand and IsViewCommand, so a new entry that none of them knows stays greyed.
const Menu kMenus[] = {
    {"文件(&F)",
     {{32932, "新建(&N)"},
      {32935, "打开(&O)"},
      {32888, "编辑(&E)"},
      {0, ""},
      {43087, "保存(&S)"},
      {32973, "另存为...(&A)"},
      {33023, "全部保存(&T)"},
      {0, ""},
      {32939, "导入EXCEL(&I)"},
      {32942, "导出EXCEL(&P)"},
      {0, ""},
      {32972, "关闭(&C)"}}},
    {"编辑(&E)",
     {{32953, "剪切(&T)\tCtrl+X"},
      {32955, "复制(&C)\tCtrl+C"},
      {32957, "粘贴(&P)\tCtrl+V"},
      {0, ""},
      {32875, "删除行(&R)"},
      {32877, "删除列(&C)"},
      {0, ""},
      {32949, "水平翻转(&H)"},
      {32951, "垂直翻转(&V)"}}},
    {"插入(&I)",
     {{32869, "行 (在上方)  (&A)"},
      {32879, "行 (在下方)  (&B)"},
      {0, ""},
      {32871, "列 (在左侧)  (&L)"},
      {32881, "列 (在右侧)  (&R)"}}},
    {"格式(&O)", {{32959, "行高(&H)"}, {32961, "列宽(&W)"}}},
    {"图像(&M)", {{32964, "选择(&S)"}, {32965, "绘制(&D)"}, {32966, "删除(&E)"}}},
    {"工具(&T)",
     {{32828, "输出替换(&T)"},
      {0, ""},
      {32963, "插入表头(&A)"},
      {32944, "存为表头(&S)"},
      {0, ""},
      {32947, "表头管理(&M)"}}},
    {"帮助(&H)", {{32860, "帮助(&H)\tCtrl+F1"}}},
};

// barId goes into the bar's object name and its BarID property. A 0 among the buttons stands for a
// separator.
struct Bar {
  int barId, resource;
  std::vector<int> buttons;
};
// The order must match the array of bar pointers in OnCreate, which pairs the two by index: file,
// edit, rich, func.
const Bar kBars[] = {
    {59399, 268, {32932, 32935, 43087, 33023, 0,     32787, 32790, 0,     32939, 32942,
                  32858, 0,     32804, 32944, 32947, 0,     32954, 32867, 32956, 32960,
                  0,     32958, 0,     32949, 32951, 0,     32830, 32828, 0,     32860}},
    {59400,
     267,
     {32953, 32955, 32957, 0, 32927, 32929, 32931, 0, 32933, 32936, 32937, 0, 32940, 0, 32943,
      32945, 0, 32959, 32961}},
    {59402,
     1073,
     {32837, 32843, 32801, 32808, 0, 32795, 0, 32797, 32811, 32814, 32850, 0, 32863, 32834, 32853,
      32856, 0, 32861}},
    {59401, 266, {32907, 0, 32923, 32921, 32960, 32960, 32925, 0, 32904, 0, 32914, 32917, 32919}},
};

// What a tool-bar button says (there are no bitmaps here); the tooltip says the same.
// Buttons of commands nothing handles keep a neutral mark instead of a number.
const char* ButtonText(int id) {
  static const std::pair<int, const char*> kNames[] = {
      {32932, "新建"},   {32935, "打开"},     {43087, "保存"},     {33023, "全部保存"},
      {32787, "撤销"},   {32790, "重做"},     {32939, "导入EXCEL"}, {32942, "导出EXCEL"},
      {32944, "存为表头"}, {32947, "表头管理"}, {32954, "文本"},     {32867, "富文本"},
      {32956, "图像"},   {32960, "公式"},     {32949, "水平翻转"}, {32951, "垂直翻转"},
      {32828, "输出替换"}, {32860, "帮助"},     {32953, "剪切"},     {32955, "复制"},
      {32957, "粘贴"},   {32927, "左对齐"},   {32929, "水平居中"}, {32931, "右对齐"},
      {32933, "顶端对齐"}, {32936, "垂直居中"}, {32937, "底端对齐"}, {32943, "合并"},
      {32945, "拆分"},   {32959, "行高"},     {32961, "列宽"},     {32837, "粗"},
      {32843, "斜"},     {32801, "下划线"},   {32808, "删除线"},   {32795, "上标"},
      {32797, "下标"},   {32811, "蓝字"},     {32814, "灰字"},     {32850, "( )"},
      {32863, "编号"},   {32834, "项目符号"}, {32853, "减少缩进"}, {32856, "增加缩进"},
  };
  for (const auto& [key, name] : kNames)
    if (key == id) return name;
  return "·";
}

// Commands the frame carries out itself.
bool IsFrameCommand(int id) {
  return id == CFrameTable::ID_TABLE_NEW || id == CFrameTable::ID_TABLE_OPEN ||
         id == CFrameTable::ID_TABLE_SAVEAS || id == CFrameTable::ID_TABLE_SAVEALL ||
         id == CFrameTable::ID_TABLE_CLOSE;
}

// Commands a table view carries out.
bool IsViewCommand(int id) {
  // UpdateMenuCommands greys an id missing from this list even if the view could carry it out, so
  // a new view command has to be added here too.
  switch (id) {
    case 32953:
    case 32955:
    case 32957:
    case 32943:
    case 32945:
    case 32927:
    case 32929:
    case 32931:
    case 32933:
    case 32936:
    case 32937:
    case 32959:
    case 32961:
    case 32869:
    case 32879:
    case 32871:
    case 32881:
    case 32875:
    case 32877:
    case 32949:
    case 32951:
    case 32954:
    case 32867:
    case 32956:
    case 32960:
    case 32939:
    case 32942:
    case 43087:
    case 32787:
    case 32790:
    case 32860:
      return true;
    default:
      return false;
  }
}

// Formats in two passes: the first call, without a buffer, returns the length, and the second
// writes the text. For a length of 12 the string holds 12 characters and the second call gets 13,
// the last for the closing zero. If formatting fails the title is empty.
std::string Title(const std::string& name) {
  const char* fmt = CFrameTable::kTitleFormat;
  const int n = std::snprintf(nullptr, 0, fmt, name.c_str());
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::snprintf(out.data(), out.size() + 1, fmt, name.c_str());
  return out;
}

// Puts an editable combo box where the button with this id stands in the bar. If there is no such
// button, the box goes to the end of the bar.
QComboBox* PlaceCombo(CMainToolBar* bar, int id, const std::vector<const char*>& entries,
                      const char* shown) {
  QAction* button = bar->GetButton(id);
  auto* box = new QComboBox(bar);
  box->setEditable(true);
  box->setObjectName(QStringLiteral("combo%1").arg(id));
  box->setFixedWidth(60);
  for (const char* e : entries) box->addItem(QString::fromUtf8(e));
  box->setEditText(QString::fromUtf8(shown));
  if (button) {
    // The box is inserted before the button is removed, because the button marks the place.
    bar->insertWidget(button, box);
    bar->removeAction(button);
  } else {
    bar->addWidget(box);
  }
  bar->m_wndCombo = box;
  return box;
}

}  // namespace

CFrameTable::CFrameTable(QWidget* parent)
    : CRegTabFrame(kClassKey, kPlaceKey, kBarStateKey, kTabCtrlId, parent) {}

// The lambda holds sName by reference, so it may run only while this call lasts.
void CFrameTable::CreateFrame(CFrameTable*& pFrame, QWidget* pParent, const std::string& sName) {
  OpenFrame(pFrame, pParent, sName, [&sName](CFrameTable& frame) { frame.m_sName = sName; });
}

// Makes the frame if the caller has none, storing it in the caller's pointer, and opens it with
// one blank sheet of 3 by 3. Returns 0 when there is no widget application or the frame does not
// load; a sheet that cannot be added is no failure.
int CFrameTable::LoadInitFrame(CFrameTable*& pFrame, QWidget* pParent) {
  if (!WidgetApplication()) return 0;
  if (!pFrame) pFrame = new CFrameTable;
  // The title is built from m_sName, so the name has to be set before this point.
  pFrame->m_sWindowTitle = Title(pFrame->m_sName);
  if (!pFrame->LoadFrame(pParent)) return 0;
  pFrame->show();
  pFrame->update();
  CWndOpr::LoadWindowPlace(pFrame, kPlaceKey, FrameGlobeInfo()->GetSettFile(), 1);
  CViewTable* view = pFrame->AddNewView("Sheet1", "Sheet1");
  if (view) {
    // The size is set before OnInitialUpdate, so that the view starts from the 3 by 3 table.
    view->m_Table.m_nRow = 3;
    view->m_Table.m_nCol = 3;
    view->m_Table.ReviseParam();
    view->OnInitialUpdate();
    // A blank sheet has nothing to lose.
    view->MarkSaved();
  }
  return 1;
}

// Builds the menus, then the four bars, then the combo boxes that replace buttons in them, and
// docks everything before the saved layout is applied. Returns -1 if the base class or the tab
// control fails.
int CFrameTable::OnCreate() {
  if (CTabSDIFrameWnd::OnCreate() < 0) return -1;

  QMenuBar* menus = MakeMenuBar(kMenuBarId);
  // The menu's pop-ups, once in the menu bar and once behind the drop-down arrows of
  // the fourth bar.
  m_menuDropDown = new QMenu(this);
  // Each pass makes its own menus and actions, so UpdateMenuCommands has to go through both sets.
  for (QWidget* owner : {static_cast<QWidget*>(menus), static_cast<QWidget*>(m_menuDropDown)}) {
    for (const Menu& m : kMenus) {
      QMenu* menu = owner == menus ? menus->addMenu(QString::fromUtf8(m.text))
                                   : m_menuDropDown->addMenu(QString::fromUtf8(m.text));
      // What can be done depends on the active view, so the states are worked out again each time
      // a menu opens.
      connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuCommands(); });
      for (const Item& item : m.items) {
        if (!item.id) {
          menu->addSeparator();
          continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(item.text));
        // UpdateMenuCommands reads the id back from here to decide whether the action is enabled.
        a->setData(item.id);
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
      }
    }
  }
  // F1 and the menu's Ctrl+F1 open the help, from whichever child has the focus.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F1)}) {
    auto* help = new QShortcut(key, this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { OnHelpInfo(); });
  }

  CMainToolBar** bars[] = {&m_wndToolBarFile, &m_wndToolBarEdit, &m_wndToolBarRich,
                           &m_wndToolBarFunc};
  // The index picks both the entry in kBars and the member that receives the bar, so the two
  // arrays must have the same length and order.
  for (int b = 0; b < 4; ++b) {
    auto* bar = new CMainToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(kBars[b].barId));
    bar->setProperty("BarID", kBars[b].barId);
    for (int id : kBars[b].buttons) {
      if (!id) {
        bar->AddSeparator();
        continue;
      }
      QAction* a = bar->AddButton(id, QIcon(), ButtonText(id));
      a->setToolTip(QString::fromUtf8(ButtonText(id)));
    }
    connect(bar, &CMainToolBar::commandTriggered, this, [this](int id) { RunCommand(id); });
    *bars[b] = bar;
  }
  for (QAction* a : m_wndToolBarFunc->actions()) {
    const int id = a->property("CmdID").toInt();
    // Only these two buttons get an arrow. With MenuButtonPopup the button itself still runs its
    // command, and the arrow alone opens the menu.
    if (id != kDropDownFormat && id != kDropDownFunc) continue;
    if (auto* button = qobject_cast<QToolButton*>(m_wndToolBarFunc->widgetForAction(a))) {
      button->setMenu(m_menuDropDown);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
  QComboBox* size = PlaceCombo(m_wndToolBarEdit, CViewTable::ID_SIZE_BOX,
                               {"2", "2.5", "3", "3.5", "4", "4.5", "5", "5.5", "6", "6.5", "7",
                                "7.5", "8", "8.5", "9", "9.5", "10"},
                               "3");
  QComboBox* zoom = PlaceCombo(
      m_wndToolBarFile, CViewTable::ID_ZOOM_BOX,
      {"10%", "25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%", "400%", "800%"}, "100%");
  // activated comes from the user's pick and not from a change made by code, so setting the box
  // from the program does not format the table.
  connect(size, &QComboBox::activated, this, [this](int) {
    if (CViewTable* v = GetActiveTableView()) v->OnSelectFontSize();
  });
  // Covers a size that was typed in: it is applied on Enter or when the box loses the focus.
  connect(size->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (CViewTable* v = GetActiveTableView()) v->OnSelectFontSize();
  });
  connect(zoom, &QComboBox::activated, this, [this](int) {
    if (CViewTable* v = GetActiveTableView()) v->OnSelectViewZoomed();
  });
  // textEdited follows each keystroke but not text set by code. The view hears of the typing
  // through OnSelectViewZooming, and of the finished entry through OnSelectViewZoomed below.
  connect(zoom->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
    if (CViewTable* v = GetActiveTableView()) v->OnSelectViewZooming();
  });
  connect(zoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (CViewTable* v = GetActiveTableView()) v->OnSelectViewZoomed();
  });

  QToolBar* all[] = {m_wndMenuBar, m_wndToolBarFile, m_wndToolBarEdit, m_wndToolBarRich,
                     m_wndToolBarFunc};
  for (QToolBar* bar : all) {
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setMovable(true);
  }
  // The default layout has three rows: the menu, then file and rich, then edit and func.
  addToolBar(Qt::TopToolBarArea, m_wndMenuBar);
  addToolBarBreak();
  addToolBar(Qt::TopToolBarArea, m_wndToolBarFile);
  addToolBar(Qt::TopToolBarArea, m_wndToolBarRich);
  addToolBarBreak();
  addToolBar(Qt::TopToolBarArea, m_wndToolBarEdit);
  addToolBar(Qt::TopToolBarArea, m_wndToolBarFunc);
  // The bars must already have their names and places, since the saved state is applied to
  // existing bars and replaces the default layout.
  CWndOpr::LoadBarState(this, kBarStateKey, FrameGlobeInfo()->GetSettFile());
  UpdateMenuCommands();
  return CreateTabCtrl() ? 0 : -1;
}

// Returns a view that has its tab, or null. On failure the view is deleted here, so the caller has
// nothing to clean up.
CViewTable* CFrameTable::AddNewView(const std::string& sLabel, const std::string& sTitle) {
  auto* view = new CViewTable(this);
  CResizingDialog::SetDlgCtrlID(view, AFX_IDW_PANE_FIRST);
  // A placeholder size for the moment before the view is put into a tab.
  view->setGeometry(0, 0, 1, 1);
  view->show();
  if (!AddView(sLabel, view, sTitle)) {
    view->ForgetEdits();
    delete view;
    return nullptr;
  }
  return view;
}

// Gives null for a tab whose view is not a table, so callers test the result even when the index
// is valid.
CViewTable* CFrameTable::GetTableView(int nIndex) const {
  return dynamic_cast<CViewTable*>(GetView(nIndex));
}

CViewTable* CFrameTable::GetActiveTableView() const {
  return dynamic_cast<CViewTable*>(GetActiveView());
}

int CFrameTable::GetViewCount() const { return m_wndTabCtrl ? m_wndTabCtrl->GetItemCount() : 0; }

// IDCANCEL means that the caller must stop. A missing or unmodified view gives IDNO without a
// question. After a yes the result is IDYES only if the save succeeded; a save that fails or is
// cancelled counts as IDCANCEL, so the edits are kept.
int CFrameTable::AskToSave(CViewTable* view) {
  if (!view || !view->IsModified()) return plat::IDNO;
  const int answer =
      plat::Ui().Question(kUnsavedQuestion, "Quorvid软件",
                          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
  if (answer == plat::IDCANCEL) return plat::IDCANCEL;
  if (answer == plat::IDYES) return view->OnTableSave() ? plat::IDYES : plat::IDCANCEL;
  return plat::IDNO;
}

bool CFrameTable::OnDeleteActiveView() {
  CViewTable* view = GetActiveTableView();
  if (!view) return true;
  // Only a save that happened lets the tab go: a cancelled file dialog keeps it.
  if (AskToSave(view) == plat::IDCANCEL) return false;
  // By now the edits have been saved or given up, so the view need not hold on to them.
  view->ForgetEdits();
  return true;
}

// Saves the modified tables one after another and adds up what OnTableSave returns. A table that
// is not saved does not stop the loop, so those after it still get their turn.
int CFrameTable::OnTableSaveall() {
  int saved = 0;
  for (int i = 0; i < GetViewCount(); ++i) {
    CViewTable* view = GetTableView(i);
    if (!view || !view->IsModified()) continue;
    // The view that asks for a path is shown, so the person knows which table it is.
    if (view->m_sFilePath.empty()) SetCurView(i);
    saved += view->OnTableSave();
  }
  return saved;
}

// Cancelling the dialog leaves the frame as it was, because the tab is added only after it has
// been accepted.
void CFrameTable::OnTableNew() {
  CDlgTableTitle dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  CViewTable* view = AddNewView("新建", "新建");
  if (!view) return;
  // The cast picks the CTableParam part of the dialog's table, so only that part is assigned.
  view->m_Table = static_cast<const CTableParam&>(dlg.m_Table);
  view->m_nTableSource = dlg.m_nMode;
  view->UpdateViewFromData(view->m_Table);
  // Nothing typed yet: closing the new sheet has nothing to offer for saving.
  view->MarkSaved();
}

// The one place where menu and tool-bar commands arrive. Ids not handled in the switch go to the
// active view.
void CFrameTable::RunCommand(int id) {
  CViewTable* view = GetActiveTableView();
  switch (id) {
    case ID_TABLE_NEW:
      OnTableNew();
      return;
    case ID_TABLE_OPEN:
      // Opening works in the active view, so with no table shown nothing happens.
      if (view) view->OnMenuitemOpen();
      return;
    case ID_TABLE_SAVEAS:
      if (view) view->OnMenuitemSaveas();
      return;
    case ID_TABLE_SAVEALL:
      OnTableSaveall();
      return;
    case ID_TABLE_CLOSE:
      // Goes through closeEvent, which asks about unsaved tables and may keep the window open.
      close();
      return;
    case ID_IMAGE_DRAW:
    case ID_IMAGE_EDIT:
      if (!HasImageCommand(id)) return;
      id == ID_IMAGE_DRAW ? OnDrawimage() : OnEditimage();
      return;
    default:
      break;
  }
  // Tested again here, because the view may have changed since the buttons were last enabled or
  // greyed.
  if (view && view->IsCommandEnabled(id)) view->OnCommand(id);
}

bool CFrameTable::OnHelpInfo() {
  if (CViewTable* view = GetActiveTableView()) view->OnMenuitemContent();
  return true;
}

// Sets the state of each command in the menu bar, in the drop-down copy and on the four bars by
// one rule, so that the same id looks the same everywhere.
void CFrameTable::UpdateMenuCommands() {
  CViewTable* view = GetActiveTableView();
  auto enabled = [&](int id) {
    // Frame commands stay enabled even with no table open, as a new one must still be possible
    // then.
    if (IsFrameCommand(id)) return true;
    if (id == ID_IMAGE_DRAW || id == ID_IMAGE_EDIT) return HasImageCommand(id);
    // The list is asked first, so the view is not asked about ids outside it.
    return IsViewCommand(id) && view && view->IsCommandEnabled(id);
  };
  // The menu bar sits inside a tool bar, so it has to be looked up among that bar's children.
  if (m_wndMenuBar)
    for (QMenuBar* bar : m_wndMenuBar->findChildren<QMenuBar*>())
      for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
          for (QAction* a : menu->actions())
            if (!a->isSeparator()) a->setEnabled(enabled(a->data().toInt()));
  if (m_menuDropDown)
    for (QAction* top : m_menuDropDown->actions())
      if (QMenu* menu = top->menu())
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) a->setEnabled(enabled(a->data().toInt()));
  // The combo boxes put in by PlaceCombo have no CmdID, so they are passed over and stay enabled.
  for (CMainToolBar* bar : {m_wndToolBarFile, m_wndToolBarEdit, m_wndToolBarRich, m_wndToolBarFunc})
    if (bar)
      for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->property("CmdID").isValid())
          a->setEnabled(enabled(a->property("CmdID").toInt()));
}

void CFrameTable::keyPressEvent(QKeyEvent* e) {
  // Esc would close nothing here; it is swallowed so that it does not reach the parent.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  CTabSDIFrameWnd::keyPressEvent(e);
}

// Asks about every modified table before any edits are dropped. If the user says no to the first
// table and cancels at the second, the window stays open and the first still has its edits.
void CFrameTable::closeEvent(QCloseEvent* e) {
  for (int i = 0; i < GetViewCount(); ++i) {
    CViewTable* view = GetTableView(i);
    if (!view || !view->IsModified()) continue;
    // Brings the table to the front, so the question is about the one on screen.
    SetCurView(i);
    if (AskToSave(view) == plat::IDCANCEL) {
      e->ignore();
      return;
    }
  }
  for (int i = 0; i < GetViewCount(); ++i)
    if (CViewTable* view = GetTableView(i)) view->ForgetEdits();
  CRegTabFrame::closeEvent(e);
}

// The window place and the bars are saved before the view and the registry entry are dealt with,
// while the frame is still whole.
void CFrameTable::OnDestroy() {
  SavePlaceAndBars();
  if (CViewTable* view = GetActiveTableView()) view->OnDestroy();
  LeaveRegistry();
}
