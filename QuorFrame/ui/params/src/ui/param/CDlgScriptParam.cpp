// The parameter dialog as a window: its controls, layout, keys, value-set buttons and
// the preview views of the run frame that hosts it. What it decides lives in
// CScriptParamCore; this file turns clicks and keys into those decisions.
#include "QuorFrame/ui/CDlgScriptParam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "QuorCtrl/controls/CQRHyperLink.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "platform/Opener.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace {

// Registry name OpenDlgDoNoModal falls back to when the caller passes an empty name, so callers
// without a name share one dialog.
constexpr const char* kDefaultName = "DLG_Script_Param";
// Prefix of the key for a stored window place; m_sWndKey is appended, so dialogs with different
// keys keep separate places. OnInitDialog and SaveSettings must build the key the same way.
constexpr const char* kPlaceKey = "DlgScriptParam";
// The click messages of the three action rows.
constexpr int kRowClickMsg[3] = {1125, 1135, 1145};

// Dialog units of the template (Tahoma 8) in pixels.
QRect Dlu(int x, int y, int w, int h) {
  // Integer division drops the fraction: Dlu(2, 2, 17, 14) gives x 3, y 3, width 25 and height 22
  // pixels.
  auto px = [](int v) { return v * 3 / 2; };
  auto py = [](int v) { return v * 13 / 8; };
  return QRect(px(x), py(y), px(w), py(h));
}

// A button row inside the "编辑选项" box: the box's title takes more height here than in
// the template's font, so the row sits lower and a little shorter, below the box's line.
QRect InGroup(QRect r) { return r.adjusted(0, 4, 0, 3); }

}  // namespace

CParamFrameHost::~CParamFrameHost() = default;

// Builds the controls only. Settings, visibility and the first fill wait for OnInitDialog, because
// they depend on m_bPopup, m_sWndKey and similar members that the creator sets after construction.
CDlgScriptParam::CDlgScriptParam(QWidget* parent) : CResizingDialog(kTemplate, parent) {
  setWindowTitle(QString::fromUtf8("输入"));
  BuildControls();
}

// The application-wide event filter comes off first, so no key reaches a dialog that is being
// taken apart. OnDestroy runs here just when DestroyWindow has not already run it. The grid is a
// child widget and is deleted later, by the QWidget destructor, so it must lose its owner pointer
// now or it could notify an object that is gone.
CDlgScriptParam::~CDlgScriptParam() {
  qApp->removeEventFilter(this);
  if (!m_bDestroyed) OnDestroy();
  if (m_grid) m_grid->SetOwner(nullptr);
  m_pGrid = nullptr;
}

