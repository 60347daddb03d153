#include "Quorsheet/ui/CTableHeaderMangerDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/UiHooks.h"

namespace {
constexpr int kPathRole = Qt::UserRole + 1;
}

CTableHeaderMangerDlg::CTableHeaderMangerDlg(const std::string& folder, bool hideOK, const std::string& selName,
                                             QWidget* parent)
    : QDialog(parent), m_sSelName(selName), m_sFolder(folder) {
  setObjectName("CTableHeaderMangerDlg");
  setWindowTitle("Quorsheet Header Manager");
  auto* layout = new QHBoxLayout(this);
  m_pTree = new QTreeWidget(this);
  m_pTree->setHeaderHidden(true);
  layout->addWidget(m_pTree, 1);
  auto* right = new QVBoxLayout;
  m_pPreview = new CGridCtrl(0, 0, 1, 1, this);
  m_pPreview->SetEditable(false);
  right->addWidget(m_pPreview, 1);
  auto* buttons = new QHBoxLayout;
  m_pDelete = new QPushButton("删除", this);
  m_pOK = new QPushButton("确定", this);
  auto* close = new QPushButton("关闭", this);
  buttons->addWidget(m_pDelete);
  buttons->addStretch(1);
  buttons->addWidget(m_pOK);
  buttons->addWidget(close);
  right->addLayout(buttons);
  layout->addLayout(right, 2);
  m_pOK->setVisible(!hideOK);
  m_pOK->setDefault(true);
  connect(m_pOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelection(item); });
  const std::vector<CSheetFiles::Template> all = CSheetFiles::List(m_sFolder);
  auto leaf = [](const CSheetFiles::Template& t) {
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(t.name)));
    item->setData(0, kPathRole, QString::fromStdString(t.path));
    return item;
  };
  QTreeWidgetItem* select = nullptr;
  for (const std::string& type : CSheetFiles::Types(all)) {
    auto* cat = new QTreeWidgetItem(m_pTree, QStringList(QString::fromStdString(type)));
    for (const CSheetFiles::Template& t : all)
      if (t.type == type) {
        QTreeWidgetItem* item = leaf(t);
        cat->addChild(item);
        if (t.name == selName) {
          cat->setExpanded(true);
          select = item;
        }
      }
  }
  for (const CSheetFiles::Template& t : all) {
    QTreeWidgetItem* item = leaf(t);
    m_pTree->addTopLevelItem(item);
    if (t.name == selName) select = item;
  }
  m_sSelName.clear();
  if (select) m_pTree->setCurrentItem(select);
  resize(700, 420);
}

void CTableHeaderMangerDlg::OnSelection(QTreeWidgetItem* item) {
  if (!item) return;
  m_sSelType = item->parent() ? item->parent()->text(0).toStdString() : std::string();
  m_sSelName = item->text(0).toStdString();
  const QString path = item->data(0, kPathRole).toString();
  if (path.isEmpty()) return;  // a category: the preview stays
  CSheetFiles::Template t;
  t.path = path.toStdString();
  CTableTitleParam title;
  if (!CSheetFiles::ReadTemplate(t, title)) return;
  m_PreviewTable = title;
  m_PreviewTable.ReviseParam();
  m_pPreview->UpdateViewFromData(m_PreviewTable);
  m_pPreview->Refresh();
}

void CTableHeaderMangerDlg::OnDelete() {
  QTreeWidgetItem* item = m_pTree->currentItem();
  if (!item) return;
  const bool category = item->childCount() > 0;
  const QString question = QString(category ? kDeleteType : kDeleteName).arg(item->text(0));
  if (plat::Ui().Question(question.toStdString(), "System prompt", plat::MB_YESNO | plat::MB_ICONWARNING,
                          plat::IDNO) != plat::IDYES)
    return;
  auto removeFile = [](QTreeWidgetItem* leaf) {
    CSheetFiles::Template t;
    t.path = leaf->data(0, kPathRole).toString().toStdString();
    if (!t.path.empty()) CSheetFiles::DeleteTemplate(t);
  };
  if (category) {
    while (item->childCount() > 0) {
      QTreeWidgetItem* child = item->takeChild(0);
      removeFile(child);
      delete child;
    }
    delete item;
    return;
  }
  QTreeWidgetItem* parent = item->parent();
  removeFile(item);
  delete item;
  if (parent && parent->childCount() == 0) delete parent;
}
