#include "Quorsheet/ui/CTableDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/ui/CDlgImage.h"
#include "QuorFrame/ui/CDlgTurnText.h"
#include "QuorGrid/CTableCompose.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JText.h"
#include "Quorsheet/CPickCADTable.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/CSheetFiles.h"
#include "Quorsheet/ui/CSetupRowColDlg.h"
#include "Quorsheet/ui/CTableHeaderMangerDlg.h"
#include "Quorsheet/ui/CTableInitDlg.h"
#include "Quorsheet/ui/CTitleAddDlg.h"
#include "cadhost/AcApDocManager.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace {

struct Item {
  int id;  // 0: separator
  const char* text;
  QKeySequence key;
};
struct Menu {
  const char* text;
  std::vector<Item> items;
};

// The menu; the keys are those the editor has always answered.
const std::vector<Menu>& Menus() {
  static const std::vector<Menu> menus = {
      {"文件(&F)",
       {{CTableDlg::ID_NEW, "新建(&N)", {}},
        {CTableDlg::ID_OPEN, "打开(&O)", QKeySequence::Open},
        {CTableDlg::ID_EDIT, "编辑(&E)", {}},
        {CTableDlg::ID_SAVE, "保存(&S)", QKeySequence::Save},
        {0, "", {}},
        {CTableDlg::ID_IMPORT, "导入EXCEL(&I)", {}},
        {CTableDlg::ID_EXPORT, "导出EXCEL(&P)", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {0, "", {}},
        {CTableDlg::ID_CLOSE, "关闭(&C)", {}}}},
      {"编辑(&E)",
       {{CTableDlg::ID_UNDO, "撤销(&U)", QKeySequence::Undo},
        {0, "", {}},
        {CTableDlg::ID_CUT, "剪切(&T)\tCtrl+X", {}},
        {CTableDlg::ID_COPY, "复制(&C)\tCtrl+C", {}},
        {CTableDlg::ID_PASTE, "粘贴(&P)\tCtrl+V", {}},
        {0, "", {}},
        {CTableDlg::ID_DEL_ROW, "删除行(&R)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {CTableDlg::ID_DEL_COL, "删除列(&C)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
        {0, "", {}},
        {CTableDlg::ID_H_FLIP, "水平翻转(&H)", {}},
        {CTableDlg::ID_V_FLIP, "垂直翻转(&V)", {}}}},
      {"插入(&I)",
       {{CTableDlg::ID_IN_ROW, "行 (在上方)  (&A)", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {CTableDlg::ID_IN_B_ROW, "行 (在下方)  (&B)", {}},
        {0, "", {}},
        {CTableDlg::ID_IN_COL, "列 (在左侧)  (&L)", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {CTableDlg::ID_IN_B_COL, "列 (在右侧)  (&R)", {}}}},
      {"格式(&O)",
       {{CTableDlg::ID_ROWH, "行高(&H)", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {CTableDlg::ID_COLW, "列宽(&W)", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {0, "", {}},
        {CTableDlg::ID_MERGE, "合并单元格(&M)", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {CTableDlg::ID_UNMERGE, "拆分单元格(&S)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}}},
      {"图像(&M)",
       {{CTableDlg::ID_IMAGE_SELECT, "选择(&S)", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {CTableDlg::ID_IMAGE_DRAW, "绘制(&D)", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {CTableDlg::ID_IMAGE_DELETE, "删除(&E)", {}},
        {0, "", {}},
        {CTableDlg::ID_IMAGE_CONFIG, "设置图像(&O)", {}},
        {CTableDlg::ID_IMAGE_BATCH, "批量设置(&B)", {}}}},
      {"工具(&T)",
       {{CTableDlg::ID_TURN_DLG, "输出替换(&T)", {}},
        {0, "", {}},
        {CTableDlg::ID_TITLE_INS, "插入表头(&A)", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {CTableDlg::ID_TITLE_ADD, "存为表头(&S)", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {0, "", {}},
        {CTableDlg::ID_TITLE_MAN, "表头管理(&M)", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {CTableDlg::ID_LOAD_SAVE, "读取自动保存的存档(&L)", QKeySequence(Qt::CTRL | Qt::Key_J)}}},
      {"帮助(&H)", {{CTableDlg::ID_HELP, "帮助(&H)\tCtrl+F1", {}}}},
  };
  return menus;
}

struct Button {
  int id;  // 0: separator
  const char* text;
  bool check;
};
// The bars (there are no bitmaps: a button says what it does, and so does its tip).
const std::vector<Button> kFileBar = {
    {CTableDlg::ID_NEW, "新建表格", false},
    {CTableDlg::ID_OPEN, "打开表格", false},
    {CTableDlg::ID_SAVE, "保存表格", false},
    {0, "", false},
    {CTableDlg::ID_EDIT, "编辑表格", false},
    {0, "", false},
    {CTableDlg::ID_IMPORT, "导入EXCEL", false},
    {CTableDlg::ID_EXPORT, "导出EXCEL", false},
    {0, "", false},
    {CTableDlg::ID_TITLE_INS, "插入表头", false},
    {CTableDlg::ID_TITLE_ADD, "保存表头", false},
    {CTableDlg::ID_TITLE_MAN, "表头管理", false},
    {0, "", false},
    {CTableDlg::ID_KIND_TEXT, "文字", true},
    {CTableDlg::ID_KIND_IMAGE, "图片", true},
    {CTableDlg::ID_KIND_FORMULA, "公式", true},
    {0, "", false},
    {CTableDlg::ID_IMAGE_SELECT, "选入CAD图像", false},
    {CTableDlg::ID_IMAGE_DRAW, "绘制CAD图像", false},
    {CTableDlg::ID_IMAGE_DELETE, "删除CAD图像", false},
    {0, "", false},
    {CTableDlg::ID_ZOOM_BOX, "显示比例", false},
    {0, "", false},
    {CTableDlg::ID_H_FLIP, "水平翻转", false},
    {CTableDlg::ID_V_FLIP, "垂直翻转", false},
    {0, "", false},
    {CTableDlg::ID_HELP, "帮助", false},
};
const std::vector<Button> kEditBar = {
    {CTableDlg::ID_CUT, "剪 切", false},
    {CTableDlg::ID_COPY, "复 制", false},
    {CTableDlg::ID_PASTE, "粘 贴", false},
    {0, "", false},
    {CTableDlg::ID_H_LEFT, "左对齐", true},
    {CTableDlg::ID_H_CENTER, "水平中对齐", true},
    {CTableDlg::ID_H_RIGHT, "右对齐", true},
    {0, "", false},
    {CTableDlg::ID_V_TOP, "上对齐", true},
    {CTableDlg::ID_V_CENTER, "垂直中对齐", true},
    {CTableDlg::ID_V_BOTTOM, "下对齐", true},
    {0, "", false},
    {CTableDlg::ID_SIZE_BOX, "文字高度、图形缩放比例", false},
    {0, "", false},
    {CTableDlg::ID_MERGE, "合并单元格", false},
    {CTableDlg::ID_UNMERGE, "拆分单元格", false},
    {0, "", false},
    {CTableDlg::ID_TURN_TEXT, "使用输出文本替换", true},
    {CTableDlg::ID_TURN_DLG, "设置输出文本替换内容", false},
    {0, "", false},
    {CTableDlg::ID_EDIT2NEW, "转换为新建表格状态", false},
    {CTableDlg::ID_ROWH, "输入行高", false},
    {CTableDlg::ID_COLW, "输入列宽", false},
    {0, "", false},
    {CTableDlg::ID_LOAD_SAVE, "读取自动保存的存档", false},
};

// What a button says: its tip, shortened where the tip is long (there are no bitmaps).
std::string ShortText(int id, const char* tip) {
  static const std::pair<int, const char*> kShort[] = {
      {CTableDlg::ID_NEW, "新建"},         {CTableDlg::ID_OPEN, "打开"},
      {CTableDlg::ID_SAVE, "保存"},        {CTableDlg::ID_EDIT, "编辑"},
      {CTableDlg::ID_IMPORT, "导入"},      {CTableDlg::ID_EXPORT, "导出"},
      {CTableDlg::ID_TITLE_INS, "插表头"}, {CTableDlg::ID_TITLE_ADD, "存表头"},
      {CTableDlg::ID_TITLE_MAN, "表头"},   {CTableDlg::ID_IMAGE_SELECT, "选图"},
      {CTableDlg::ID_IMAGE_DRAW, "绘图"},  {CTableDlg::ID_IMAGE_DELETE, "删图"},
      {CTableDlg::ID_H_FLIP, "左右翻"},    {CTableDlg::ID_V_FLIP, "上下翻"},
      {CTableDlg::ID_CUT, "剪"},           {CTableDlg::ID_COPY, "复制"},
      {CTableDlg::ID_PASTE, "贴"},         {CTableDlg::ID_H_LEFT, "左"},
      {CTableDlg::ID_H_CENTER, "中"},      {CTableDlg::ID_H_RIGHT, "右"},
      {CTableDlg::ID_V_TOP, "上"},         {CTableDlg::ID_V_CENTER, "居中"},
      {CTableDlg::ID_V_BOTTOM, "下"},      {CTableDlg::ID_MERGE, "合并"},
      {CTableDlg::ID_UNMERGE, "拆分"},     {CTableDlg::ID_TURN_TEXT, "替换"},
      {CTableDlg::ID_TURN_DLG, "替换表"},  {CTableDlg::ID_EDIT2NEW, "整表"},
      {CTableDlg::ID_ROWH, "行高"},        {CTableDlg::ID_COLW, "列宽"},
      {CTableDlg::ID_LOAD_SAVE, "存档"},
  };
  for (const auto& [key, text] : kShort)
    if (key == id) return text;
  return tip;
}

// The language file's keys of the menu's titles (by position) and items.
const char* const kTitleKeys[] = {"IDS_MENU_FILE",   "IDS_MENU_EDIT",  "IDS_MENU_INSERT",
                                  "IDS_MENU_FORMAT", "IDS_MENU_IMAGE", "IDS_MENU_TOOLS",
                                  "IDS_MENU_HELP"};
const std::pair<int, const char*> kItemKeys[] = {
    {CTableDlg::ID_NEW, "IDS_MENUITEM_NEW"},
    {CTableDlg::ID_OPEN, "IDS_MENUITEM_OPEN"},
    {CTableDlg::ID_EDIT, "IDS_MENUITEM_EDIT"},
    {CTableDlg::ID_SAVE, "IDS_MENUITEM_SAVE"},
    {CTableDlg::ID_IMPORT, "IDS_MENUITEM_EXCEL_IMPORT"},
    {CTableDlg::ID_EXPORT, "IDS_MENUITEM_EXCEL_EXPORT"},
    {CTableDlg::ID_CLOSE, "IDS_MENUITEM_CLOSE"},
    {CTableDlg::ID_CUT, "IDS_MENUITEM_CUT"},
    {CTableDlg::ID_COPY, "IDS_MENUITEM_COPY"},
    {CTableDlg::ID_PASTE, "IDS_MENUITEM_PASTE"},
    {CTableDlg::ID_DEL_ROW, "IDS_MENUITEM_DEL_ROW"},
    {CTableDlg::ID_DEL_COL, "IDS_MENUITEM_DEL_COL"},
    {CTableDlg::ID_H_FLIP, "IDS_MENUITEM_H_FLIP"},
    {CTableDlg::ID_V_FLIP, "IDS_MENUITEM_V_FLIP"},
    {CTableDlg::ID_IN_ROW, "IDS_MENUITEM_IN_ROW"},
    {CTableDlg::ID_IN_B_ROW, "IDS_MENUITEM_IN_B_ROW"},
    {CTableDlg::ID_IN_COL, "IDS_MENUITEM_IN_COL"},
    {CTableDlg::ID_IN_B_COL, "IDS_MENUITEM_IN_B_COL"},
    {CTableDlg::ID_ROWH, "IDS_MENUITEM_ROWH"},
    {CTableDlg::ID_COLW, "IDS_MENUITEM_COLW"},
    {CTableDlg::ID_IMAGE_SELECT, "IDS_MENUITEM_IMAGE_SELECT"},
    {CTableDlg::ID_IMAGE_DRAW, "IDS_MENUITEM_IMAGE_DRAW"},
    {CTableDlg::ID_IMAGE_DELETE, "IDS_MENUITEM_IMAGE_DELETE"},
    {CTableDlg::ID_TURN_DLG, "IDS_MENUITEM_TURN"},
    {CTableDlg::ID_TITLE_INS, "IDS_MENUITEM_TITLE_INS"},
    {CTableDlg::ID_TITLE_ADD, "IDS_MENUITEM_TITLE_ADD"},
    {CTableDlg::ID_TITLE_MAN, "IDS_MENUITEM_TITLE_MAN"},
};

// Commands that change a table's structure: only for a whole table.
bool WholeOnly(int id) {
  switch (id) {
    case CTableDlg::ID_DEL_ROW:
    case CTableDlg::ID_DEL_COL:
    case CTableDlg::ID_IN_ROW:
    case CTableDlg::ID_IN_COL:
    case CTableDlg::ID_IN_B_ROW:
    case CTableDlg::ID_IN_B_COL:
    case CTableDlg::ID_ROWH:
    case CTableDlg::ID_COLW:
    case CTableDlg::ID_TITLE_INS:
    case CTableDlg::ID_NEW:
    case CTableDlg::ID_OPEN:
    case CTableDlg::ID_IMPORT:
    case CTableDlg::ID_H_FLIP:
    case CTableDlg::ID_V_FLIP:
    case CTableDlg::ID_MERGE:
    case CTableDlg::ID_UNMERGE:
    case CTableDlg::ID_LOAD_SAVE:
      return true;
    default:
      return false;
  }
}

const char* const kTextSizes[] = {"2",   "2.5", "3",   "3.5", "4",   "4.5", "5",   "5.5", "6",
                                  "6.5", "7",   "7.5", "8",   "8.5", "9",   "9.5", "10"};
const char* const kImageScales[] = {"100%", "90%", "80%", "70%", "60%", "50%",
                                    "40%",  "30%", "25%", "20%", "15%", "10%"};
const char* const kZooms[] = {"10%",  "25%",  "50%",  "75%",  "100%", "125%",
                              "150%", "175%", "200%", "400%", "800%"};

// Leading number of a box's text; a "%" ends it, anything unreadable is 0.
double ReadNumber(const QString& text) { return std::atof(text.toUtf8().constData()); }

QComboBox* PlaceBox(CMainToolBar* bar, int id, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // What is typed is the number meant: no completion from the list.
  box->setCompleter(nullptr);
  box->setObjectName(QStringLiteral("combo%1").arg(id));
  box->setFixedWidth(60);
  QAction* button = bar->GetButton(id);
  QAction* placed = bar->insertWidget(button, box);
  placed->setProperty("CmdID", id);
  bar->removeAction(button);
  return box;
}

}  // namespace

CTableDlg::CTableDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CTableDlg");
  setWindowTitle("Quorsheet");
  setModal(false);
  m_sFolder = CSheetFiles::Folder();
  // No layout on the dialog itself: the window may be dragged smaller than its controls.
  m_pContent = new QWidget(this);
  auto* layout = new QVBoxLayout(m_pContent);
  m_pMenuBar = new QMenuBar(this);
  layout->setMenuBar(m_pMenuBar);
  for (const Menu& m : Menus()) {
    QMenu* menu = m_pMenuBar->addMenu(QString::fromUtf8(m.text));
    for (const Item& item : m.items) {
      if (!item.id) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(item.text));
      a->setData(item.id);
      if (!item.key.isEmpty()) {
        a->setShortcut(item.key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
      }
      const int id = item.id;
      connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
  }
  auto makeBar = [this, layout](const std::vector<Button>& buttons, const char* name) {
    auto* bar = new CMainToolBar(this);
    bar->setObjectName(name);
    for (const Button& b : buttons) {
      if (!b.id) {
        bar->AddSeparator();
        continue;
      }
      QAction* a = bar->AddButton(b.id, QIcon(), ShortText(b.id, b.text));
      a->setToolTip(QString::fromUtf8(b.text));
      a->setCheckable(b.check);
    }
    connect(bar, &CMainToolBar::commandTriggered, this, [this](int id) { RunCommand(id); });
    layout->addWidget(bar);
    return bar;
  };
  SetMenuStrings();
  m_pFileBar = makeBar(kFileBar, "fileBar");
  m_pEditBar = makeBar(kEditBar, "editBar");
  m_pZoomBox = PlaceBox(m_pFileBar, ID_ZOOM_BOX, this);
  for (const char* z : kZooms) m_pZoomBox->addItem(QString::fromUtf8(z));
  m_pSizeBox = PlaceBox(m_pEditBar, ID_SIZE_BOX, this);
  ShowTextSizes(3.0);
  connect(m_pZoomBox, &QComboBox::activated, this, [this](int) { OnSelectViewZoomed(); });
  connect(m_pZoomBox->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString&) { OnSelectViewZooming(); });
  connect(m_pZoomBox->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { OnSelectViewZoomed(); });
  connect(m_pSizeBox, &QComboBox::activated, this, [this](int) { OnSelectFontSize(); });
  connect(m_pSizeBox->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { OnSelectFontSize(); });

  m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
  m_pGrid->SetUndoEnabled(true);
  m_pGrid->SetOwner(this);
  // Row 0 names the columns by letter and column 0 numbers the rows.
  m_pGrid->m_bNumberedHeader = true;
  // A pasted block that runs past the last row or column adds them.
  m_pGrid->m_bGrowRows = true;
  m_pGrid->m_bGrowCols = true;
  layout->addWidget(m_pGrid, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("绘 制"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取 消"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  // Cancel hands nothing over and runs nothing.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    m_sFollowUp.clear();
    DestroyWindow();
  });
  std::string zoom;
  // An empty value is no stored zoom.
  if (plat::ReadProfileString(CQSGlobeInfo::GetSettFile(), kZoomSection, kZoomKey, zoom) &&
      !zoom.empty())
    m_dZoom = std::atof(zoom.c_str());
  m_dZoom = std::clamp(m_dZoom, 0.05, 64.0);
  m_pGrid->m_dScale = m_dZoom;
  ShowZoom();
  resize(900, 520);
}

CTableDlg::~CTableDlg() {
  if (QSGlobeInfo() && QSGlobeInfo()->m_pEditor == this) QSGlobeInfo()->m_pEditor = nullptr;
}

void CTableDlg::DestroyWindow() {
  if (m_bGone) return;
  m_bGone = true;
  hide();
  char zoom[32];
  std::snprintf(zoom, sizeof zoom, "%.2f", m_dZoom);
  plat::WriteProfileStrings(CQSGlobeInfo::GetSettFile(), kZoomSection, {{kZoomKey, zoom}});
  if (m_nFunctionMode == 2 || m_nFunctionMode == 3) {
    RunFollowUp();
    if (STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kEditorWindow, m_sWndKey) == this)
      STDGlobeInfo()->WndRemoveKey(CQSGlobeInfo::kEditorWindow, m_sWndKey, 0);
  }
  if (QSGlobeInfo() && QSGlobeInfo()->m_pEditor == this) QSGlobeInfo()->m_pEditor = nullptr;
  deleteLater();
}

void CTableDlg::InitDialog() {
  int turn = m_pGrid->m_bDrawText ? 1 : 0;
  std::string stored;
  if (plat::ReadProfileString(CQSGlobeInfo::GetSettFile(), kTurnSection, kTurnKey, stored) &&
      !stored.empty())
    turn = std::atoi(stored.c_str());
  m_pGrid->m_bDrawText = turn != 0;
  // An editor that answers its caller confirms instead of drawing.
  if (auto* buttons = findChild<QDialogButtonBox*>())
    buttons->button(QDialogButtonBox::Ok)
        ->setText(
            QString::fromUtf8(m_nFunctionMode == 1 || m_nFunctionMode == 2 ? "确 定" : "绘 制"));
  if (!m_sWindowName.empty()) setWindowTitle(QString::fromStdString(m_sWindowName));
  OnInitToolBarMenu();
  ShowTable(m_TableParam);
  m_pGrid->ResetDo();
  m_pGrid->SetFocusCell(m_pGrid->GetFixedRowCount(), m_pGrid->GetFixedColumnCount());
}

void CTableDlg::ShowTable(CTableParam t) {
  t.ReviseParam();
  GridNoDoing quiet(m_pGrid);
  m_pGrid->m_dScale = m_dZoom;
  m_pGrid->UpdateViewFromData(t);
  m_pGrid->Refresh();
}

void CTableDlg::RedrawTitle() {
  GridNoDoing quiet(m_pGrid);
  m_pGrid->ResetScrollBars();
  m_pGrid->DrawTableTitle();
  m_pGrid->Refresh();
}

void CTableDlg::SetMenuStrings() {
  // A key the language file lacks keeps the menu's own text.
  const CLanguage& language = TableGlobeInfo()->m_Language;
  const QList<QAction*> titles = m_pMenuBar->actions();
  for (int i = 0; i < titles.size() && i < static_cast<int>(std::size(kTitleKeys)); ++i) {
    std::string text = titles[i]->text().toStdString();
    language.LoadString(kTitleKeys[i], text);
    titles[i]->setText(QString::fromStdString(text));
  }
  for (const auto& [id, key] : kItemKeys)
    if (QAction* a = MenuAction(id)) {
      std::string text = a->text().toStdString();
      language.LoadString(key, text);
      a->setText(QString::fromStdString(text));
    }
}

QAction* CTableDlg::MenuAction(int id) const {
  for (QAction* top : m_pMenuBar->actions())
    if (QMenu* menu = top->menu())
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

QAction* CTableDlg::BarAction(int id) const {
  for (CMainToolBar* bar : {m_pFileBar, m_pEditBar})
    for (QAction* a : bar->actions())
      if (a->property("CmdID").toInt() == id) return a;
  return nullptr;
}

void CTableDlg::OnInitToolBarMenu() {
  const bool whole = m_bWholeTable != 0;
  for (CMainToolBar* bar : {m_pFileBar, m_pEditBar})
    for (QAction* a : bar->actions()) {
      const int id = a->property("CmdID").toInt();
      if (!id) continue;
      a->setVisible(id == ID_EDIT2NEW ? !whole : whole || !WholeOnly(id));
    }
  for (QAction* top : m_pMenuBar->actions())
    if (QMenu* menu = top->menu())
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) a->setEnabled(whole || !WholeOnly(a->data().toInt()));
  m_pGrid->SetRowResize(whole);
  m_pGrid->SetColumnResize(whole);
  if (QAction* a = BarAction(ID_TURN_TEXT)) a->setChecked(TurnTextOn());
}

void CTableDlg::Edit2New() {
  m_bWholeTable = 1;
  OnInitToolBarMenu();
}

bool CTableDlg::HasDocument() const { return acDocManager && acDocManager->curDocument(); }

void CTableDlg::RunCommand(int id) {
  // A command of a whole table does nothing on part of one, whatever reached it.
  if (!m_bWholeTable && WholeOnly(id)) return;
  switch (id) {
    case ID_NEW:
      NewTable();
      break;
    case ID_OPEN:
      OpenFile();
      break;
    case ID_EDIT:
      EditFromDrawing();
      break;
    case ID_SAVE:
      SaveFile();
      break;
    case ID_IMPORT:
      ImportExcel();
      break;
    case ID_EXPORT:
      ExportExcel();
      break;
    case ID_CLOSE:
      close();
      break;
    case ID_UNDO:
      UndoEdit();
      break;
    case ID_CUT:
      Cut();
      break;
    case ID_COPY:
      Copy();
      break;
    case ID_PASTE:
      Paste();
      break;
    case ID_DEL_ROW:
      DeleteLines(true);
      break;
    case ID_DEL_COL:
      DeleteLines(false);
      break;
    case ID_H_FLIP:
      Flip(true);
      break;
    case ID_V_FLIP:
      Flip(false);
      break;
    case ID_IN_ROW:
      InsertLines(true, false);
      break;
    case ID_IN_B_ROW:
      InsertLines(true, true);
      break;
    case ID_IN_COL:
      InsertLines(false, false);
      break;
    case ID_IN_B_COL:
      InsertLines(false, true);
      break;
    case ID_ROWH:
      SetRowHeight();
      break;
    case ID_COLW:
      SetColWidth();
      break;
    case ID_MERGE:
      MergeCells();
      break;
    case ID_UNMERGE:
      UnmergeCells();
      break;
    case ID_IMAGE_SELECT:
      PickPicture();
      break;
    case ID_IMAGE_DRAW:
      DrawPictures();
      break;
    case ID_IMAGE_DELETE:
      DeleteImages();
      break;
    case ID_IMAGE_CONFIG:
      ImageSettings(false);
      break;
    case ID_IMAGE_BATCH:
      ImageSettings(true);
      break;
    case ID_TURN_DLG:
      EditTurnText();
      break;
    case ID_TURN_TEXT:
      ToggleTurnText();
      break;
    case ID_TITLE_INS:
      InsertHeader();
      break;
    case ID_TITLE_ADD:
      SaveAsHeader();
      break;
    case ID_TITLE_MAN:
      ManageHeaders();
      break;
    case ID_LOAD_SAVE:
      SwapAutoSave();
      break;
    case ID_HELP:
      STDGlobeInfo()->ShowHelpFile(0);
      break;
    case ID_KIND_TEXT:
      SetKind(0);
      break;
    case ID_KIND_IMAGE:
      SetKind(1);
      break;
    case ID_KIND_FORMULA:
      SetKind(6);
      break;
    case ID_H_LEFT:
      SetAlignment(0, -1);
      break;
    case ID_H_CENTER:
      SetAlignment(1, -1);
      break;
    case ID_H_RIGHT:
      SetAlignment(2, -1);
      break;
    case ID_V_TOP:
      SetAlignment(-1, 0);
      break;
    case ID_V_CENTER:
      SetAlignment(-1, 1);
      break;
    case ID_V_BOTTOM:
      SetAlignment(-1, 2);
      break;
    case ID_EDIT2NEW:
      Edit2New();
      break;
    default:
      break;
  }
}

CTableDlg::Range CTableDlg::Selection() const {
  Range r;
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  if (sel.IsValid()) {
    r = {sel.GetMinRow(), sel.GetMinCol(), sel.GetMaxRow(), sel.GetMaxCol()};
  } else {
    const CCellID f = m_pGrid->GetFocusCell();
    if (f.row >= 0 && f.col >= 0) r = {f.row, f.col, f.row, f.col};
  }
  // The title frame is no part of the table.
  r.r1 = std::max(r.r1, m_pGrid->GetFixedRowCount());
  r.c1 = std::max(r.c1, m_pGrid->GetFixedColumnCount());
  return r;
}

void CTableDlg::InsertLines(bool rows, bool after) {
  const Range sel = Selection();
  if (!sel.Valid()) return;
  const int first = rows ? sel.r1 : sel.c1, last = rows ? sel.r2 : sel.c2;
  std::vector<int> sizes;
  for (int i = first; i <= last; ++i)
    sizes.push_back(rows ? m_pGrid->GetRowHeight(i, true) : m_pGrid->GetColumnWidth(i, true));
  const int n = static_cast<int>(sizes.size());
  {
    GridDoing doing(m_pGrid);
    for (int k = 0; k < n; ++k) {
      const int at = (after ? last + 1 : first) + k;
      if (rows) {
        if (m_pGrid->InsertRow("", at) >= 0) m_pGrid->SetRowHeightRaw(at, sizes[k]);
      } else if (m_pGrid->InsertColumn("", DT_CENTER | DT_VCENTER | DT_SINGLELINE, at) >= 0) {
        m_pGrid->SetColumnWidthRaw(at, sizes[k]);
      }
    }
  }
  RedrawTitle();
}

void CTableDlg::DeleteLines(bool rows) {
  const Range sel = Selection();
  if (!sel.Valid()) return;
  {
    GridDoing doing(m_pGrid);
    for (int i = rows ? sel.r2 : sel.c2; i >= (rows ? sel.r1 : sel.c1); --i)
      rows ? m_pGrid->DeleteRow(i) : m_pGrid->DeleteColumn(i);
  }
  RedrawTitle();
}

void CTableDlg::Cut() {
  m_pGrid->OnEditCut();
  m_pGrid->Refresh();
}
void CTableDlg::Copy() { m_pGrid->OnEditCopy(); }
void CTableDlg::Paste() {
  m_pGrid->OnEditPaste();
  m_pGrid->Refresh();
}

void CTableDlg::Flip(bool horizontal) {
  m_pGrid->EndEditing(false);
  CTableParam t = TableFromView();
  GridDoing doing(m_pGrid);
  m_pGrid->SetSelectedRange(m_pGrid->GetFixedRowCount(), m_pGrid->GetFixedColumnCount(),
                            m_pGrid->GetRowCount() - 1, m_pGrid->GetColumnCount() - 1);
  m_pGrid->UnMergeSelectedCells();
  horizontal ? CTableCompose::TurnHorData(t) : CTableCompose::TurnVerData(t);
  t.ReviseParam();
  m_pGrid->m_dScale = m_dZoom;
  m_pGrid->UpdateViewFromData(t);
  m_pGrid->Refresh();
}

void CTableDlg::SetKind(int kind) {
  const Range sel = Selection();
  if (!sel.Valid()) return;
  {
    GridDoing doing(m_pGrid, sel.r1, sel.c1, sel.r2, sel.c2);
    for (int r = sel.r1; r <= sel.r2; ++r)
      for (int c = sel.c1; c <= sel.c2; ++c)
        if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) {
          // A picture that is one text and nothing else gives its text back.
          if (kind == 0 && cell->GetType() == 1 && cell->GetText().empty()) {
            ImageSetup picture = cell->GetPreImage();
            JImageArray& items = picture.Database().m_ImageArray;
            if (items.GetSize() == 1 && items[0] && items[0]->IsA() == "TEXT")
              if (auto* text = dynamic_cast<JText*>(items[0])) cell->SetText(text->m_sText);
          }
          cell->SetType(kind);
        }
  }
  m_pGrid->Refresh();
  SyncKind(kind);
}

void CTableDlg::SetAlignment(int h, int v) {
  const Range sel = Selection();
  int lastH = h >= 0 ? h : 1, lastV = v >= 0 ? v : 1;
  if (sel.Valid()) {
    GridDoing doing(m_pGrid, sel.r1, sel.c1, sel.r2, sel.c2);
    for (int r = sel.r1; r <= sel.r2; ++r)
      for (int c = sel.c1; c <= sel.c2; ++c)
        if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) {
          int ch = 1, cv = 1;
          CWndOpr::TurnDlgAlignToCad(static_cast<int>(cell->GetFormat()), ch, cv);
          if (h >= 0) ch = h;
          if (v >= 0) cv = v;
          cell->SetFormat(static_cast<uint32_t>(CWndOpr::TurnCadAlignToDlg(ch, cv)));
          lastH = ch;
          lastV = cv;
        }
  }
  m_pGrid->Refresh();
  SyncAlign(lastH, lastV);
}

void CTableDlg::DeleteImages() {
  const Range sel = Selection();
  if (!sel.Valid()) return;
  {
    GridDoing doing(m_pGrid, sel.r1, sel.c1, sel.r2, sel.c2);
    for (int r = sel.r1; r <= sel.r2; ++r)
      for (int c = sel.c1; c <= sel.c2; ++c)
        if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) {
          cell->SetPreImage(ImageSetup());
          cell->SetType(0);
        }
  }
  m_pGrid->Refresh();
  SyncKind(0);
}

void CTableDlg::ImageSettings(bool batch) {
  const Range sel = Selection();
  if (!sel.Valid()) return;
  CGridCellBase* first = nullptr;
  for (int c = sel.c1; c <= sel.c2 && !first; ++c) {
    CGridCellBase* cell = m_pGrid->GetCell(sel.r1, c);
    const bool covered = cell && cell->IsMerged() && cell->GetMergeCellID().IsValid() &&
                         (cell->GetMergeCellID().row != sel.r1 || cell->GetMergeCellID().col != c);
    if (cell && (cell->GetType() == 1 || cell->GetType() == 5) && !covered) first = cell;
  }
  if (!first) {
    m_pGrid->Refresh();
    return;
  }
  CDlgImage dlg(this);
  dlg.m_sTitle = batch ? "批量设置图像" : "设置图像";
  dlg.m_bColor = first->GetImageColor();
  dlg.m_nBackground = first->GetImageWOrB();
  dlg.m_viewCtrl.UpdatePreview(first->GetPreImage());
  // The dialog's one button confirms; closing its window does not.
  bool confirmed = false;
  connect(&dlg.m_btnClose, &QPushButton::clicked, &dlg, [&confirmed] { confirmed = true; });
  dlg.exec();
  if (confirmed) {
    GridDoing doing(m_pGrid, sel.r1, sel.c1, sel.r2, sel.c2);
    auto apply = [&dlg](CGridCellBase* cell, bool whole) {
      cell->SetImageColor(dlg.m_bColor);
      cell->SetImageWOrB(dlg.m_nBackground);
      ImageSetup picture = whole ? dlg.m_viewCtrl.m_image : cell->GetPreImage();
      picture.m_bFitAll = dlg.m_bWholeCheck;
      cell->SetPreImage(picture);
    };
    if (!batch) {
      apply(first, true);
    } else {
      for (int r = sel.r1; r <= sel.r2; ++r)
        for (int c = sel.c1; c <= sel.c2; ++c)
          if (CGridCellBase* cell = m_pGrid->GetCell(r, c); cell && cell->GetType() == 1)
            apply(cell, false);
    }
  }
  m_pGrid->Refresh();
}

void CTableDlg::OnSelectFontSize() {
  const Range sel = Selection();
  if (!sel.Valid()) return;
  const double value = ReadNumber(m_pSizeBox->currentText());
  {
    GridDoing doing(m_pGrid, sel.r1, sel.c1, sel.r2, sel.c2);
    for (int r = sel.r1; r <= sel.r2; ++r)
      for (int c = sel.c1; c <= sel.c2; ++c) {
        CGridCellBase* cell = m_pGrid->GetCell(r, c);
        if (!cell) continue;
        if (m_nSizeComboMode == 1) {
          ImageSetup item = cell->GetPreImage();
          item.m_dScale = std::clamp(value / 100.0, 0.05, 1.0);
          cell->SetPreImage(item);
        } else {
          const LOGFONTW* cur = cell->GetFont();
          LOGFONTW lf = cur ? *cur : LOGFONTW();
          lf.lfHeight = static_cast<int>(m_dZoom * 5.0 * value + 0.5);
          cell->SetFont(&lf);
          cell->SetTextHeight(value);
        }
      }
  }
  m_pGrid->Refresh();
}

void CTableDlg::ShowZoom() {
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(m_dZoom * 100));
  const QSignalBlocker block(m_pZoomBox);
  m_pZoomBox->setEditText(QString::fromUtf8(text));
}

void CTableDlg::ApplyZoom(bool rewrite) {
  // Showing the table again must not take the keyboard from the box being typed in.
  QWidget* typing = QApplication::focusWidget();
  const CTableParam t = TableFromView();
  m_dZoom = std::clamp(ReadNumber(m_pZoomBox->currentText()) / 100.0, 0.05, 64.0);
  if (rewrite) ShowZoom();
  // The table keeps its millimetres; only the pixels change.
  ShowTable(t);
  if (typing && typing != QApplication::focusWidget()) typing->setFocus();
}

void CTableDlg::ShowTextSizes(double h) {
  const QSignalBlocker block(m_pSizeBox);
  m_pSizeBox->clear();
  for (const char* t : kTextSizes) m_pSizeBox->addItem(QString::fromUtf8(t));
  m_nSizeComboMode = 0;
  m_pSizeBox->setEditText(QString::fromStdString(CStringOpr::TrimZero(h, -1, 1)));
}

void CTableDlg::ShowImageScales(double s) {
  const QSignalBlocker block(m_pSizeBox);
  m_pSizeBox->clear();
  for (const char* t : kImageScales) m_pSizeBox->addItem(QString::fromUtf8(t));
  m_nSizeComboMode = 1;
  char text[32];
  std::snprintf(text, sizeof text, "%.0f%%", std::clamp(s, 0.05, 1.0) * 100);
  m_pSizeBox->setEditText(QString::fromUtf8(text));
}

void CTableDlg::SyncAlign(int h, int v) {
  const int hId = h == 0 ? ID_H_LEFT : h == 2 ? ID_H_RIGHT : ID_H_CENTER;
  const int vId = v == 0 ? ID_V_TOP : v == 2 ? ID_V_BOTTOM : ID_V_CENTER;
  for (int id : {ID_H_LEFT, ID_H_CENTER, ID_H_RIGHT, ID_V_TOP, ID_V_CENTER, ID_V_BOTTOM})
    if (QAction* a = BarAction(id)) a->setChecked(id == hId || id == vId);
}

void CTableDlg::SyncKind(int kind) {
  const int on = kind == 1 ? ID_KIND_IMAGE : kind == 6 ? ID_KIND_FORMULA : ID_KIND_TEXT;
  for (int id : {ID_KIND_TEXT, ID_KIND_IMAGE, ID_KIND_FORMULA})
    if (QAction* a = BarAction(id)) a->setChecked(id == on);
}

void CTableDlg::SyncToolBars(int row, int col) {
  CGridCellBase* cell = m_pGrid->GetCell(row, col);
  if (!cell) return;
  int h = 1, v = 1;
  CWndOpr::TurnDlgAlignToCad(static_cast<int>(cell->GetFormat()), h, v);
  SyncAlign(h, v);
  if (cell->GetType() == 1)
    ShowImageScales(cell->GetPreImage().m_dScale);
  else
    ShowTextSizes(cell->GetTextHeight());
  SyncKind(cell->GetType());
}

LRESULT CTableDlg::OnGridNotify(GV_NOTIFY& notify) {
  if (notify.hdr.code == LVN_ITEMCHANGED) SyncToolBars(notify.iRow, notify.iColumn);
  return 0;
}

bool CTableDlg::TurnTextOn() const { return m_pGrid->m_bDrawText; }

void CTableDlg::ToggleTurnText() {
  // The grid shows and hands back texts through the list while this is on; what it
  // shows now was converted (or not) when it was shown, so it is shown again.
  const CTableParam t = TableFromView();
  m_pGrid->m_bDrawText = !m_pGrid->m_bDrawText;
  ShowTable(t);
  if (QAction* a = BarAction(ID_TURN_TEXT)) a->setChecked(TurnTextOn());
}

void CTableDlg::EditTurnText() {
  CDlgTurnText dlg(this);
  dlg.OpenDlgDoModal();
}

void CTableDlg::NewTable() {
  if (!HasDocument()) return;
  CTableInitDlg dlg(m_sFolder, this);
  if (dlg.exec() != QDialog::Accepted) return;
  m_LinkExcelInfo.Reset();
  m_TableParam = dlg.m_Result;
  m_nOpenMode = dlg.m_Init.m_bUseHeader;
  InitDialog();
}

void CTableDlg::EditFromDrawing() {
  if (HasDocument()) CAcOpr::ExecuteCommand("QS_EDIT");
}

void CTableDlg::ImportExcel() {
  if (HasDocument()) CAcOpr::ExecuteCommand("QS_EXCEL_IMPORT");
}

void CTableDlg::closeEvent(QCloseEvent* e) {
  // Closing hands nothing over.
  m_sFollowUp.clear();
  e->ignore();
  DestroyWindow();
}

void CTableDlg::keyPressEvent(QKeyEvent* e) {
  // Enter and Esc belong to the grid: they never end the editor or draw.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void CTableDlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  m_pContent->setGeometry(0, 0, std::max(width(), kMinLayout), std::max(height(), kMinLayout));
}

void CTableDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) {
    if (!m_bParked) m_NormalGeometry = geometry();
    m_bParked = true;
    CWndOpr::AcMinimizedDialog(this, 1);
  } else if (m_bParked) {
    m_bParked = false;
    setGeometry(m_NormalGeometry);
  }
}

void CTableDlg::ShowNormal() {
  showNormal();
  raise();
  // The keys go to the grid, not to the bars' boxes.
  m_pGrid->setFocus();
}
void CTableDlg::Minimize() { showMinimized(); }
void CTableDlg::Hide() { hide(); }

CTableParam CTableDlg::TableFromView() {
  CTableParam t;
  m_pGrid->UpdateDataFromView(t);
  return t;
}

void CTableDlg::UpdateCellPreviewImage(const sCellText& picture) {
  const CCellID focus = m_pGrid->GetFocusCell();
  if (focus.row < 0 || focus.col < 0) return;
  GridDoing doing(m_pGrid, focus.row, focus.col);
  m_pGrid->UpdateViewFromData(focus, picture, 1);
  m_pGrid->Refresh();
}

std::vector<sCellText> CTableDlg::SelectedCells() {
  CTableParam part;
  m_pGrid->UpdateDataFromSelectView(part);
  std::vector<sCellText> out;
  for (int i = 0; i < part.m_nRow && i < part.GetSize(); ++i)
    for (int j = 0; j < part.m_nCol && j < part.GetAt(i).GetSize(); ++j) {
      CCellID tl;
      if (part.IsMerge(CCellID(i, j), &tl) && (tl.row != i || tl.col != j)) continue;
      out.push_back(part.GetAt(i).GetAt(j));
    }
  return out;
}

namespace {
// The host command for this editor: its registry key in parameter 0 names it.
void SendForEditor(const CSheetEditor& e, const char* command) {
  if (!acDocManager || !acDocManager->curDocument()) return;
  STDGlobeInfo()->SetParameter(e.RegistryKey(), 0);
  CAcOpr::ExecuteCommand(command);
}
}  // namespace

void CTableDlg::PickPicture() { SendForEditor(*this, "QS_IMAGE_SELECT"); }

void CTableDlg::DrawPictures() {
  for (const sCellText& c : SelectedCells())
    if (c.m_nType == 0 || c.m_nType == 1) {
      SendForEditor(*this, "QS_IMAGE_DRAW");
      return;
    }
}

void CTableDlg::UnmergeCells() {
  GridDoing doing(m_pGrid);
  m_pGrid->UnMergeSelectedCells();
  m_pGrid->Refresh();
}

void CTableDlg::SwapAutoSave() {
  // Pressed twice, it brings back what the grid showed before the first press.
  CTableParam shown = TableFromView();
  CTableParam saved = QSGlobeInfo() ? QSGlobeInfo()->m_LastTable : CTableParam();
  if (saved.m_nRow <= 0 && !CSheetFiles::ReadAutoSave(saved, m_sFolder)) return;
  saved.ReviseParam();
  m_pGrid->UpdateViewFromData(saved);
  m_pGrid->Refresh();
  if (QSGlobeInfo()) QSGlobeInfo()->m_LastTable = shown;
}

void CTableDlg::ExportExcel() {
  CTableParam t = TableFromView();
  t.ReviseParam();
  CPickCADTable::WriteExcelFile(t);
}

void CTableDlg::MergeCells() {
  GridDoing doing(m_pGrid);
  m_pGrid->MergeSelectedCells();
  m_pGrid->Refresh();
}

void CTableDlg::ApplySize(int mode, double mm) {
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  CCellRange r = sel.IsValid()
                     ? sel
                     : CCellRange(m_pGrid->GetFocusCell().row, m_pGrid->GetFocusCell().col,
                                  m_pGrid->GetFocusCell().row, m_pGrid->GetFocusCell().col);
  if (!r.IsValid()) return;
  CTableParam t = TableFromView();
  t.ReviseParam();
  const int r0 = m_pGrid->GetFixedRowCount(), c0 = m_pGrid->GetFixedColumnCount();
  GridDoing doing(m_pGrid);
  if (mode == 0) {
    for (int i = std::max(0, r.GetMinRow() - r0); i <= r.GetMaxRow() - r0 && i < t.m_nRow; ++i)
      t.m_aRowHeight[i] = mm;
  } else {
    for (int j = std::max(0, r.GetMinCol() - c0); j <= r.GetMaxCol() - c0 && j < t.m_nCol; ++j)
      t.m_aColWidth[j] = mm;
  }
  m_pGrid->UpdateViewFromData(t);
  m_pGrid->SetSelectedRange(r);
  m_pGrid->Refresh();
}

void CTableDlg::SetRowHeight() {
  CTableParam t = TableFromView();
  const int row = std::max(0, m_pGrid->GetFocusCell().row - m_pGrid->GetFixedRowCount());
  const int now = row < static_cast<int>(t.m_aRowHeight.size())
                      ? static_cast<int>(t.m_aRowHeight[row] + 0.5)
                      : 8;
  CSetupRowColDlg dlg(0, now, this);
  if (dlg.exec() == QDialog::Accepted) ApplySize(0, dlg.Value());
}

void CTableDlg::SetColWidth() {
  CTableParam t = TableFromView();
  const int col = std::max(0, m_pGrid->GetFocusCell().col - m_pGrid->GetFixedColumnCount());
  const int now = col < static_cast<int>(t.m_aColWidth.size())
                      ? static_cast<int>(t.m_aColWidth[col] + 0.5)
                      : 20;
  CSetupRowColDlg dlg(1, now, this);
  if (dlg.exec() == QDialog::Accepted) ApplySize(1, dlg.Value());
}

void CTableDlg::UndoEdit() {
  m_pGrid->Undo();
  m_pGrid->Refresh();
}

void CTableDlg::SaveAsHeader() {
  CTableParam part;
  m_pGrid->UpdateDataFromSelectView(part);
  if (part.m_nRow <= 0 || part.m_nCol <= 0) m_pGrid->UpdateDataFromView(part);
  part.ReviseParam();
  CTitleAddDlg dlg(part, m_sFolder, this);
  if (dlg.exec() != QDialog::Accepted) return;
  CSheetFiles::SaveTemplate(dlg.m_TitleParam, m_sFolder);
}

void CTableDlg::InsertHeader() {
  m_pGrid->EndEditing(false);
  // A header template or a blank table replaces what the grid shows; the table's link
  // and where it came from stay.
  CTableInitDlg dlg(m_sFolder, this);
  dlg.setWindowTitle(QString::fromUtf8("插入表头"));
  if (dlg.exec() != QDialog::Accepted) return;
  // One step of the undo history: the whole grid as it was, sizes included.
  GridDoing doing(m_pGrid);
  ShowTable(dlg.m_Result);
}

void CTableDlg::ManageHeaders() {
  CTableHeaderMangerDlg dlg(m_sFolder, true, std::string(), this);
  dlg.exec();
}

void CTableDlg::OpenFile() {
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "qsf";
  req.filter = "Quorsheet File(*.qsf)|*.qsf||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  CTableParam t;
  // A damaged or partly read file is reported; the grid keeps what it shows.
  if (!CSheetFiles::OpenTable(t, chosen.front())) return;
  m_LinkExcelInfo.Reset();
  m_pGrid->UpdateViewFromData(t);
  m_nOpenMode = 1;
  m_pGrid->Refresh();
}

void CTableDlg::SaveFile() {
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "qsf";
  req.filter = "Quorsheet File(*.qsf)|*.qsf||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  CTableParam t = TableFromView();
  if (!t.SaveFile(chosen.front()))
    plat::Ui().MessageBox("表格文件写入失败：" + chosen.front(), "Quorsheet",
                          plat::MB_OK | plat::MB_ICONWARNING);
}

void CTableDlg::OnOK() {
  plat::WriteProfileStrings(CQSGlobeInfo::GetSettFile(), kTurnSection,
                            {{kTurnKey, TurnTextOn() ? "1" : "0"}});
  CTableParam t = TableFromView();
  t.ReviseParam();
  m_TableParam = t;
  CSheetFiles::AutoSave(t, m_sFolder);
  if (QSGlobeInfo()) QSGlobeInfo()->m_LastTable = t;
  if (m_nFunctionMode == 2 || m_nFunctionMode == 3) {
    if (QSGlobeInfo()) {
      QSGlobeInfo()->m_FunctionTable = t;
      QSGlobeInfo()->m_bFunctionTable = 1;
    }
    // The caller's follow-up runs as the window goes.
    if (m_nFunctionMode == 3) return;
    if (!m_sFollowUp.empty()) {
      DestroyWindow();
      return;
    }
  }
  if (!HasDocument()) return;
  m_nFunctionMode == 2 ? Minimize() : Hide();
  // Esc first, as every command the editor sends: what the user half typed at the
  // command line must not swallow it.
  CAcOpr::ExecuteCommand(m_nOpenMode == 2 ? "QS_TABLE_EDIT" : "QS_TABLE_DRAW");
}

void CTableDlg::RunFollowUp() {
  CQSGlobeInfo* g = QSGlobeInfo();
  const std::string followUp = std::move(m_sFollowUp);
  m_sFollowUp.clear();
  if (!g || !g->m_bFunctionTable || followUp.empty()) {
    if (g) g->m_bFunctionTable = 0;
    return;
  }
  if (m_nFollowUpKind == 1) {
    STDGlobeInfo()->RunFunction(followUp, "", "", "", "", "", "");
    g->m_bFunctionTable = 0;
  } else if (!CADSTDGlobeInfo() ||
             !CADSTDGlobeInfo()->RunACmd(followUp, "<>", "<>", "<>", "<>", "<>", "<>")) {
    g->m_bFunctionTable = 0;
  }
  // A command runs later, from the command line: the confirmed table waits for it (the
  // drawing command takes it).
}