// Creates each control once, as a direct child of the dialog, and gives it the id by which
// GetDlgItem and the resize rules find it. Controls that depend on the mode start hidden;
// OnInitDialog, ShowHideBtn and ShowReplaceCheck show them later.
void CDlgScriptParam::BuildControls() {
  resize(Dlu(0, 0, 325, 209).size());
  auto button = [&](int id, const char* text, QRect r) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setGeometry(r);
    SetDlgCtrlID(b, id);
    return b;
  };
  m_btnValueTable = button(kIdValueTable, "默", Dlu(2, 2, 17, 14));
  m_btnDelSet = button(kIdDelSet, "删", Dlu(22, 2, 17, 14));
  m_comboValueName = new QComboBox(this);
  m_comboValueName->setEditable(true);
  m_comboValueName->setGeometry(Dlu(42, 3, 261, 14));
  SetDlgCtrlID(m_comboValueName, kIdValueName);
  m_btnSaveSet = button(kIdSaveSet, "存", Dlu(306, 2, 17, 14));
  m_groupEdit = new QGroupBox(QString::fromUtf8("编辑选项"), this);
  m_groupEdit->setGeometry(Dlu(1, 17, 321, 27));
  SetDlgCtrlID(m_groupEdit, kIdGroup);
  // The box and the buttons drawn inside it are siblings, so the box goes to the bottom of the
  // stacking order to keep it from covering them.
  m_groupEdit->lower();
  m_btnOK = button(kIdOK, "确定", InGroup(Dlu(7, 27, 22, 14)));
  m_btnCancel = button(kIdCancel, "取消", InGroup(Dlu(35, 27, 22, 14)));
  m_btnOK->hide();
  m_btnCancel->hide();
  m_checkReplace = new QCheckBox(QString::fromUtf8("替换编辑图形"), this);
  m_checkReplace->setGeometry(Dlu(36, 30, 60, 8));
  SetDlgCtrlID(m_checkReplace, kIdReplace);
  m_checkReplace->hide();
  m_linkDownload = new CQRHyperLink(QString::fromUtf8("下载AutoCAD插件"), this);
  m_linkDownload->setGeometry(Dlu(104, 30, 56, 9));
  SetDlgCtrlID(m_linkDownload, kIdLink);
  m_linkDownload->hide();
  m_comboCols = new QComboBox(this);
  m_comboCols->setEditable(true);
  m_comboCols->setGeometry(InGroup(Dlu(178, 27, 24, 14)));
  SetDlgCtrlID(m_comboCols, kIdCols);
  m_comboCols->hide();
  auto* colsLabel = new QLabel(QString::fromUtf8("列"), this);
  colsLabel->setGeometry(Dlu(205, 29, 8, 8));
  SetDlgCtrlID(colsLabel, kIdColsLabel);
  colsLabel->hide();
  // Wide enough for its product name in the window font.
  m_btnScript = button(kIdScript, "Quorcode", InGroup(Dlu(229, 26, 46, 14)));
  m_checkAutoPre = button(kIdAutoPre, "自动", InGroup(Dlu(275, 26, 22, 14)));
  m_checkAutoPre->setCheckable(true);
  m_btnPreview = button(kIdPreview, "预览", InGroup(Dlu(297, 26, 22, 14)));
  // A frame that stays hidden and holds the grid's rectangle. ShowTabAct reads its top edge, so it
  // needs a resize rule of its own even though nobody sees it.
  auto* placeholder = new QFrame(this);
  placeholder->setGeometry(Dlu(1, 45, 322, 115));
  SetDlgCtrlID(placeholder, kIdPlaceholder);
  placeholder->hide();
  const int tabIds[3] = {kIdTab1, kIdTab2, kIdTab3};
  for (int i = 0; i < 3; ++i) {
    m_tabAct[i] = new CBtnTabCtrl(this);
    m_tabAct[i]->setGeometry(Dlu(1, 162 + 16 * i, 309, 14));
    m_tabAct[i]->setExpanding(false);
    m_tabAct[i]->setDrawBase(false);
    m_tabAct[i]->m_nClickMsg = kRowClickMsg[i];
    SetDlgCtrlID(m_tabAct[i], tabIds[i]);
    // A left click on a row runs its button; right and double clicks do nothing.
    QObject::connect(m_tabAct[i], &CBtnTabCtrl::tabMessage, this,
                     [this](int message, int index, QPoint) {
                       // Turns a row and a tab index back into the button number, the reverse of
                       // the split in RebuildButtons. With 5 buttons per row, index 2 on the
                       // second row is 2 + 1 * 5 = 7.
                       for (int r = 0; r < 3; ++r)
                         if (message == kRowClickMsg[r] && index >= 0)
                           OnButtonRunScript(index + r * m_nBtnPerRow);
                     });
  }

  m_grid = new CGridCtrl(1, 1, 0, 0, this);
  m_grid->setGeometry(placeholder->geometry());
  SetDlgCtrlID(m_grid, kIdGrid);
  m_grid->SetEditable(true);
  m_grid->EnableTitleTips(false);
  m_grid->EnableDragAndDrop(false);
  m_grid->SetDefCellHeight(20);
  m_grid->SetOwner(this);
  m_pGrid = m_grid;

  for (int n = 1; n <= 10; ++n) m_comboCols->addItem(QString::number(n));

  QObject::connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnBtnPreview(); });
  QObject::connect(m_btnScript, &QPushButton::clicked, this, [this] { OnBtnScript(); });
  QObject::connect(m_btnSaveSet, &QPushButton::clicked, this, [this] { OnBtnValueadd(); });
  QObject::connect(m_btnDelSet, &QPushButton::clicked, this, [this] { OnBtnValuedel(); });
  QObject::connect(m_btnValueTable, &QPushButton::clicked, this,
                   [this] { OnBnClickedBtnValuetable(); });
  QObject::connect(m_checkAutoPre, &QPushButton::clicked, this, [this] { OnCheckAutopreview(); });
  QObject::connect(m_btnOK, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(m_comboValueName, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { OnSelendokComboValuename(); });
  // Choosing the column count already in force does nothing, which spares a read-back and refill
  // of the grid.
  QObject::connect(m_comboCols, qOverload<int>(&QComboBox::activated), this, [this](int) {
    const int n = GetColPreRowByCombo();
    if (n != m_nCurCols) OnScriptparamCol(n);
  });
  m_linkDownload->installEventFilter(this);
  // Filtering on the application lets eventFilter see key presses before the focused control does,
  // whichever child has the focus. The price is that it is called for events of other windows too
  // and has to sort them out.
  qApp->installEventFilter(this);

  const int ids[] = {kIdPlaceholder, kIdValueName, kIdValueTable, kIdDelSet,    kIdSaveSet,
                     kIdTab1,        kIdTab2,      kIdTab3,       kIdGroup,     kIdAutoPre,
                     kIdPreview,     kIdScript,    kIdCols,       kIdColsLabel, kIdReplace,
                     kIdLink,        kIdOK,        kIdCancel,     kIdGrid};
  // Paired with ids by position: the first rule belongs to kIdPlaceholder, the last to kIdGrid.
  // The loop takes its length from ids, so an id added there needs its rule at the same place
  // here. Placeholder and grid share the same rule so that they resize alike.
  const uint16_t rules[] = {12, 4, 0, 0, 1, 6, 6, 6, 4, 1, 1, 1, 1, 1, 0, 0, 0, 0, 12};
  for (std::size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i)
    SetControlInfo(static_cast<uint16_t>(ids[i]), rules[i]);
}

