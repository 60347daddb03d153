#include "QuorCtrl/cad/CSetColorDlg.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QuorStd/ColorIndexTable.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// The whole text an integer, as the dialog's field exchange reads it.
bool ParseInt(const std::string& text, int& value) {
  int v = 0, used = 0;
  std::string t = text;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  if (plat::CSscanf(t.c_str(), " %d%n", &v, &used) != 1 || size_t(used) != t.size()) return false;
  value = v;
  return true;
}

}  // namespace

CSetColorDlg::CSetColorDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("选择颜色"));
  setMouseTracking(true);
  auto* top = new QVBoxLayout(this);

  auto* gridBox = new QGroupBox(QString::fromUtf8("基本索引"), this);
  auto* gridLay = new QVBoxLayout(gridBox);
  m_grid = new CColorPane(gridBox);
  gridLay->addWidget(m_grid);
  auto* statRow = new QHBoxLayout;
  m_staticIndex = new QLabel(gridBox);
  m_staticRGB = new QLabel(gridBox);
  statRow->addWidget(m_staticIndex);
  statRow->addWidget(m_staticRGB);
  gridLay->addLayout(statRow);
  top->addWidget(gridBox);

  auto* quickRow = new QHBoxLayout;
  auto* quickBox = new QGroupBox(QString::fromUtf8("快速索引"), this);
  auto* quickLay = new QVBoxLayout(quickBox);
  m_quick = new CQuickColorPane(quickBox);
  quickLay->addWidget(m_quick);
  quickRow->addWidget(quickBox);
  m_preview = new CColorPreview(this);
  quickRow->addWidget(m_preview, 1);
  top->addLayout(quickRow);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QString::fromUtf8("颜色RGB："), this), 0, 0);
  m_editRGB = new QLineEdit(this);
  m_editRGB16 = new QLineEdit(this);
  m_btnTrueColor = new QPushButton(QString::fromUtf8("真彩色"), this);
  fields->addWidget(m_editRGB, 0, 1);
  fields->addWidget(m_editRGB16, 0, 2);
  fields->addWidget(m_btnTrueColor, 0, 3);
  fields->addWidget(new QLabel(QString::fromUtf8("颜色索引："), this), 1, 0);
  m_editIndex = new QLineEdit(this);
  fields->addWidget(m_editIndex, 1, 1);
  m_btnByLayer = new QPushButton(QString::fromUtf8("随层"), this);
  m_btnByBlock = new QPushButton(QString::fromUtf8("随块"), this);
  fields->addWidget(m_btnByLayer, 1, 2);
  fields->addWidget(m_btnByBlock, 1, 3);
  top->addLayout(fields);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_btnOK = new QPushButton(QString::fromUtf8("确定"), this);
  m_btnCancel = new QPushButton(QString::fromUtf8("取消"), this);
  m_btnOK->setDefault(true);
  buttons->addWidget(m_btnOK);
  buttons->addWidget(m_btnCancel);
  top->addLayout(buttons);

  auto hover = [this](const CColorPaneBase::Cell& c) {
    m_staticIndex->setText(QString::fromStdString(plat::CFormat("索引颜色：%d", c.index)));
    m_staticRGB->setText(QString::fromStdString(plat::CFormat(
        "RGB：%d, %d, %d", int(c.rgb & 0xFF), int((c.rgb >> 8) & 0xFF), int((c.rgb >> 16) & 0xFF))));
  };
  m_grid->onHover = hover;
  m_quick->onHover = hover;
  m_grid->onClick = [this](const CColorPaneBase::Cell& c) {
    m_quick->ClearSelection();
    DisplayColorIndex(c.index);
  };
  m_quick->onClick = [this](const CColorPaneBase::Cell& c) {
    m_grid->ClearSelection();
    DisplayColorIndex(c.index);
  };
  auto dbl = [this](const CColorPaneBase::Cell& c) {
    DisplayColorIndex(c.index);
    OnOK();
  };
  m_grid->onDoubleClick = dbl;
  m_quick->onDoubleClick = dbl;

  connect(m_btnByBlock, &QPushButton::clicked, this, [this] { OnSpecialButton(0, false); });
  connect(m_btnByLayer, &QPushButton::clicked, this,
          [this] { OnSpecialButton(m_bLampMode ? 257 : 256, false); });
  m_btnByBlock->installEventFilter(this);
  m_btnByLayer->installEventFilter(this);
  connect(m_btnTrueColor, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(ColorOfRef(m_preview->m_crColor), this);
    if (c.isValid()) DisplayColor(std::uint32_t(c.red() | (c.green() << 8) | (c.blue() << 16)));
  });
  connect(m_editIndex, &QLineEdit::editingFinished, this, [this] {
    if (UpdateData(true)) {
      UpdateData(false);
      DisplayColorIndex(m_nColorIndex);
    }
  });
  connect(m_editRGB, &QLineEdit::editingFinished, this, [this] {
    m_sRGB = m_editRGB->text().toStdString();
    DisplayColor(CStringOpr::GetRGBColor(m_sRGB));
  });
  connect(m_editRGB16, &QLineEdit::editingFinished, this, [this] {
    m_sRGB16 = m_editRGB16->text().toStdString();
    DisplayColor(CStringOpr::GetRGBColor16(m_sRGB16));
  });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { done(plat::IDCANCEL); });
}

