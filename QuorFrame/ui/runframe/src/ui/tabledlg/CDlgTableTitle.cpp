/*
 * Edits the size of a table, its default row height and column width, and its name and
 * description, beside a tree of template files. UpdateData is the one passage between the edit
 * fields and the members: spin buttons, finished edits, saving and OK all read through it first
 * and stop when a number does not parse. They then change the members and write them back to the
 * fields. ApplyFields passes the numbers on to m_Table, in mode 0 only.
 */
#include "QuorFrame/ui/CDlgTableTitle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"
#include "ui/tabledlg/SpinButtons.h"

namespace {

constexpr const char* kNotInteger = "请输入一个整数。";

// A whole number, blanks around it allowed.
bool ParseInt(const QString& text, int& out) {
  // On failure out is left untouched.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) out = v;
  return ok;
}

}  // namespace

CDlgTableTitle::CDlgTableTitle(QWidget* parent) : CResizingDialog(IDD, parent) {
  auto* grid = new QGridLayout(this);
  auto* tree = new QWidget(this);
  SetDlgCtrlID(tree, IDC_TREE_PLACE);
  tree->setMinimumSize(160, 160);
  // The tree fills column 0 over rows 0 to 7: three labelled fields, four sizes and the row of
  // radio buttons. The description and the push buttons follow in rows 8 and 9.
  grid->addWidget(tree, 0, 0, 8, 1);

  int row = 0;
  // Places a label and its widget in the current row and moves on to the next, so the order of the
  // calls is the order on screen.
  auto addLabelled = [&](const char* label, QWidget* w, int col = 1, int span = 3) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
    grid->addWidget(w, row, col + 1, 1, span);
    ++row;
  };
  m_cmbKind = new QComboBox(this);
  SetDlgCtrlID(m_cmbKind, IDC_KIND);
  addLabelled("类型", m_cmbKind);
  m_wndBrowse = new QLineEdit(this);
  SetDlgCtrlID(m_wndBrowse, IDC_BROWSE);
  addLabelled("模板", m_wndBrowse);
  auto* name = new QLineEdit(this);
  SetDlgCtrlID(name, IDC_NAME);
  addLabelled("名称", name);

  struct Size {
    const char* label;
    int edit, spin;
    const char* unit;
  };
  const Size sizes[] = {{"总列数", IDC_COLS, IDC_SPIN_COLS, ""},
                        {"默认列宽", IDC_COL_WIDTH, IDC_SPIN_COL_WIDTH, "(mm)"},
                        {"总行数", IDC_ROWS, IDC_SPIN_ROWS, ""},
                        {"默认行高", IDC_ROW_HEIGHT, IDC_SPIN_ROW_HEIGHT, "(mm)"}};
  for (const Size& s : sizes) {
    auto* edit = new QLineEdit(this);
    SetDlgCtrlID(edit, s.edit);
    auto* spin = new tabledlg::SpinButtons(this);
    SetDlgCtrlID(spin, s.spin);
    // Copied so that the lambda holds the id itself; s ends with the loop, long before a button is
    // pressed.
    const int id = s.spin;
    spin->onDelta = [this, id](int delta) { OnSpin(id, delta); };
    // Runs when an edit is finished with Enter or by leaving the field, not at each keystroke.
    connect(edit, &QLineEdit::editingFinished, this, [this] { UpdatePreview(); });
    grid->addWidget(new QLabel(QString::fromUtf8(s.label), this), row, 1);
    grid->addWidget(edit, row, 2);
    grid->addWidget(spin, row, 3);
    grid->addWidget(new QLabel(QString::fromUtf8(s.unit), this), row, 4);
    ++row;
  }
  auto* kinds = new QHBoxLayout;
  for (const char* k : {"空表头", "竖向表头", "横向表头", "横竖向表头"})
    kinds->addWidget(new QRadioButton(QString::fromUtf8(k), this));
  grid->addLayout(kinds, row++, 1, 1, 4);
  auto* desc = new QLineEdit(this);
  SetDlgCtrlID(desc, IDC_DESC);
  addLabelled("说明", desc);

  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QString::fromUtf8("保存"), this);
  SetDlgCtrlID(save, IDC_SAVE);
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  auto* ok = new QPushButton(QString::fromUtf8("确 定"), this);
  SetDlgCtrlID(ok, 1);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  // "删除" and "取 消" (246, which is not the cancel command) are placed without a task.
  auto* del = new QPushButton(QString::fromUtf8("删除"), this);
  SetDlgCtrlID(del, 244);
  auto* no = new QPushButton(QString::fromUtf8("取 消"), this);
  SetDlgCtrlID(no, 246);
  no->setAutoDefault(false);
  for (QPushButton* b : {save, ok, del, no}) buttons->addWidget(b);
  grid->addLayout(buttons, row, 0, 1, 5);
}

CDlgTableTitle::~CDlgTableTitle() = default;

// Null when no control has this id or the control is not a line edit.
QLineEdit* CDlgTableTitle::Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