// A popup without a window key gets its own section, so its column count and auto-preview flag
// don't overwrite those of the dialog inside a frame.
std::string CDlgScriptParam::SettingsSection() const {
  return m_bPopup && m_sWndKey.empty() ? "DlgScriptParam1" : "DlgScriptParam";
}

// Order matters here: stored settings are loaded, then pushed into the controls, then visibility
// is settled, and only then is m_bBuilt set and the grid filled. Refill takes the column count
// from the combo box, so a fill before the combo is set would lose the stored count.
int CDlgScriptParam::OnInitDialog() {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  if (m_bPopup) m_sSettFile = sett;
  const int base = CResizingDialog::OnInitDialog();
  // A keyed dialog restores its window place; one without a key restores column count and
  // auto-preview instead. SaveSettings writes by the same split, so change both together.
  if (!m_sWndKey.empty()) {
    CWndOpr::LoadWindowPlace(this, kPlaceKey + m_sWndKey, sett, 1);
  } else {
    std::string v;
    if (plat::ReadProfileString(sett, SettingsSection(), "m_nCurCols", v))
      m_nCurCols = std::max(1, std::atoi(v.c_str()));
    if (plat::ReadProfileString(sett, SettingsSection(), "m_bAutoPre", v))
      m_bAutoPre = std::atoi(v.c_str()) ? 1 : 0;
  }
  // Overrides the stored flag, so it has to come after the settings are read and before the button
  // is checked from it.
  if (FrameGlobeInfo()->IsBuildScript()) m_bAutoPre = 0;
  CWndOpr::SetComboString(m_comboCols, std::to_string(m_nCurCols));
  m_checkAutoPre->setChecked(m_bAutoPre != 0);
  m_linkDownload->SetUnderline(1);
  m_btnScript->setText("Quorcode");
  if (m_bPopup) {
    for (int id : {kIdLink, kIdPreview, kIdAutoPre, kIdScript, kIdReplace})
      if (QWidget* w = GetDlgItem(id)) w->hide();
    m_btnOK->show();
    m_btnCancel->show();
    CWndOpr::SetComboString(m_comboValueName, m_sValueName);
  } else {
    m_btnOK->show();
  }
  m_btnCancel->setToolTip(QString::fromUtf8("放弃更改，保持原有模型"));
  if (!m_bShowTabs) ShowTabAct(0);
  // Runs after the defaults for popup and frame above, so an explicit 0 or 1 in the m_nShow
  // members wins over them, while -1 keeps what they set.
  ShowHideBtn();
  m_bBuilt = true;
  // m_bNoAutoRun is raised around the first fill and dropped right after it, so that showing the
  // initial values is not taken for a change by the user.
  m_bNoAutoRun = 1;
  UpdateViewFromData(0, -1);
  m_bNoAutoRun = 0;
  return base;
}

// Each state has three cases: -1 leaves the buttons as they are, 1 shows them and other values
// hide them. The OK tooltip speaks of submitting the model for a popup or when OK and Cancel were
// asked for, otherwise just of saving.
void CDlgScriptParam::ShowHideBtn() {
  auto apply = [](int state, std::initializer_list<QWidget*> ws) {
    if (state == -1) return;
    for (QWidget* w : ws) w->setVisible(state == 1);
  };
  apply(m_nShowPreview, {m_btnPreview, m_checkAutoPre});
  apply(m_nShowScriptBtn, {m_btnScript});
  apply(m_nShowOKCancel, {m_btnOK, m_btnCancel});
  m_btnOK->setToolTip(
      QString::fromUtf8(m_bPopup || m_nShowOKCancel == 1 ? "保存更改，提交编辑模型" : "保存"));
}

// Shares the height between the grid and the button rows. LayTabs works out which rows are shown,
// where they sit and where the grid ends, counting from 3 pixels above the dialog's bottom edge.
// The grid's top stays at the placeholder's, and its height is held at 0 or more when the dialog
// is too low for both.
void CDlgScriptParam::ShowTabAct(int show) {
  QWidget* placeholder = GetDlgItem(kIdPlaceholder);
  if (!placeholder || !m_grid) return;
  const int h = m_tabAct[0]->height();
  const TabLayout lay = LayTabs(show != 0, m_nBtnCount, m_nBtnPerRow, height() - 3, h);
  if (!lay.changed) return;
  const QRect top = placeholder->geometry();
  for (int i = 0; i < 3; ++i) {
    m_tabAct[i]->setVisible(lay.shown[i]);
    if (lay.shown[i]) m_tabAct[i]->move(m_tabAct[i]->x(), lay.top[i]);
  }
  m_grid->setGeometry(top.left(), top.top(), m_grid->width(),
                      std::max(0, lay.gridBottom - top.top()));
}

