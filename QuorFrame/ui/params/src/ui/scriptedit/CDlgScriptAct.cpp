/*
 * Builds a modal dialog in which the user creates or edits an action. Data moves in two stages:
 * UpdateViewFromData copies the action into members and UpdateData(false) puts those into the
 * controls, while OK takes the opposite way through UpdateDataFromView. Only OK writes m_action,
 * so a cancel leaves it unchanged. The caller sets the action, the edit flag and the positions
 * before DoModal, because the first show reads them.
 */
#include "QuorFrame/ui/CDlgScriptAct.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QuorFrame/CScriptActNames.h"
#include "ui/FrameUiShared.h"

namespace {

using frameui::Q;

// Check boxes in the order of the members they carry.
constexpr int kCheckIds[8] = {CDlgScriptAct::IDC_DRAG_DRAW,  CDlgScriptAct::IDC_GRIPS,
                              CDlgScriptAct::IDC_DRAG_LAST,  CDlgScriptAct::IDC_PREVIEW_ONLY,
                              CDlgScriptAct::IDC_OWN_OUTPUT, CDlgScriptAct::IDC_PRIORITY,
                              CDlgScriptAct::IDC_2D3D,       CDlgScriptAct::IDC_AUTO_NAME};
// Same order as kCheckIds; the constructor's layout and UpdateData's flag list use the same
// indexes, so all of them must change together.
constexpr const char* kCheckTexts[8] = {
    "拖动绘制(&G)",
    "夹点(&C)",
    "最后拖动(&R)",
    "仅用于预览(&P)",
    " 使用Quorvid软件自主控件输出\n 禁用微软 Word、Excel 相关软件(&C)",
    "优先执行，中止正在执行的动作(&M)",
    "2/3维一体(&T)",
    "自动命名(&A)"};
// The index of a text is the number kept as the action's kind, so a new order here would give
// existing actions another meaning.
constexpr const char* kKindTexts[7] = {
    "绘图(&D)",
    "输出&Word",
    "输出&Excel",
    "无(&N)",
    "共用函数、类 (此动作会在全部动作前加载，建议专业程序员使用)(&R)",
    "窗口布置及操作 (此动作会在窗口打开前运行，便于窗口初始化)(&W)",
    "此动作仅供后台调用，不显示操作按钮(&H)"};

}  // namespace

CDlgScriptAct::CDlgScriptAct(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(QStringLiteral("新建动作"));
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  setFont(f);

  m_pPath = new QLineEdit(this);
  m_pPath->setObjectName(QStringLiteral("ctl%1").arg(IDC_PATH));
  // The path and text fields stay hidden and in no layout, yet they carry the action's path and
  // value through the dialog and back on OK.
  m_pPath->hide();
  m_pText = new QLineEdit(this);
  m_pText->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXT));
  m_pText->hide();
  m_pSuffix = new QComboBox(this);
  m_pSuffix->setObjectName(QStringLiteral("ctl%1").arg(IDC_SUFFIX));
  m_pSuffix->addItems({QStringLiteral("后缀[年月日]"), QStringLiteral("前缀[年月日]"),
                       QStringLiteral("后缀[年月日时分秒]"), QStringLiteral("前缀[年月日时分秒]")});
  m_pSuffix->hide();

  for (int i = 0; i < 8; ++i) {
    m_pChecks[i] = new QCheckBox(QString::fromUtf8(kCheckTexts[i]), this);
    m_pChecks[i]->setObjectName(QStringLiteral("ctl%1").arg(kCheckIds[i]));
  }
  auto* kinds = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    m_pKinds[i] = new QRadioButton(QString::fromUtf8(kKindTexts[i]), this);
    m_pKinds[i]->setObjectName(QStringLiteral("ctl%1").arg(kKindIds[i]));
    kinds->addButton(m_pKinds[i], i);
    // clicked comes from the user and not from setChecked, so filling the controls in UpdateData
    // does not rebuild the name list.
    connect(m_pKinds[i], &QRadioButton::clicked, this, [this] { OnRadioDraw(); });
  }

  m_pName = new QComboBox(this);
  m_pName->setObjectName(QStringLiteral("ctl%1").arg(IDC_NAME));
  m_pName->setEditable(true);
  // Pressing Enter in the name field must not add the typed name to the suggestions.
  m_pName->setInsertPolicy(QComboBox::NoInsert);
  m_pName->setMinimumWidth(220);

  auto* show = new QGroupBox(QStringLiteral("显示信息"), this);
  auto* showLayout = new QHBoxLayout(show);
  showLayout->addWidget(m_pChecks[7]);
  showLayout->addWidget(m_pName, 1);
  showLayout->addWidget(m_pChecks[3]);

  auto* kind = new QGroupBox(QStringLiteral("配置类型"), this);
  auto* kindLayout = new QGridLayout(kind);
  kindLayout->addWidget(m_pKinds[0], 0, 0);
  auto* dragRow = new QHBoxLayout;
  dragRow->addWidget(m_pChecks[2]);
  dragRow->addWidget(m_pChecks[0]);
  dragRow->addWidget(m_pChecks[1]);
  dragRow->addWidget(m_pChecks[6]);
  dragRow->addStretch(1);
  kindLayout->addLayout(dragRow, 0, 1);
  // Kind 0 shares row 0 with the drag options; kinds 1 to 6 take the row of their own number over
  // both columns, which leaves rows 7 and 8 for the two boxes below.
  for (int i = 1; i < 7; ++i) kindLayout->addWidget(m_pKinds[i], i, 0, 1, 2);
  kindLayout->addWidget(m_pChecks[4], 7, 0, 1, 2);
  kindLayout->addWidget(m_pChecks[5], 8, 0, 1, 2);

  m_pPosition = new QComboBox(this);
  m_pPosition->setObjectName(QStringLiteral("ctl%1").arg(IDC_POSITION));
  m_pPosition->setEditable(false);
  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
  cancel->setObjectName(QStringLiteral("ctl2"));
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("位置到"), this));
  bottom->addWidget(m_pPosition, 1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(show);
  layout->addWidget(kind);
  layout->addLayout(bottom);
}

