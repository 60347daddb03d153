#include "QuorFrame/ui/CDlgTurnText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/UiHooks.h"

CDlgTurnText::CDlgTurnText(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(QStringLiteral("设置文字输出替换"));
  resize(700, 330);

  m_pGrid = new CGridCtrl(1, 3, 1, 0, this);
  m_pGrid->SetDlgCtrlID(IDC_GRID);
  m_pGrid->SetEditable(true);
  m_pGrid->EnableDragAndDrop(true);
  m_pGrid->EnableTitleTips(false);
  m_pGrid->SetRowResize(false);
  m_pGrid->SetColumnResize(true);
  m_pGrid->SetColumnWidth(0, 80);
  m_pGrid->SetColumnWidth(1, 80);
  m_pGrid->SetColumnWidth(2, 160);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const struct {
    int id;
    const char* text;
  } defs[] = {{1, "确 定"}, {2, "取 消"}, {IDC_DEL, "删 除"}, {IDC_RESET, "默认值"}};
  for (const auto& d : defs) {
    auto* b = new QPushButton(QString::fromUtf8(d.text), this);
    b->setObjectName(QStringLiteral("ctl%1").arg(d.id));
    b->setAutoDefault(false);
    b->setDefault(d.id == 1);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pGrid, 1);
  layout->addLayout(buttons);

  connect(Button(1), &QPushButton::clicked, this, [this] { OnOK(); });
  connect(Button(2), &QPushButton::clicked, this, [this] { reject(); });
  connect(Button(IDC_DEL), &QPushButton::clicked, this, [this] { OnDel(); });
  connect(Button(IDC_RESET), &QPushButton::clicked, this, [this] { OnReset(); });

  DrawTableTitle();
  UpdateViewFromData();
}

CDlgTurnText::~CDlgTurnText() = default;

QPushButton* CDlgTurnText::Button(int id) const {
  return findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
}

int CDlgTurnText::OpenDlgDoModal() { return exec(); }

void CDlgTurnText::StyleCell(int row, int col) {
  m_pGrid->SetItemFormat(row, col, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (const LOGFONTW* current = m_pGrid->GetItemFont(row, col)) {
    LOGFONTW lf = *current;
    lf.lfHeight = 13;
    m_pGrid->SetItemFont(row, col, &lf);
  }
  if (CGridCellBase* cell = m_pGrid->GetCell(row, col)) cell->SetTextHeight(2.5);
}

void CDlgTurnText::DrawTableTitle() {
  const char* titles[3] = {"原文字", "替换为", "注释"};
  for (int c = 0; c < 3; ++c) {
    m_pGrid->SetItemText(0, c, titles[c]);
    StyleCell(0, c);
  }
}

void CDlgTurnText::UpdateViewFromData() {
  DrawTableTitle();
  const BillRecord list = TableGlobeInfo()->m_TurnText;
  m_pGrid->SetRowCount(list.GetSize() + 1);
  for (int i = 0; i < list.GetSize(); ++i) {
    const BillItem& item = list[static_cast<std::size_t>(i)];
    m_pGrid->SetItemText(i + 1, 0, item.m_sName);
    m_pGrid->SetItemText(i + 1, 1, item.m_sValue);
    m_pGrid->SetItemText(i + 1, 2, item.m_sInfo);
  }
  m_pGrid->Refresh();
  OnNew();
}

void CDlgTurnText::OnNew() {
  const int row = m_pGrid->GetRowCount();
  m_pGrid->SetRowCount(row + 1);
  for (int c = 0; c < 3; ++c) StyleCell(row, c);
  m_pGrid->SetItemText(row, 0, kNewItem);
  m_pGrid->Refresh();
}

bool CDlgTurnText::IsPlaceholderRow(int row) const {
  const std::string t0 = m_pGrid->GetItemText(row, 0, 0);
  return (t0 == kNewItem || t0.empty()) && m_pGrid->GetItemText(row, 1, 0).empty() &&
         m_pGrid->GetItemText(row, 2, 0).empty();
}

void CDlgTurnText::EnsurePlaceholder() {
  const int rows = m_pGrid->GetRowCount();
  if (rows <= 1 || !IsPlaceholderRow(rows - 1)) {
    OnNew();
    return;
  }
  m_pGrid->SetItemText(rows - 1, 0, kNewItem);
}

void CDlgTurnText::UpdateDataFromView(BillRecord& list) const {
  list.RemoveAll();
  for (int r = 1; r < m_pGrid->GetRowCount(); ++r) {
    if (IsPlaceholderRow(r)) continue;
    list.Add(BillItem(m_pGrid->GetItemText(r, 0, 0), m_pGrid->GetItemText(r, 1, 0),
                      m_pGrid->GetItemText(r, 2, 0)));
  }
}

void CDlgTurnText::OnOK() {
  m_pGrid->EndEditing();
  CTableGlobeInfo* table = TableGlobeInfo();
  BillRecord list;
  UpdateDataFromView(list);
  table->m_TurnText = list;
  table->SaveTurnText();
  accept();
}

void CDlgTurnText::OnDel() {
  std::vector<int> rows;
  m_pGrid->GetSelectRows(rows);
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 1) m_pGrid->DeleteRow(*it);
  m_pGrid->ResetSelectedRange();
  // The placeholder may have been among the deleted rows.
  EnsurePlaceholder();
  m_pGrid->Refresh();
}

void CDlgTurnText::OnReset() {
  if (plat::Ui().Question(kResetQuestion, kResetCaption, plat::MB_YESNO | plat::MB_ICONWARNING,
                          plat::IDNO) != plat::IDYES)
    return;
  CTableGlobeInfo* table = TableGlobeInfo();
  table->m_TurnText.RemoveAll();
  table->SaveTurnText();
  table->LoadTurnText();
  m_pGrid->SetRowCount(1);
  UpdateViewFromData();
}

LRESULT CDlgTurnText::OnGridNotify(GV_NOTIFY& n) {
  const int last = m_pGrid->GetRowCount() - 1;
  switch (n.hdr.code) {
    case LVN_BEGINLABELEDITW:
      if (n.iRow == last && last >= 1 && IsPlaceholderRow(last))
        for (int c = 0; c < 3; ++c) m_pGrid->SetItemText(last, c, "");
      break;
    case LVN_ENDLABELEDITW:
      if (n.iRow == last && last >= 1) {
        const std::string t0 = m_pGrid->GetItemText(last, 0, 0);
        const std::string t1 = m_pGrid->GetItemText(last, 1, 0);
        const std::string t2 = m_pGrid->GetItemText(last, 2, 0);
        const bool entry = (t0 != kNewItem || !t1.empty() || !t2.empty()) &&
                           !(t0.empty() && t1.empty() && t2.empty());
        if (entry) {
          if (t0 == kNewItem) m_pGrid->SetItemText(last, 0, "");
          OnNew();
        } else {
          m_pGrid->SetItemText(last, 0, kNewItem);
        }
      }
      break;
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
      if (m_pGrid->GetRowCount() > 1) EnsurePlaceholder();
      break;
    default:
      break;
  }
  return 0;
}