// Uses the viewport's width rather than the grid's, so the frame and a visible scroll bar are not
// counted as room for columns.
void CDlgScriptParam::CalcGridColWidth() {
  if (!m_grid || m_grid->GetColumnCount() <= 0) return;
  const std::vector<int> widths =
      GridColumnWidths(m_grid->viewport()->width(), m_grid->GetColumnCount());
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    m_grid->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  m_grid->Refresh();
}

int CDlgScriptParam::GetColPreRowByCombo() const {
  return ColumnsFromText(m_comboCols->currentText().toStdString());
}

// The combo box is written first because both the comparison and the later Refill read the count
// from it. The grid is read back while m_nCurCols still describes the present layout; refilling
// first would discard what the user typed.
void CDlgScriptParam::OnScriptparamCol(int n) {
  CWndOpr::SetComboString(m_comboCols, std::to_string(n));
  if (GetColPreRowByCombo() != m_nCurCols) {
    UpdateDataFromView(0);
    UpdateViewFromData(1, -1);
  }
}

// The size is clamped before the base class lays out the controls, and the columns are fitted
// afterwards, when the grid has its new width.
void CDlgScriptParam::OnSize(int nType, int cx, int cy) {
  CScriptParamCore::ClampSize(cx, cy);
  CResizingDialog::OnSize(nType, cx, cy);
  CalcGridColWidth();
}

void CDlgScriptParam::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  QMenu* cols = menu.addMenu(QString::fromUtf8("显示列"));
  // Stops at 9 although the combo box offers 10: the digit after the ampersand is the menu
  // mnemonic, and that is a single character.
  for (int n = 1; n <= 9; ++n)
    cols->addAction(QString::fromUtf8("&%1 列").arg(n), this, [this, n] { OnScriptparamCol(n); });
  menu.exec(e->globalPos());
}

// ---------------------------------------------------------------- fill and read-back

int CDlgScriptParam::UpdateViewFromData(int keepButtons, int index) {
  return Refill(keepButtons, index);
}

int CDlgScriptParam::UpdateDataFromView(int followView) { return ReadBack(followView); }

// Before OnInitDialog has finished its setup the controls hold no valid state, so only the core's
// part runs. After that the column count comes from the combo box, and the auto-preview button
// follows the flag. A negative index means the whole grid is filled and its columns are fitted
// again; a refill of a single index keeps the widths.
int CDlgScriptParam::Refill(int keepButtons, int index) {
  if (!m_bBuilt) return CScriptParamCore::Refill(keepButtons, index);
  m_nCurCols = GetColPreRowByCombo();
  const int r = CScriptParamCore::Refill(keepButtons, index);
  m_checkAutoPre->setChecked(m_bAutoPre != 0);
  if (index < 0) CalcGridColWidth();
  return r;
}

// Takes the auto-preview state from its button and, with followView set, makes the action
// belonging to the frame's current tab the current action. Both happen before the core reads the
// grid. havePreview is passed along because a preview picture occupies the first tab and shifts
// the actions' views by one.
int CDlgScriptParam::ReadBack(int followView) {
  if (m_bBuilt) m_bAutoPre = m_checkAutoPre->isChecked() ? 1 : 0;
  if (CParamFrameHost* host = Host(); host && followView && host->GetTabView())
    m_script.m_nCurAction =
        m_script.m_actions.GetActByView(host->GetTabView()->GetCurView(), m_script.havePreview());
  return CScriptParamCore::ReadBack(followView);
}

// Clearing an editable combo box also wipes its text, and the first item added becomes the
// selection, so the text is saved before and put back after. The name kOrigSet is shown as an
// empty field.
void CDlgScriptParam::InitDefaultCombo() {
  if (!m_comboValueName) return;
  const std::string text = m_comboValueName->currentText().toStdString();
  m_comboValueName->clear();
  for (const std::string& n : SetNames()) m_comboValueName->addItem(QString::fromStdString(n));
  if (text != kOrigSet)
    CWndOpr::SetComboString(m_comboValueName, text);
  else
    m_comboValueName->setEditText(QString());
}

