#include "QuorCtrl/cad/CSelLinetypeDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "QuorCtrl/cad/CAcSysFileOpr.h"
#include "platform/UiHooks.h"

CSelLinetypeDlg::CSelLinetypeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("选择线型"));
  auto* top = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  m_editFile = new QLineEdit(this);
  m_btnFile = new QPushButton(QString::fromUtf8("文件"), this);
  m_btnFile->setToolTip(QString::fromUtf8("点击选择线型文件!"));
  fileRow->addWidget(m_editFile, 1);
  fileRow->addWidget(m_btnFile);
  top->addLayout(fileRow);
  auto* statRow = new QHBoxLayout;
  m_staticType = new QLabel(this);
  m_staticView = new QLabel(this);
  statRow->addWidget(m_staticType);
  statRow->addWidget(m_staticView, 1);
  top->addLayout(statRow);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({"Linetype", "Description"});
  m_list->setAllColumnsShowFocus(true);
  top->addWidget(m_list, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_btnOK = new QPushButton(QString::fromUtf8("确 定"), this);
  m_btnCancel = new QPushButton(QString::fromUtf8("取 消"), this);
  buttons->addWidget(m_btnOK);
  buttons->addWidget(m_btnCancel);
  top->addLayout(buttons);
  resize(640, 440);

  connect(m_btnFile, &QPushButton::clicked, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, QString::fromUtf8("选择线型文件"),
                                                   m_editFile->text(),
                                                   QString::fromUtf8("线型文件 (*.lin)"));
    // Choosing another file does not re-read the list: only the path comes back.
    if (!f.isEmpty()) m_editFile->setText(f);
  });
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnRowChanged(); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { OnOK(); });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { done(plat::IDCANCEL); });
}

CSelLinetypeDlg::~CSelLinetypeDlg() = default;

int CSelLinetypeDlg::OpenDlgDoModal() {
  return exec() == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
}

void CSelLinetypeDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}

void CSelLinetypeDlg::OnInitDialog() {
  std::error_code ec;
  std::string file = m_layer.LineFile;
  std::replace(file.begin(), file.end(), '\\', '/');
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    m_lineTypes.clear();
    CAcSysFileOpr::ReadLineTypeFile(m_lineTypes, file);
    m_editFile->setText(QString::fromStdString(m_layer.LineFile));
  } else {
    m_editFile->setText("acadiso.lin");
  }
  const QSignalBlocker block(m_list);
  m_list->clear();
  const int w = m_list->viewport()->width() > 0 ? m_list->width() : 600;
  m_list->setColumnWidth(0, w / 4);
  m_list->setColumnWidth(1, w * 11 / 16);
  QTreeWidgetItem* current = nullptr;
  for (const JLayer& lt : m_lineTypes) {
    auto* item = new QTreeWidgetItem(m_list, {QString::fromStdString(lt.LineType),
                                              QString::fromStdString(lt.LineView)});
    if (QString::fromStdString(lt.LineType)
            .compare(QString::fromStdString(m_layer.LineType), Qt::CaseInsensitive) == 0)
      current = item;
  }
  m_sLineType.clear();
  m_sLineView.clear();
  if (current) {
    m_list->setCurrentItem(current);
    current->setSelected(true);
    // The row five above the current line type becomes the first one visible.
    const int row = m_list->indexOfTopLevelItem(current);
    m_list->scrollToItem(m_list->topLevelItem(std::max(0, row - 5)),
                         QAbstractItemView::PositionAtTop);
  }
  OnRowChanged();
}

void CSelLinetypeDlg::OnRowChanged() {
  const QList<QTreeWidgetItem*> sel = m_list->selectedItems();
  if (!sel.isEmpty()) {
    m_sLineType = sel.front()->text(0).toStdString();
    m_sLineView = sel.front()->text(1).toStdString();
  }
  m_staticType->setText(QString::fromStdString(m_sLineType));
  m_staticView->setText(QString::fromStdString(m_sLineView));
  // Without a chosen row OK would hand back an empty line type for the layer.
  m_btnOK->setEnabled(!sel.isEmpty());
}

void CSelLinetypeDlg::OnOK() {
  if (m_list->selectedItems().isEmpty()) return;
  m_layer.LineType = m_sLineType;
  m_layer.LineView = m_sLineView;
  m_layer.LineFile = m_editFile->text().toStdString();
  done(plat::IDOK);
}
