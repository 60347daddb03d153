#include "Quorsheet/ui/CTableInitDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace {
constexpr const char* kBlank = "空白表格";
}

CTableInitDlg::CTableInitDlg(const std::string& folder, QWidget* parent) : QDialog(parent), m_Init(folder) {
  setObjectName("CTableInitDlg");
  setWindowTitle("表格初始化");
  auto* form = new QFormLayout(this);
  m_pName = new QComboBox(this);
  m_pName->addItem(kBlank);
  for (const std::string& n : CSheetFiles::Names(m_Init.m_aTemplates, "")) m_pName->addItem(QString::fromStdString(n));
  form->addRow("表头名称", m_pName);
  m_pInfo = new QLabel(this);
  form->addRow("表头信息", m_pInfo);
  auto spin = [this, form](const char* label) {
    auto* s = new QSpinBox(this);
    s->setRange(1, 100000);
    form->addRow(label, s);
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (!m_bShowing) Read();
    });
    return s;
  };
  m_pRows = spin("总行数");
  m_pCols = spin("总列数");
  m_pRowHeight = spin("默认行高(mm)");
  m_pColWidth = spin("默认列宽(mm)");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(m_pName, &QComboBox::currentIndexChanged, this, [this](int i) {
    m_Init.ChooseName(i <= 0 ? std::string() : m_pName->itemText(i).toStdString());
    Show();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Read();
    m_Result = m_Init.Build();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Show();
}

void CTableInitDlg::Read() {
  m_Init.m_nRows = m_pRows->value();
  m_Init.m_nCols = m_pCols->value();
  m_Init.m_nRowHeight = m_pRowHeight->value();
  m_Init.m_nColWidth = m_pColWidth->value();
  m_Init.UpdateParams();
  Show();
}

void CTableInitDlg::Show() {
  m_bShowing = true;
  m_pRows->setMinimum(m_Init.m_nMinRows);
  m_pCols->setMinimum(m_Init.m_nMinCols);
  m_pRows->setValue(m_Init.m_nRows);
  m_pCols->setValue(m_Init.m_nCols);
  m_pRowHeight->setValue(m_Init.m_nRowHeight);
  m_pColWidth->setValue(m_Init.m_nColWidth);
  const bool rows = m_Init.RowsEditable(), cols = m_Init.ColsEditable();
  m_pRows->setEnabled(rows);
  m_pRowHeight->setEnabled(rows);
  m_pCols->setEnabled(cols);
  m_pColWidth->setEnabled(cols);
  if (m_Init.m_bUseHeader) {
    const int kind = m_Init.m_TitleParam.m_nTitleData;
    const char* what = kind == 1 ? "竖向表头" : kind == 2 ? "横向表头" : "横竖向表头";
    m_pInfo->setText(QString(" %1 行, %2 列, %3").arg(m_Init.m_TitleParam.m_nRow).arg(m_Init.m_TitleParam.m_nCol).arg(what));
  } else {
    m_pInfo->clear();
  }
  m_bShowing = false;
}

bool CTableInitDlg::Run(CTableParam& table, int& useHeader) {
  CTableInitDlg dlg(CSheetFiles::Folder());
  if (dlg.exec() != QDialog::Accepted) return false;
  table = dlg.m_Result;
  useHeader = dlg.m_Init.m_bUseHeader;
  return true;
}