// Rebuilds the action rows and the frame's views from the script. Without a tab view in the host,
// just the rows are rebuilt.
void CDlgScriptParam::RebuildButtons(const std::vector<std::string>& captions) {
  for (CBtnTabCtrl* row : m_tabAct)
    while (row->count() > 0) row->removeTab(0);
  CParamFrameHost* host = Host();
  CJTabView* tabs = host ? host->GetTabView() : nullptr;
  // The views go with the rebuild: nothing may write into them afterwards.
  m_pViewDraw = nullptr;
  m_pViewWord = nullptr;
  m_pViewTable = nullptr;
  if (tabs) tabs->DeleteAllView();

  int views = 0;
  // Returns null when the host supplies no view; then nothing is added or counted, so views
  // matches the number of tabs really present.
  auto addDrawView = [&](const std::string& label, const std::string& tip) -> CViewDrawBase* {
    CViewDrawBase* v = host->GetNewViewDrawBase();
    if (!v) return nullptr;
    v->m_bUseTools = 1;
    v->m_bEditEntities = 0;
    tabs->AddView(label, v, tip);
    ++views;
    return v;
  };
  if (tabs && m_script.havePreview()) {
    if (CViewDrawBase* v = addDrawView("示意图", "示意图")) {
      JDatabase db = m_script.m_preview.Database();
      v->SetImages(db, 1);
    }
  }
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // Fills the rows in order, and the third row takes whatever is left. With 5 per row, buttons 0
    // to 4 go to the first row, 5 to 9 to the second and 10 onwards to the third.
    const int row = static_cast<int>(i) < m_nBtnPerRow       ? 0
                    : static_cast<int>(i) < 2 * m_nBtnPerRow ? 1
                                                             : 2;
    m_tabAct[row]->addTab(QString::fromStdString(captions[i]));
  }
  if (tabs) {
    for (int a = 0; a < m_script.m_actions.GetSize(); ++a) {
      const JAction& act = m_script.m_actions[a];
      if (act.m_nKind == JAction::kDrawing) {
        addDrawView(act.m_sName, act.m_sText);
      } else if (act.m_nKind == JAction::kWord) {
        tabs->AddView(act.m_sName, new CViewWord, act.m_sText);
        ++views;
      } else if (act.m_nKind == JAction::kExcel) {
        tabs->AddView(act.m_sName, new CViewTable, act.m_sText);
        ++views;
      }
    }
    // Keeps at least one tab in the frame when neither a preview picture nor an action brought a
    // view.
    if (views == 0) addDrawView("预览", "请选择Quorcode文件");
    int sel = 0;
    // A preview picture keeps tab 0 selected. Without one the current action's view is chosen, and
    // an action that has no view, or one beyond those added, falls back to tab 0.
    if (!m_script.havePreview()) {
      const int v = m_script.m_actions.GetViewByAct(m_script.m_nCurAction, 0);
      if (v >= 0 && v < views) sel = v;
    }
    tabs->SetCurView(sel);
  }
  const int shown = captions.empty() ? 0 : 1;
  m_bShowTabs = shown;
  ShowTabAct(shown);
}

// ---------------------------------------------------------------- grid notifications

LRESULT CDlgScriptParam::OnGridNotify(GV_NOTIFY& notify) {
  // The end of an edit is checked against the variable shown in that cell; variables of type 5
  // skip the check. Text that fails is answered with -1 and OnGridEndEdit is not scheduled for it.
  // Other notifications go to the core.
  if (notify.hdr.code == LVN_ENDLABELEDITW && notify.iRow >= 0) {
    for (int i = 0; i < m_script.m_variables.GetSize(); ++i) {
      const JVariable& v = m_script.m_variables[i];
      if (v.m_nGridRow == notify.iRow && v.m_nGridCol == notify.iColumn && v.m_nType != 5 &&
          !ScriptParamCheckEdit(m_grid, notify.iRow, notify.iColumn, v))
        return -1;
    }
    // The grid takes the text after this answer: the handler runs once it has.
    const int row = notify.iRow, col = notify.iColumn;
    QPointer<CDlgScriptParam> self(this);
    // A zero timeout runs the handler from the event loop, after the grid's own code has returned.
    // The dialog may be deleted in between, which the guarded pointer detects.
    QTimer::singleShot(0, this, [self, row, col] {
      if (self) self->OnGridEndEdit(row, col);
    });
    return 0;
  }
  return CScriptParamCore::OnGridNotify(notify);
}

int CDlgScriptParam::RunCellPicker(int row, int col, int index, int* setsChanged) {
  return ScriptParamOnGridClick(m_grid, row, col, index, m_script.m_variables, &m_btnData,
                                setsChanged, &m_script);
}

void CDlgScriptParam::AfterGridPreview() {
  if (!m_grid) return;
  m_grid->ResetMouseState();
  m_grid->setFocus();
}

// ---------------------------------------------------------------- buttons

void CDlgScriptParam::OnBtnPreview() { OnRunScript(1, 1, true); }
void CDlgScriptParam::OnBtnInitPreview() { OnRunScript(1, 0, true); }

void CDlgScriptParam::OnBtnValueadd() {
  // The list is rebuilt first because InitDefaultCombo puts the typed text back; the name held in
  // m_sValueName is then shown in its place.
  if (StoreValueSet(m_comboValueName->currentText().toStdString())) {
    const std::string name = m_sValueName;
    InitDefaultCombo();
    CWndOpr::SetComboString(m_comboValueName, name);
  }
}

