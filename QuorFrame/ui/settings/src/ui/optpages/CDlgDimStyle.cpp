#include "QuorFrame/ui/CDlgDimStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "QuorFrame/CAcDlgVar.h"
#include "QuorFrame/CDimStyleGrid.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDimScale.h"
#include "QuorView/JImageArray.h"
#include "QuorView/ui/CViewCtrl.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// Dialog units of the page's template in pixels (font "宋体" 9).
int DX(int x) { return x * 7 / 4; }
int DY(int y) { return y * 15 / 8; }
QRect DU(int x, int y, int w, int h) { return QRect(DX(x), DY(y), DX(w), DY(h)); }

bool ParseNumber(const QString& text, double& v) {
  const std::string s = text.trimmed().toStdString();
  if (s.empty()) return false;
  const char* end = plat::CReadDouble(s.c_str(), s.c_str() + s.size(), v);
  return end == s.c_str() + s.size();
}

QLabel* Label(QWidget* parent, const char* text, int id, QRect r) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(r);
  CResizingDialog::SetDlgCtrlID(l, id);
  return l;
}

}  // namespace

// The grid reports the end of an edit to the page.
class CDlgDimStyle::GridOwner : public CGridOwner {
 public:
  explicit GridOwner(CDlgDimStyle* dlg) : m_dlg(dlg) {}
  LRESULT OnGridNotify(GV_NOTIFY& notify) override {
    if (notify.hdr.code == LVN_ENDLABELEDITW) {
      m_dlg->ReadPage();
      m_dlg->DrawSample();
    }
    return 0;
  }

 private:
  CDlgDimStyle* m_dlg;
};

CDlgDimStyle::CDlgDimStyle(QWidget* pParent) : CDlgOptions(kTemplate, pParent) {
  resize(DX(311), DY(307));
  m_wndPreview = new CViewCtrl(this);
  m_wndPreview->setGeometry(DU(190, 3, 116, 121));
  SetDlgCtrlID(m_wndPreview, 245);
  auto* group = new QGroupBox(this);
  group->setGeometry(DU(190, 125, 116, 180));
  SetDlgCtrlID(group, 252);

  // Both halves of a spinner carry ids, so that both follow the panel when the page is
  // wider or narrower than its template.
  auto scaleRow = [this](const char* text, int labelId, int editId, int spinId, int downId, int y,
                         QLineEdit*& edit, QToolButton*& up, QToolButton*& down) {
    Label(this, text, labelId, DU(196, y + 2, 52, 10));
    edit = new QLineEdit(this);
    edit->setGeometry(DU(248, y, 42, 13));
    SetDlgCtrlID(edit, editId);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(DX(291), DY(y), DX(10), DY(13) / 2);
    SetDlgCtrlID(up, spinId);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(DX(291), DY(y) + DY(13) / 2, DX(10), DY(13) - DY(13) / 2);
    SetDlgCtrlID(down, downId);
  };
  scaleRow("图戳比例  1:", 224, 202, 205, 207, 134, m_editDrawScale, m_spinDrawUp, m_spinDrawDown);
  scaleRow("打印比例  1:", 223, 201, 204, 206, 151, m_editPlotScale, m_spinPlotUp, m_spinPlotDown);
  Label(this, "尺寸单位", 253, DU(196, 170, 40, 10));
  m_cbUnit = new QComboBox(this);
  m_cbUnit->setGeometry(DU(236, 168, 65, 14));
  SetDlgCtrlID(m_cbUnit, 222);
  // The scales and the unit are not stored anywhere: say so where they are typed.
  m_sampleOnly = Label(this, kSampleOnly, 256, DU(196, 185, 105, 20));
  m_sampleOnly->setWordWrap(true);
  m_btnPick = new QPushButton(QString::fromUtf8("选择图中标注确定样式"), this);
  m_btnPick->setGeometry(DU(196, 206, 105, 14));
  SetDlgCtrlID(m_btnPick, 472);
  Label(this, "标注样式名", 254, DU(196, 223, 50, 10));
  m_editStyleName = new QLineEdit(this);
  m_editStyleName->setGeometry(DU(196, 233, 105, 13));
  SetDlgCtrlID(m_editStyleName, 251);
  m_checkAddScale = new QCheckBox(QString::fromUtf8("比例后缀[多比例图纸]"), this);
  m_checkAddScale->setGeometry(DU(196, 249, 105, 10));
  SetDlgCtrlID(m_checkAddScale, 232);
  m_checkAddUnit = new QCheckBox(QString::fromUtf8("单位后缀[多单位图纸]"), this);
  m_checkAddUnit->setGeometry(DU(196, 260, 105, 10));
  SetDlgCtrlID(m_checkAddUnit, 233);
  // One above the other: side by side the panel is too narrow for both captions.
  m_btnCreate = new QPushButton(QString::fromUtf8("在当前图纸创建"), this);
  m_btnCreate->setGeometry(DU(196, 273, 105, 14));
  SetDlgCtrlID(m_btnCreate, 498);
  m_btnReplace = new QPushButton(QString::fromUtf8("强制替换当前图纸"), this);
  m_btnReplace->setGeometry(DU(196, 288, 105, 14));
  SetDlgCtrlID(m_btnReplace, 499);
  for (QPushButton* b : {m_btnPick, m_btnCreate, m_btnReplace}) b->setAutoDefault(false);

  m_dimStyle.Reset();

  auto changed = [this] {
    ReadPage();
    DrawSample();
  };
  for (QLineEdit* e : {m_editPlotScale, m_editDrawScale, m_editStyleName})
    connect(e, &QLineEdit::editingFinished, this, changed);
  connect(m_cbUnit, qOverload<int>(&QComboBox::activated), this, changed);
  connect(m_checkAddScale, &QCheckBox::clicked, this, changed);
  connect(m_checkAddUnit, &QCheckBox::clicked, this, changed);
  connect(m_spinDrawUp, &QToolButton::clicked, this, [this] { OnSpin(true, -1); });
  connect(m_spinDrawDown, &QToolButton::clicked, this, [this] { OnSpin(true, 1); });
  connect(m_spinPlotUp, &QToolButton::clicked, this, [this] { OnSpin(false, -1); });
  connect(m_spinPlotDown, &QToolButton::clicked, this, [this] { OnSpin(false, 1); });
  connect(m_btnReplace, &QPushButton::clicked, this, [this] { ReadPage(); });
}