CSetColorDlg::~CSetColorDlg() = default;

int CSetColorDlg::OpenDlgDoModal() {
  const int r = exec();
  return r == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
}

bool CSetColorDlg::UpdateData(bool save) {
  if (save) {
    int v = 0;
    if (!ParseInt(m_editIndex->text().toStdString(), v)) {
      plat::Ui().MessageBox("Please enter an integer.", "", plat::MB_OK | plat::MB_ICONWARNING);
      m_editIndex->setFocus();
      return false;
    }
    m_nColorIndex = v;
    m_sRGB = m_editRGB->text().toStdString();
    m_sRGB16 = m_editRGB16->text().toStdString();
    return true;
  }
  const QSignalBlocker b1(m_editIndex), b2(m_editRGB), b3(m_editRGB16);
  m_editIndex->setText(QString::number(m_nColorIndex));
  m_editRGB->setText(QString::fromStdString(m_sRGB));
  m_editRGB16->setText(QString::fromStdString(m_sRGB16));
  return true;
}

void CSetColorDlg::DisplayColorIndex(int value) {
  if (m_bInitDone && !UpdateData(true)) return;
  m_nColorIndex = CStringOpr::ValidColor(value, 1);
  m_preview->m_crColor = std::uint32_t(GetRGBByIndex(m_nColorIndex, 0));
  m_sRGB = CStringOpr::GetRGBString(m_preview->m_crColor);
  m_sRGB16 = CStringOpr::GetRGBString16(m_preview->m_crColor);
  update();
  m_preview->update();
  UpdateData(false);
}

void CSetColorDlg::DisplayColor(std::uint32_t rgb) {
  if (m_bInitDone && !UpdateData(true)) return;
  rgb &= 0xFFFFFF;
  m_nColorIndex = GetIndexByRGB(rgb, 0);
  m_preview->m_crColor = rgb;
  m_sRGB = CStringOpr::GetRGBString(rgb);
  m_sRGB16 = CStringOpr::GetRGBString16(rgb);
  update();
  m_preview->update();
  UpdateData(false);
}

void CSetColorDlg::OnInitDialog() {
  m_bInitDone = false;
  DisplayColorIndex(m_nColorIndex);
  m_bInitDone = true;
  const bool special = m_bShowByLayerBlock || m_bLampMode;
  m_btnByLayer->setVisible(special);
  m_btnByBlock->setVisible(special);
  if (m_bLampMode) {
    m_btnByLayer->setText(QString::fromUtf8("关灯"));
    m_btnByBlock->setText(QString::fromUtf8("全亮"));
  }
  m_btnTrueColor->setVisible(m_bTrueColor != 0);
}

void CSetColorDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}

void CSetColorDlg::OnOK() {
  if (!UpdateData(true)) return;
  int v = m_nColorIndex;
  const int lower = (m_bShowByLayerBlock || m_bLampMode) ? 0 : 1;
  if (v < lower) v = lower;
  if (m_bLampMode && v == 256) v = 257;
  const int upper = m_bTrueColor ? 16777472 : 256;
  // In lamp mode 257 is the "lights off" button's own value, not a true colour.
  const bool lampOff = m_bLampMode && v == 257;
  if (v > upper && !lampOff) v = m_bShowByLayerBlock ? 256 : 7;
  m_nColorIndex = v;
  UpdateData(false);
  done(plat::IDOK);
}

void CSetColorDlg::OnSpecialButton(int value, bool close) {
  DisplayColorIndex(value);
  if (close) OnOK();
}

bool CSetColorDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick && (watched == m_btnByBlock || watched == m_btnByLayer)) {
    OnSpecialButton(watched == m_btnByBlock ? 0 : (m_bLampMode ? 257 : 256), true);
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void CSetColorDlg::mouseMoveEvent(QMouseEvent* e) {
  m_staticIndex->clear();
  m_staticRGB->clear();
  QDialog::mouseMoveEvent(e);
}
