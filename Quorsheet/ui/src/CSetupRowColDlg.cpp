#include "Quorsheet/ui/CSetupRowColDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A typed 0 stays 0; only the arrows stop at 1.
class SizeSpin : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  void stepBy(int steps) override { setValue(std::max(1, value() + steps)); }
};
}  // namespace

CSetupRowColDlg::CSetupRowColDlg(int mode, int value, QWidget* parent) : QDialog(parent), m_nMode(mode) {
  setObjectName("CSetupRowColDlg");
  setWindowTitle(mode == 1 ? "设置列宽" : "设置行高");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  m_pLabel = new QLabel(mode == 1 ? "输入列宽:" : "输入行高:", this);
  m_pValue = new SizeSpin(this);
  m_pValue->setRange(0, 100000);
  m_pValue->setValue(value);
  row->addWidget(m_pLabel);
  row->addWidget(m_pValue, 1);
  row->addWidget(new QLabel("mm", this));
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("确 定");
  buttons->button(QDialogButtonBox::Cancel)->setText("取 消");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CSetupRowColDlg::Value() const { return m_pValue->value(); }