void CDlgScriptParam::OnBtnValuedel() {
  if (!DeleteValueSet(m_comboValueName->currentText().toStdString())) return;
  // Emptied before the rebuild, otherwise InitDefaultCombo would restore the name just deleted.
  m_comboValueName->setEditText(QString());
  InitDefaultCombo();
  if (m_comboValueName->count() > 0) {
    // Setting the index from code does not emit activated, so the handler is called by hand to
    // apply the values of the set now selected.
    m_comboValueName->setCurrentIndex(0);
    OnSelendokComboValuename();
  }
}

void CDlgScriptParam::OnBnClickedBtnValuetable() {
  // Brings pending grid input into the variables first, so the value-set dialog starts from what
  // the user sees. Its edits come back to the script only on IDOK.
  UpdateDataFromView(0);
  CDlgScriptDefVar dlg(this);
  JVariable layout;  // a group with a choice table: the value-set layout
  layout.m_nType = 2;
  layout.m_nStat = 2;
  dlg.m_var = layout;
  dlg.m_nMode = 0;
  dlg.m_bShowAutoPreview = 1;
  dlg.m_arrVar = m_script.m_variables;
  dlg.m_bAutoPreviewResult = m_script.m_nOption == 1 ? 1 : 0;
  if (dlg.DoModal() == plat::IDOK) {
    m_script.m_variables = dlg.m_arrVar;
    m_script.m_nOption = dlg.m_bAutoPreviewResult ? 1 : 0;
    m_bSetsChanged = 1;
  }
  // Kept in the script until OK, Save or a run the user starts.
  InitDefaultCombo();
}

void CDlgScriptParam::OnSelendokComboValuename() {
  // The previous name is taken before anything changes, since ApplyValueSet needs both the set
  // being left and the one being entered.
  const std::string old = m_sValueName;
  CWndOpr::SetComboSelOKData(m_comboValueName);
  ApplyValueSet(old, m_comboValueName->currentText().toStdString());
}

void CDlgScriptParam::OnCheckAutopreview() { SetAutoPreview(m_checkAutoPre->isChecked() ? 1 : 0); }

// Tries three ways in order: a configured script function, then editing inside the host frame,
// then the separate script editor. The first that applies ends the search.
void CDlgScriptParam::OnBtnScript() {
  if (!m_sScriptFunc.empty()) {
    STDGlobeInfo()->RunFunction(m_sScriptFunc, {}, static_cast<CDlgScriptParam*>(this), 1);
    return;
  }
  if (CParamFrameHost* host = Host(); host && host->EditInFrame()) return;
  EditScriptByFrameScript(nullptr);
}

void CDlgScriptParam::EditScriptByFrameScript(void* frameScript) {
  (void)frameScript;
  // A script held in memory is handed over as an object, so the grid's values must be in it
  // beforehand. A script bound to a file goes by its path, with no object, and needs no read-back.
  if (!m_bFileBound) UpdateDataFromView(0);
  // The script editor opens by name: parameter 0 the file (or empty for the script in
  // memory, handed as the object), 1 the title, 2 the extra text.
  STDGlobeInfo()->RunFunction("QC_OpenFrameScript",
                              {m_bFileBound ? m_sFile : std::string(), m_sTitle, m_sEditParam},
                              m_bFileBound ? nullptr : &m_script, 1);
}

void CDlgScriptParam::OnLinkDownload() {
  const std::string address = DownloadAddress(ConfiguredDownloadHost());
  if (address.empty()) return;
  m_linkDownload->SetURL(address);
  m_linkDownload->VisterURL();
}

// The set name is copied from the combo box first, so the core closes with the name on screen,
// even one typed without choosing it from the list.
void CDlgScriptParam::OnOK() {
  m_sValueName = m_comboValueName->currentText().toStdString();
  CScriptParamCore::OnOK();
}

void CDlgScriptParam::OnCancel() { CScriptParamCore::OnCancel(); }

// Qt calls these itself, for example when the window is closed, so overriding them sends such
// closings through the same OnOK and OnCancel as the buttons.
void CDlgScriptParam::accept() { OnOK(); }
void CDlgScriptParam::reject() { OnCancel(); }

// Goes to done directly. Calling accept or reject here would lead back into OnOK or OnCancel and
// loop.
void CDlgScriptParam::EndDialog(int ok) { CResizingDialog::done(ok ? Accepted : Rejected); }

// ---------------------------------------------------------------- keys