CDlgDimStyle::~CDlgDimStyle() {
  if (m_grid) m_grid->SetOwner(nullptr);
  delete m_pGridOwner;
}

int CDlgDimStyle::OnInitDialog() {
  CDlgOptions::OnInitDialog();
  if (!m_grid) {
    m_grid = new CGridCtrl(0, 0, 0, 0, this);
    m_grid->setGeometry(DU(3, 4, 183, 297));
    m_grid->SetDlgCtrlID(kGridId);
    CResizingDialog::SetDlgCtrlID(m_grid, kGridId);  // found by the resizing rules
    m_grid->setFont(font());
    m_pGridOwner = new GridOwner(this);
    m_grid->SetOwner(m_pGridOwner);
    CDimStyleGrid::Setup(*m_grid);
    m_grid->show();
  }
  // The grid takes what the page gains or loses in width, so the panel on the right
  // never slides over it when the page is narrower than its template.
  SetControlInfo(kGridId, kSizeX | kSizeY);
  SetControlInfo(245, kMoveX);
  SetControlInfo(252, kMoveX | kSizeY);
  for (uint16_t id :
       {224, 202, 205, 207, 223, 201, 204, 206, 253, 222, 256, 472, 254, 251, 232, 233, 498, 499})
    SetControlInfo(id, kMoveX);
  UpdateData(false);
  return 1;
}