CDlgScriptAct::~CDlgScriptAct() = default;

QWidget* CDlgScriptAct::Control(int id) const {
  // The search covers all descendants, which is needed because the layouts move most controls into
  // the group boxes. An id without a control gives null.
  return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

// The results match the numbers in the button names, ctl1 for OK and ctl2 for cancel; closing the
// window also gives 2.
int CDlgScriptAct::DoModal() { return exec() == QDialog::Accepted ? 1 : 2; }

void CDlgScriptAct::showEvent(QShowEvent* e) {
  // Filled on the first show only, so hiding and showing the dialog again keeps what the user
  // entered.
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(e);
}

int CDlgScriptAct::OnInitDialog() {
  if (m_bEdit) {
    setWindowTitle(QStringLiteral("编辑动作"));
    // With auto naming off, an existing action keeps its name when its kind is changed.
    m_bAutoName = 0;
  }
  m_pPosition->clear();
  for (const std::string& s : m_arPosition) m_pPosition->addItem(Q(s));
  const int n = static_cast<int>(m_arPosition.size());
  // An index outside the list selects nothing: with three positions 0 to 2 are taken, while 3
  // becomes -1.
  m_pPosition->setCurrentIndex(m_nPosition >= 0 && m_nPosition < n ? m_nPosition : -1);
  // The controls first show the members, then the action.
  UpdateData(false);
  UpdateViewFromData(m_action);
  return 1;
}

void CDlgScriptAct::UpdateData(bool save) {
  // The order must follow kCheckIds, as flag i is read from and written to check box i.
  int* flags[8] = {&m_bDragDraw,  &m_bGrips,    &m_bDragLast, &m_bPreviewOnly,
                   &m_bOwnOutput, &m_bPriority, &m_b2D3D,     &m_bAutoName};
  if (save) {
    for (int i = 0; i < 8; ++i) *flags[i] = m_pChecks[i]->isChecked() ? 1 : 0;
    m_sText = m_pText->text().toStdString();
    // Stays 0 when no radio button is checked.
    m_nKind = 0;
    for (int i = 0; i < 7; ++i)
      if (m_pKinds[i]->isChecked()) m_nKind = i;
    m_nPosition = m_pPosition->currentIndex();
    return;
  }
  for (int i = 0; i < 8; ++i) m_pChecks[i]->setChecked(*flags[i] != 0);
  m_pText->setText(Q(m_sText));
  // A kind outside 0 to 6 checks no button and leaves an earlier choice standing, so the next save
  // replaces it with the number of the checked button.
  if (m_nKind >= 0 && m_nKind < 7) m_pKinds[m_nKind]->setChecked(true);
}

void CDlgScriptAct::UpdateViewFromData(JAction& action) {
  // Take in the controls first: the auto-name flag is not part of the action, and the
  // UpdateData(false) below would otherwise put back an outdated value. This is also why the
  // members must have been shown once before the first call.
  UpdateData(true);
  m_pName->setEditText(Q(action.m_sName));
  m_pPath->setText(Q(action.m_sPath));
  m_nKind = action.m_nKind;
  m_bDragLast = action.m_bDragLast;
  m_bDragDraw = action.m_bDragDraw;
  m_bGrips = action.m_bGrips;
  m_bPreviewOnly = action.m_bPreviewOnly;
  m_bOwnOutput = action.m_bOwnOutput;
  m_bPriority = action.m_bPriority;
  m_b2D3D = action.m_b2D3D;
  m_sText = action.m_sValue;
  UpdateData(false);
}

void CDlgScriptAct::UpdateDataFromView(JAction& action) {
  UpdateData(true);
  // Name and path have no member in between; they are read straight from their controls.
  action.m_sName = m_pName->currentText().toStdString();
  action.m_sPath = m_pPath->text().toStdString();
  action.m_nKind = m_nKind;
  action.m_bDragLast = m_bDragLast;
  action.m_bDragDraw = m_bDragDraw;
  action.m_bGrips = m_bGrips;
  action.m_bPreviewOnly = m_bPreviewOnly;
  action.m_bOwnOutput = m_bOwnOutput;
  action.m_bPriority = m_bPriority;
  action.m_b2D3D = m_b2D3D;
  action.m_sValue = m_sText;
}

void CDlgScriptAct::OnRadioDraw() {
  // Brings m_nKind up to the button just clicked, on which the suggestions and the default name
  // depend.
  UpdateData(true);
  // Read before the list is cleared, since clear() empties the edit field as well.
  std::string name = m_pName->currentText().toStdString();
  m_pName->clear();
  for (const std::string& s : CScriptActNames::Suggestions(m_nKind)) m_pName->addItem(Q(s));
  // Auto naming renames only a name the dialog gave; a name the user typed stays.
  if (m_bAutoName && CScriptActNames::IsOfferedName(name))
    name = CScriptActNames::DefaultName(m_nKind);
  // Set last, because filling an empty combo box selects its first item and puts that text into
  // the field.
  m_pName->setEditText(Q(name));
}

void CDlgScriptAct::OnOK() {
  // The chosen position is not part of the action; after this call it is in m_nPosition, or -1 if
  // none is selected.
  UpdateDataFromView(m_action);
  accept();
}