bool CDlgScriptParam::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_linkDownload && e->type() == QEvent::MouseButtonRelease) {
    OnLinkDownload();
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    // Keys for this dialog or its controls, before the control sees them.
    auto* w = qobject_cast<QWidget*>(watched);
    // Limits the application-wide filter to this dialog and its children. isAncestorOf is false
    // for widgets in another window, so keys typed in a dialog opened from here are left alone. A
    // true result keeps the key from the control.
    if (w && (w == this || isAncestorOf(w))) return PreTranslateKey(static_cast<QKeyEvent*>(e));
  }
  return CResizingDialog::eventFilter(watched, e);
}

bool CDlgScriptParam::OnHelpInfo() {
  if (m_pFrame) m_pFrame->OnHelpInfo();
  STDGlobeInfo()->ShowHelpFile(0);
  return true;
}

// Returns true to swallow the key and false to pass it on. F4, F5 and F7 do their work and still
// pass on. In a popup only Escape and F1 have a meaning here.
bool CDlgScriptParam::PreTranslateKey(QKeyEvent* e) {
  const int key = e->key();
  // Swallowed because QDialog would otherwise treat Escape as a cancel and close the dialog.
  if (key == Qt::Key_Escape) return true;
  if (key == Qt::Key_F1) return OnHelpInfo();
  if (!m_bPopup) {
    if (key == Qt::Key_F4) OnBtnScript();
    if (key == Qt::Key_F5) OnRunScript(1, 1, true);
    if (key == Qt::Key_F7) OnRunScript(1, 0, true);
    if (key == Qt::Key_F8) {
      // Blocks the user interface thread for 200 milliseconds before the run starts.
      QThread::msleep(200);
      OnRunScript(0, 1, true);
      // The run may have taken the run window, and this dialog with it, away.
      if (!RunningScript()->FindWnd()) return false;
    }
    // Control with a letter runs an action button. A letter that belongs to no button yields a
    // negative number and travels on, so editing shortcuts such as Ctrl+C reach the control unless
    // a button claims them.
    if ((e->modifiers() & Qt::ControlModifier) && m_nBtnCount > 0 && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
      const int button = CParamGridCells::ActionKeyButton(
          static_cast<char>('A' + (key - Qt::Key_A)), m_nBtnPerRow, m_nBtnCount);
      if (button >= 0) {
        OnButtonRunScript(button);
        return true;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------- preview views

CParamFrameHost* CDlgScriptParam::Host() const { return dynamic_cast<CParamFrameHost*>(m_pFrame); }

bool CDlgScriptParam::HasDrawPreview() const { return !m_pViewDraw.isNull(); }

CQuor3DCtrl* CDlgScriptParam::Prepare3D(int view) {
  CParamFrameHost* host = Host();
  CJTabView* tabs = host ? host->GetTabView() : nullptr;
  auto* v = tabs ? dynamic_cast<CViewDrawBase*>(tabs->GetView(view)) : nullptr;
  return v ? v->Get3DCtrl() : nullptr;
}

void CDlgScriptParam::ClearDrawPreview() {
  if (auto* v = qobject_cast<CViewDrawBase*>(m_pViewDraw.data())) {
    JDatabase empty;
    v->SetImages(empty, 0);
  }
}

void CDlgScriptParam::ShowFrameView(int view) {
  CParamFrameHost* host = Host();
  if (CJTabView* tabs = host ? host->GetTabView() : nullptr) tabs->SetCurView(view);
}

// Stores the same active view in all three pointers, whatever its kind. The Show methods sort it
// out by casting, so a result meant for another kind of view is dropped.
void CDlgScriptParam::TakeFrameActiveView() {
  CParamFrameHost* host = Host();
  CJTabView* tabs = host ? host->GetTabView() : nullptr;
  QWidget* active = tabs ? tabs->GetActiveView() : nullptr;
  m_pViewDraw = active;
  m_pViewWord = active;
  m_pViewTable = active;
}

void CDlgScriptParam::ShowDrawPreview(JDatabase& db, int fit) {
  if (auto* v = dynamic_cast<CViewDrawBase*>(m_pViewDraw.data())) v->SetImages(db, fit);
}

void CDlgScriptParam::ShowWordPreview(const std::vector<unsigned char>& bytes) {
  // The active view after the run may be of another kind (a drawing view when the
  // action has none of its own): only a Word view takes the text.
  auto* v = dynamic_cast<CViewWord*>(m_pViewWord.data());
  if (!v) return;
  const std::string text(bytes.begin(), bytes.end());
  // Text starting with the RTF signature is loaded as RTF; if that fails, it falls through and is
  // inserted as plain text.
  if (text.rfind("{\\rtf", 0) == 0 && v->LoadRTF(text)) return;
  // Without Word the run captures its plain text output; an empty capture still clears
  // the previous result rather than leave it standing as this run's.
  v->ClearAll();
  if (!text.empty()) v->ReplaceSel(text);
}

void CDlgScriptParam::ShowTablePreview(CTableParam& table) {
  if (auto* v = dynamic_cast<CViewTable*>(m_pViewTable.data())) v->UpdateViewFromData(table);
}

void CDlgScriptParam::AfterRunFocus(bool preview) {
  if (!preview) {
    if (m_pFrame) setFocus();
    return;
  }
  if (QWidget* top = window()) {
    top->raise();
    top->activateWindow();
  }
}

int CDlgScriptParam::FrameCurrentView() const {
  CParamFrameHost* host = Host();
  CJTabView* tabs = host ? host->GetTabView() : nullptr;
  return tabs ? tabs->GetCurView() : -1;
}

// Counts by asking for views from 0 upwards until GetView returns null.
int CDlgScriptParam::FrameViewCount() const {
  CParamFrameHost* host = Host();
  CJTabView* tabs = host ? host->GetTabView() : nullptr;
  if (!tabs) return 0;
  int n = 0;
  while (tabs->GetView(n)) ++n;
  return n;
}

// Goes from button to action to tab; havePreview accounts for the tab a preview picture takes at
// the front.
void CDlgScriptParam::ShowFrameViewByButton(int button) {
  const int act = m_script.m_actions.GetActByButton(button);
  ShowFrameView(m_script.m_actions.GetViewByAct(act, m_script.havePreview()));
}

// ---------------------------------------------------------------- closing

void CDlgScriptParam::ShowReplaceCheck() {
  if (m_checkReplace) {
    m_checkReplace->setChecked(m_bReplaceEdited != 0);
    m_checkReplace->show();
  }
}

void CDlgScriptParam::DestroySelf() {
  hide();
  DestroyWindow();
}

void CDlgScriptParam::SaveSettings() {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  if (!m_sWndKey.empty())
    CWndOpr::SaveWindowPlace(this, kPlaceKey + m_sWndKey, sett);
  else
    plat::WriteProfileStrings(
        sett, SettingsSection(),
        {{"m_nCurCols", std::to_string(m_nCurCols)}, {"m_bAutoPre", m_bAutoPre ? "1" : "0"}});
}

// Runs once per dialog. The flag is set before anything else, so a close request arriving from the
// script function below finds the work already claimed. An open cell edit is ended first, so its
// text is settled before that function runs and the settings are saved.
void CDlgScriptParam::OnDestroy() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  if (m_grid) m_grid->EndEditing();
  if (!m_sOKFunc.empty()) {
    STDGlobeInfo()->SetResult("DlgScriptParamDestroy");
    STDGlobeInfo()->RunFunction(m_sOKFunc, "", "", "", "", "", "");
  }
  SaveSettings();
  CResizingDialog::OnDestroy();
  // The registry entry is removed only while it still points to this dialog; a newer window
  // registered under the same name keeps its entry.
  if (!m_sWndKey.empty() && STDGlobeInfo()->WndLookUp(m_sWndKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sWndKey, std::string(), 0);
}

// Does the closing work at once but leaves the deletion to the event loop. The destructor later
// sees m_bDestroyed and does not repeat OnDestroy.
void CDlgScriptParam::DestroyWindow() {
  if (m_bDestroyed) return;
  OnDestroy();
  hide();
  // After the window's last message, never inside it.
  deleteLater();
}

// ---------------------------------------------------------------- creation

CDlgScriptParam* CDlgScriptParam::OpenDlgDoNoModal(QWidget* parent, int create,
                                                   const std::string& nameIn, int* isNew) {
  const std::string name = nameIn.empty() ? std::string(kDefaultName) : nameIn;
  CSTDGlobeInfo* g = STDGlobeInfo();
  // The cast also gives null when the name belongs to a window of another class, which is then
  // treated as not found.
  auto* dlg = dynamic_cast<CDlgScriptParam*>(g->WndLookUp(name, std::string()));
  int made = 0;
  if (dlg) {
    dlg->showNormal();
    dlg->m_sWndKey = name;
  } else {
    if (!create) {
      if (isNew) *isNew = 1;
      return nullptr;
    }
    dlg = new CDlgScriptParam(parent);
    // Changing window flags hides a widget, so this comes before show. The popup flag and window
    // key are set before it as well, because OnInitDialog chooses its settings and buttons by
    // them.
    dlg->setWindowFlags(Qt::Window);
    dlg->m_bPopup = 1;
    dlg->m_sWndKey = g->WndGetKey(name, std::string(), 0);
    g->WndSetAt(name, std::string(), dlg);
    dlg->show();
    made = 1;
  }
  if (isNew) *isNew = made;
  dlg->raise();
  return dlg;
}

CDlgScriptParam* CDlgScriptParam::OpenDlgInFrame(QWidget* parent, const std::string& runWndName) {
  auto* dlg = new CDlgScriptParam(parent);
  // Plain widget flags embed the dialog in its parent instead of opening a window of its own. It
  // is not entered in the window registry, and the parent owns it.
  dlg->setWindowFlags(Qt::Widget);
  dlg->m_sRunWndName = runWndName;
  dlg->show();
  return dlg;
}
