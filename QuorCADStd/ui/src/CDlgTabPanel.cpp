#include "QuorCADStd/ui/CDlgTabPanel.h"

#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorStd/BillRecord.h"
#include "cadhost/AcDbDatabase.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

CDlgTabPanel::CDlgTabPanel(QWidget* parent) : QDockWidget(QStringLiteral("Quorvid"), parent) {
  setObjectName(QStringLiteral("CDlgTabPanel"));
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  m_pTabs = new QTabWidget(this);
  m_pTabs->setObjectName(QStringLiteral("tabs"));
  auto* page = new QWidget(m_pTabs);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  m_pOptions = new QListWidget(page);
  m_pOptions->setObjectName(QStringLiteral("optionList"));
  m_pOptions->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(m_pOptions);
  m_pTabs->addTab(page, QString::fromUtf8("选项"));
  setWidget(m_pTabs);
  connect(m_pOptions, &QListWidget::currentRowChanged, this, [this](int row) { OnChosen(row); });
}

CDlgTabPanel::~CDlgTabPanel() {
  // Gone with the host window or with the module: the plug-in asks no dead panel.
  if (CADSTDGlobeInfo()->TabPanel() == this) CADSTDGlobeInfo()->SetTabPanel(nullptr);
}

std::string CDlgTabPanel::ChosenOption() const {
  const QListWidgetItem* it = m_pOptions->currentItem();
  return it ? it->data(Qt::UserRole).toString().toStdString() : std::string();
}

void CDlgTabPanel::RefreshCurOption(const std::string& choose) {
  m_bFilling = true;
  m_pOptions->clear();
  AcDbDatabase* db = WorkingDb();
  BillRecord options;
  std::string stored;
  if (db) {
    CAcDwgSet::GetCurrentOptions(options, db);
    stored = CAcDwgSet::GetCurrentSelect(db);
  }
  int pick = -1, kept = -1;
  for (const BillItem& item : options) {
    if (item.m_sName.empty()) continue;
    auto* row = new QListWidgetItem(Q(item.m_sName), m_pOptions);
    row->setData(Qt::UserRole, Q(item.m_sName));
    row->setToolTip(Q(item.m_sInfo.empty() ? item.m_sValue : item.m_sValue + " - " + item.m_sInfo));
    const int n = m_pOptions->count() - 1;
    if (pick < 0 && !choose.empty() && item.m_sName == choose) pick = n;
    if (kept < 0 && item.m_sName == stored) kept = n;
  }
  // The set asked for, else the drawing's own, else the first one.
  if (pick < 0) pick = kept >= 0 ? kept : (m_pOptions->count() > 0 ? 0 : -1);
  m_pOptions->setCurrentRow(pick);
  m_bFilling = false;
  const std::string chosen = ChosenOption();
  if (db && !chosen.empty() && chosen != stored) {
    const CAcDocLock lock;
    CAcDwgSet::SetCurrentSelect(chosen, db);
  }
}

void CDlgTabPanel::OnChosen(int row) {
  if (m_bFilling || row < 0) return;
  AcDbDatabase* db = WorkingDb();
  const std::string chosen = ChosenOption();
  if (!db || chosen.empty() || chosen == CAcDwgSet::GetCurrentSelect(db)) return;
  // Chosen from the window, outside any command.
  const CAcDocLock lock;
  CAcDwgSet::SetCurrentSelect(chosen, db);
}