bool CDlgDimStyle::UpdateData(bool bSave) {
  if (bSave) {
    double draw = 0, plot = 0;
    QLineEdit* bad = !ParseNumber(m_editPlotScale->text(), plot)   ? m_editPlotScale
                     : !ParseNumber(m_editDrawScale->text(), draw) ? m_editDrawScale
                                                                   : nullptr;
    if (bad) {
      plat::Ui().MessageBox("请输入一个数字。", "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
      bad->setFocus();
      return false;
    }
    m_dPlotScale = plot;
    m_dDrawScale = draw;
    m_bAddScale = m_checkAddScale->isChecked() ? 1 : 0;
    m_bAddUnit = m_checkAddUnit->isChecked() ? 1 : 0;
    m_sStyleName = m_editStyleName->text().toStdString();
    return true;
  }
  m_editPlotScale->setText(QString::fromStdString(CStringOpr::TrimZero(m_dPlotScale, -1, 1)));
  m_editDrawScale->setText(QString::fromStdString(CStringOpr::TrimZero(m_dDrawScale, -1, 1)));
  m_checkAddScale->setChecked(m_bAddScale != 0);
  m_checkAddUnit->setChecked(m_bAddUnit != 0);
  m_editStyleName->setText(QString::fromStdString(m_sStyleName));
  return true;
}

void CDlgDimStyle::FillPage() {
  if (!UpdateData(true)) return;
  m_dDrawScale = CJDwgSet::GetDrawScale();
  m_dPlotScale = CJDwgSet::GetPlotScale();
  m_cbUnit->clear();
  for (const char* unit : {"毫米(mm)", "厘米(cm)", "米(m)"})
    m_cbUnit->addItem(QString::fromUtf8(unit));
  int code = 13;
  double cadScale = 1, unitScale = 1;
  CJDwgSet::GetUnitScale(&code, &cadScale, &unitScale);
  m_cbUnit->addItem(QString::fromStdString(CDimStyleGrid::UnitList(cadScale, unitScale)[3]));
  if (code >= 0 && code < m_cbUnit->count()) m_cbUnit->setCurrentIndex(code);
  m_sStyleName = m_dimStyle.m_sName;
  m_bAddScale = m_dimStyle.m_nAddScale;
  m_bAddUnit = m_dimStyle.m_nAddUnit;
  if (m_grid) {
    CDimStyleGrid::Fill(*m_grid, m_dimStyle);
    m_grid->InvalidateGrid();
  }
  UpdateData(false);
}

void CDlgDimStyle::ReadPage() {
  if (!UpdateData(true)) return;
  UpdateData(false);
  if (!m_grid || m_grid->GetRowCount() <= 4) return;
  m_dimStyle.m_sName = m_sStyleName;
  m_dimStyle.m_nAddScale = m_bAddScale;
  m_dimStyle.m_nAddUnit = m_bAddUnit;
  CDimStyleGrid::Read(*m_grid, m_dimStyle);
}

void CDlgDimStyle::OnSpin(bool bDraw, int d) {
  if (!UpdateData(true)) return;
  double& v = bDraw ? m_dDrawScale : m_dPlotScale;
  v = CDimStyleGrid::SpinStep(v, d);
  UpdateData(false);
  ReadPage();
  DrawSample();
}

int CDlgDimStyle::OnSetActive() {
  const int binding = m_pViewOptions ? m_pViewOptions->m_bBinding : 0;
  const bool reload = !m_bLoaded || binding != m_nLastBinding;
  if (!m_bLoaded) {
    const std::string def = STDGlobeInfo()->GetDefaultCfgsFile();
    std::error_code ec;
    if (!def.empty() && std::filesystem::exists(def, ec)) LoadFile("", def);
  }
  if (m_grid) m_grid->setEnabled(binding == 0);
  if (reload) {
    LoadFile("", binding ? FrameGlobeInfo()->m_optionBinding.m_sBindingFile
                         : STDGlobeInfo()->GetCfgsFile());
  }
  m_nLastBinding = binding;
  m_bLoaded = 1;
  DrawSample();
  return 1;
}

void CDlgDimStyle::OnReset() {
  m_dimStyle.Reset();
  FillPage();
  DrawSample();
}

void CDlgDimStyle::LoadFile(const std::string& sPrefix, const std::string& sFile) {
  if (!UpdateData(true)) return;
  UpdateData(false);
  m_dimStyle.LoadAllData(kSection + sPrefix, sFile);
  FillPage();
  m_dimStyle.m_dTxt = CJDwgSet::GetTextParam("尺寸标注").Height;
  DrawSample();
}

void CDlgDimStyle::SaveFile(const std::string& sPrefix, const std::string& sFile) {
  if (!UpdateData(true)) return;
  UpdateData(false);
  ReadPage();
  JFont text = CJDwgSet::GetTextParam("尺寸标注");
  text.Height = m_dimStyle.m_dTxt;
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  frame->m_dimStyle = m_dimStyle;
  frame->m_dimStyle.m_font = text;
  m_dimStyle.SaveAllData(kSection + sPrefix, sFile);
}

void CDlgDimStyle::DrawSample() {
  if (!m_wndPreview) return;
  JFont text = CJDwgSet::GetTextParam("尺寸标注");
  JLayer layer = CJDwgSet::GetLayerParam("尺寸标注");
  const int unit = m_cbUnit->currentIndex();
  JDimStyle style = m_dimStyle;
  style.m_dTxt = text.Height;
  JDimScale scale(m_dDrawScale, m_dPlotScale, CJDwgSet::GetUnitScale(unit));
  JImageArray& images = m_wndPreview->m_image.Database().m_ImageArray;
  CAcDlgVar::DrawDimStylePreview(images, style, scale, text, layer);
  JRect view = images.GetRect();
  view *= 1.1;
  m_wndPreview->m_rcWorld = view;
  m_wndPreview->repaint();
}
