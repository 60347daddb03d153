#include "Quorsheet/ui/CTitleAddDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "Quorsheet/CSheetFiles.h"
#include "platform/UiHooks.h"

CTitleAddDlg::CTitleAddDlg(const CTableParam& table, const std::string& folder, QWidget* parent)
    : QDialog(parent), m_sFolder(folder) {
  setObjectName("CTitleAddDlg");
  setWindowTitle("存为表头");
  static_cast<CTableParam&>(m_TitleParam) = table;
  auto* form = new QFormLayout(this);
  m_pName = new QLineEdit("新建表头1", this);
  form->addRow("表头名称", m_pName);
  m_pType = new QComboBox(this);
  m_pType->setEditable(true);
  m_pType->addItem(kNone);
  for (const std::string& t : CSheetFiles::Types(CSheetFiles::List(folder))) m_pType->addItem(QString::fromStdString(t));
  form->addRow("表头分类", m_pType);
  const char* kinds[3] = {"竖向表头", "横向表头", "横竖向表头"};
  for (int i = 0; i < 3; ++i) {
    m_pKind[i] = new QRadioButton(kinds[i], this);
    form->addRow(m_pKind[i]);
  }
  m_pKind[0]->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("保 存");
  buttons->button(QDialogButtonBox::Cancel)->setText("取 消");
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CTitleAddDlg::OnOK() {
  const std::string name = m_pName->text().toStdString();
  const std::string type = m_pType->currentText().toStdString();
  if (name.empty()) {
    m_pName->setText("NewHeader1");
    plat::Ui().MessageBox(kEmptyName, "Quorsheet", plat::MB_OK);
    return;
  }
  // The name becomes a file name in the library folder: nothing that leaves it.
  if (!CSheetFiles::IsPlainName(name)) {
    plat::Ui().MessageBox(CSheetFiles::kBadName, "Quorsheet", plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  std::error_code ec;
  if (std::filesystem::exists(m_sFolder + name + ".qst", ec) &&
      plat::Ui().Question(kExists, "Quorsheet", plat::MB_YESNO, plat::IDNO) != plat::IDYES) {
    m_pName->setText(QString::fromStdString(name + "-1"));
    return;
  }
  m_TitleParam.m_sTitleName = name;
  m_TitleParam.m_sType = type == kNone ? std::string() : type;
  m_TitleParam.m_nTitleData = m_pKind[1]->isChecked() ? 2 : m_pKind[2]->isChecked() ? 3 : 1;
  accept();
}
