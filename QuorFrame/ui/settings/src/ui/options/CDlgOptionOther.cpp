#include "QuorFrame/ui/CDlgOptionOther.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CExcelSetup.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kBase = "FKEY_BASE_CFG";
constexpr const char* kExcel = "FKEY_EXCEL_CFG";

QLineEdit* Edit(QWidget* parent, int id, int x, int y) {
  auto* e = new QLineEdit(parent);
  e->setGeometry(x, y, 80, 22);
  CResizingDialog::SetDlgCtrlID(e, id);
  return e;
}

void Label(QWidget* parent, const char* text, int x, int y, int w) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(x, y, w, 22);
}

QString Number(double v) { return QString::fromStdString(plat::CFormat("%.10g", v)); }

// The whole text is one number in the C locale.
bool ParseNumber(const QLineEdit* e, double& v) {
  const std::string text = e->text().trimmed().toStdString();
  if (text.empty()) return false;
  char* end = nullptr;
  v = plat::CStrtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

}  // namespace

CDlgOptionOther::CDlgOptionOther(QWidget* pParent) : CDlgOptions(207, pParent) {
  resize(380, 250);
  auto* excel = new QGroupBox(QString::fromUtf8("Excel导入、导出设置"), this);
  excel->setGeometry(8, 8, 364, 130);
  SetDlgCtrlID(excel, IDC_GROUP_EXCEL);
  m_radioScale = new QRadioButton(QString::fromUtf8("随比例"), this);
  m_radioScale->setGeometry(20, 30, 90, 22);
  SetDlgCtrlID(m_radioScale, IDC_BY_SCALE);
  m_radioFixed = new QRadioButton(QString::fromUtf8("固定值"), this);
  m_radioFixed->setGeometry(120, 30, 90, 22);
  SetDlgCtrlID(m_radioFixed, IDC_FIXED);
  auto* sizing = new QButtonGroup(this);
  sizing->addButton(m_radioScale, 0);
  sizing->addButton(m_radioFixed, 1);
  Label(this, "缩放比例", 20, 58, 90);
  m_editScale = Edit(this, IDC_SCALE, 120, 58);
  Label(this, "固定行高", 20, 84, 90);
  m_editRowHeight = Edit(this, IDC_ROW_HEIGHT, 120, 84);
  Label(this, "mm", 206, 84, 30);
  Label(this, "固定字高", 20, 110, 90);
  m_editFontHeight = Edit(this, IDC_FONT_HEIGHT, 120, 110);
  Label(this, "mm", 206, 110, 30);

  auto* preview = new QGroupBox(QString::fromUtf8("窗口预览"), this);
  preview->setGeometry(8, 146, 364, 90);
  SetDlgCtrlID(preview, IDC_GROUP_PREVIEW);
  m_radio2D = new QRadioButton(QString::fromUtf8("2D 模式"), this);
  m_radio2D->setGeometry(20, 168, 90, 22);
  SetDlgCtrlID(m_radio2D, IDC_PREVIEW_2D);
  m_radio3D = new QRadioButton(QString::fromUtf8("3D 模式"), this);
  m_radio3D->setGeometry(120, 168, 90, 22);
  SetDlgCtrlID(m_radio3D, IDC_PREVIEW_3D);
  auto* mode = new QButtonGroup(this);
  mode->addButton(m_radio2D, 0);
  mode->addButton(m_radio3D, 1);
  Label(this, "TrueType文字采样", 20, 198, 110);
  m_editTrueType = Edit(this, IDC_TRUETYPE, 134, 198);
  Label(this, "X倍", 220, 198, 30);

  connect(m_radioScale, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(m_radioFixed, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  Reset();
  UpdateData(false);
}

CDlgOptionOther::~CDlgOptionOther() = default;

void CDlgOptionOther::Reset() {
  // One set of defaults: the Excel settings record's.
  const CExcelSetup record;
  m_nRowHeight = record.m_nRowHeight;
  m_dScale = record.m_dScale;
  m_dFontHeight = record.m_dFontHeight;
  m_nExcelType = record.m_nMode;
  m_dTrueType = 1.0;
  m_nPreviewMode = 0;
}

int CDlgOptionOther::OpenDlgDoModal() { return exec(); }

bool CDlgOptionOther::UpdateData(bool bSave) {
  if (!bSave) {
    m_radioScale->setChecked(m_nExcelType == 0);
    m_radioFixed->setChecked(m_nExcelType != 0);
    m_editScale->setText(Number(m_dScale));
    m_editRowHeight->setText(QString::number(m_nRowHeight));
    m_editFontHeight->setText(Number(m_dFontHeight));
    m_radio2D->setChecked(m_nPreviewMode == 0);
    m_radio3D->setChecked(m_nPreviewMode != 0);
    m_editTrueType->setText(Number(m_dTrueType));
    return true;
  }
  double scale = 0, row = 0, font = 0, trueType = 0;
  QLineEdit* bad = nullptr;
  if (!ParseNumber(m_editScale, scale))
    bad = m_editScale;
  else if (!ParseNumber(m_editRowHeight, row) || row != std::floor(row) || std::fabs(row) > 2e9)
    bad = m_editRowHeight;
  else if (!ParseNumber(m_editFontHeight, font))
    bad = m_editFontHeight;
  else if (!ParseNumber(m_editTrueType, trueType))
    bad = m_editTrueType;
  if (bad) {
    plat::Ui().MessageBox(bad == m_editRowHeight ? "请输入一个整数。" : "请输入一个数字。",
                          "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
    bad->setFocus();
    bad->selectAll();
    return false;
  }
  m_dScale = scale;
  m_nRowHeight = static_cast<int>(row);
  m_dFontHeight = font;
  m_dTrueType = trueType;
  m_nExcelType = m_radioFixed->isChecked() ? 1 : 0;
  m_nPreviewMode = m_radio3D->isChecked() ? 1 : 0;
  return true;
}

int CDlgOptionOther::OnInitDialog() {
  CDlgOptions::OnInitDialog();
  const std::string defaults = STDGlobeInfo()->GetDefaultCfgsFile();
  if (CStringOpr::FindFile(defaults)) LoadFile(kBase, defaults);
  // The user's values over the defaults.
  LoadFile(kBase, STDGlobeInfo()->GetCfgsFile());
  UpdatePreview();
  return 1;
}

void CDlgOptionOther::ReadFrom(const std::string& sFile) {
  const CDataFile file(sFile);
  m_nPreviewMode = file.GetData(kBase, "DWG_PREVIEW_MODE", m_nPreviewMode);
  m_dTrueType = file.GetData(kBase, "DWG_PREVIEW_TRUETYPE", m_dTrueType);
  // Into the current values, so that a key the file lacks keeps what the page holds
  // (the default file's value when the user's file is read over it).
  CExcelSetup excel;
  excel.m_nRowHeight = m_nRowHeight;
  excel.m_dScale = m_dScale;
  excel.m_dFontHeight = m_dFontHeight;
  excel.m_nMode = m_nExcelType;
  excel.LoadAllData(sFile, kExcel);
  m_nRowHeight = excel.m_nRowHeight;
  m_dScale = excel.m_dScale;
  m_dFontHeight = excel.m_dFontHeight;
  m_nExcelType = excel.m_nMode;
}

void CDlgOptionOther::LoadFile(const std::string&, const std::string& sFile) {
  if (!UpdateData(true)) return;
  ReadFrom(sFile);
  UpdateData(false);
}

void CDlgOptionOther::SaveFile(const std::string&, const std::string& sFile) {
  if (!UpdateData(true)) return;
  UpdateData(false);
  const CDataFile file(sFile);
  file.SetData(kBase, "DWG_PREVIEW_TRUETYPE", m_dTrueType);
  file.SetData(kBase, "DWG_PREVIEW_MODE", m_nPreviewMode);
  CExcelSetup excel;
  excel.m_nRowHeight = m_nRowHeight;
  excel.m_dScale = m_dScale;
  excel.m_dFontHeight = m_dFontHeight;
  excel.m_nMode = m_nExcelType;
  excel.SaveAllData(sFile, kExcel);
  // The file keeps the value as written; the shared factor is used as a divisor.
  CSTDGlobeInfo::ValidDivisor(m_dTrueType);
  STDGlobeInfo()->m_dTrueTypeScale = m_dTrueType;
}

void CDlgOptionOther::OnReset() {
  if (!UpdateData(true)) return;
  Reset();
  const std::string defaults = STDGlobeInfo()->GetDefaultCfgsFile();
  if (CStringOpr::FindFile(defaults)) ReadFrom(defaults);
  UpdateData(false);
  UpdatePreview();
}

void CDlgOptionOther::UpdatePreview() {
  if (!UpdateData(true)) return;
  m_editRowHeight->setEnabled(true);
  m_editFontHeight->setEnabled(true);
  m_editScale->setEnabled(true);
  if (m_nExcelType == 0) {
    m_editRowHeight->setEnabled(false);
    m_editFontHeight->setEnabled(false);
  } else {
    m_editScale->setEnabled(false);
  }
  UpdateData(false);
}