int CDlgTableTitle::OnInitDialog() {
  const int r = CResizingDialog::OnInitDialog();
  // The tree is created once, inside the placeholder from the constructor, so a repeated
  // initialisation reuses it.
  if (!m_pTree) {
    QWidget* place = GetDlgItem(IDC_TREE_PLACE);
    m_pTree = new CViewDirTree(place);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    auto* box = new QHBoxLayout(place);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_pTree);
    // The folder of the table title templates.
    m_pTree->SetFileExt(".qsf");
    m_pTree->SetRootPath(STDGlobeInfo()->GetLTablePath());
  }
  // The caption and the field values are taken from the members here, so they have to be set
  // before this runs.
  setWindowTitle(QString::fromStdString(m_sCaption));
  UpdateData(false);
  return r;
}

void CDlgTableTitle::OnSize(int nType, int cx, int cy) {
  // The base class lays out for at least 100 x 50: a size of 60 x 30 is passed on as 100 x 50.
  CResizingDialog::OnSize(nType, std::max(cx, 100), std::max(cy, 50));
}

bool CDlgTableTitle::UpdateData(bool bSave) {
  struct Field {
    int id;
    int* value;
  };
  const Field fields[] = {{IDC_COLS, &m_nCol},
                          {IDC_COL_WIDTH, &m_nColWidth},
                          {IDC_ROWS, &m_nRow},
                          {IDC_ROW_HEIGHT, &m_nRowHeight}};
  if (bSave) {
    // All four numbers are parsed before any member changes. If the third is bad, the first two
    // members keep their old values too, and the focus goes to the third field.
    int values[4];
    for (int i = 0; i < 4; ++i) {
      QLineEdit* e = Edit(fields[i].id);
      if (!e || !ParseInt(e->text(), values[i])) {
        plat::Ui().MessageBox(kNotInteger, "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
        if (e) e->setFocus();
        return false;
      }
    }
    for (int i = 0; i < 4; ++i) *fields[i].value = values[i];
    m_sDesc = Edit(IDC_DESC)->text().toStdString();
    m_sName = Edit(IDC_NAME)->text().toStdString();
    return true;
  }
  for (const Field& f : fields) Edit(f.id)->setText(QString::number(*f.value));
  Edit(IDC_DESC)->setText(QString::fromStdString(m_sDesc));
  Edit(IDC_NAME)->setText(QString::fromStdString(m_sName));
  return true;
}

int CDlgTableTitle::OnSpin(int spinId, int delta) {
  // Reading all fields first makes the step start from the typed number, and keeps entries in the
  // other fields from being overwritten by the UpdateData(false) at the end.
  if (!UpdateData(true)) return 0;
  switch (spinId) {
    case IDC_SPIN_ROWS:
      m_nRow = std::max(1, m_nRow - delta);
      break;
    case IDC_SPIN_COLS:
      m_nCol = std::max(1, m_nCol - delta);
      break;
    case IDC_SPIN_ROW_HEIGHT:
      // A positive delta lowers the value, down to the minimum: with m_nMinRow 8, a height of 9
      // and delta 3 gives 8. The counts above stop at 1.
      m_nRowHeight = std::max(m_nMinRow, m_nRowHeight - delta);
      break;
    case IDC_SPIN_COL_WIDTH:
      m_nColWidth = std::max(m_nMinCol, m_nColWidth - delta);
      break;
    default:
      break;
  }
  UpdateData(false);
  return 0;
}

void CDlgTableTitle::UpdatePreview() {
  if (!UpdateData(true)) return;
  // In other modes the typed values are still taken into the members, but no limits are applied
  // and the fields are not rewritten.
  if (m_nMode != 0) return;
  for (int id : {IDC_COLS, IDC_COL_WIDTH, IDC_ROWS, IDC_ROW_HEIGHT}) Edit(id)->setEnabled(true);
  m_nMinRow = 1;
  m_nMinCol = 1;
  m_sDesc.clear();
  // Counts and sizes below 1 are raised, so a typed 0 shows as 1 after the UpdateData(false)
  // below.
  m_nRow = std::max(m_nRow, m_nMinRow);
  m_nCol = std::max(m_nCol, m_nMinCol);
  m_nRowHeight = std::max(m_nRowHeight, 1);
  m_nColWidth = std::max(m_nColWidth, 1);
  UpdateData(false);
}

bool CDlgTableTitle::ApplyFields() {
  // False means a number did not parse; the message has been shown by then and m_Table is
  // unchanged.
  if (!UpdateData(true)) return false;
  // Shows the numbers as they were understood: " 07 " turns into "7".
  UpdateData(false);
  if (m_nMode == 0) {
    m_Table.m_nRow = m_nRow;
    m_Table.m_nCol = m_nCol;
    m_Table.m_aRowHeight.push_back(m_nRowHeight);
    m_Table.m_aColWidth.push_back(m_nColWidth);
    m_Table.ReviseParam();
  }
  return true;
}

// Does the same work as OK but leaves the dialog open. The result can be ignored because
// UpdateData reports a bad entry itself.
void CDlgTableTitle::OnSave() { ApplyFields(); }

void CDlgTableTitle::accept() {
  // The dialog closes only once the fields have been taken over, so a bad number can be corrected
  // in place.
  if (ApplyFields()) CResizingDialog::accept();
}
