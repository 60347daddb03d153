#include "QuorFrame/ui/CDlgXRef.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CXRefApply.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JImage.h"
#include "QuorView/ui/CGLView.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "platform/NumText.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace {

const char* const kHeads[15] = {"序号", "文件", "名称", "位置", "",     "", "角度", "",
                                "",     "比例", "",     "",     "显示", "", ""};
const char* const kSubHeads[15] = {"",  "",  "",  "X", "Y",    "Z",    "X",   "Y",
                                   "Z", "X", "Y", "Z", "条件", "面数", "形态"};
const int kWidths[15] = {30, 100, 100, 60, 60, 60, 30, 30, 30, 35, 35, 35, 50, 50, 50};

std::string Num(double v) { return CStringOpr::TrimZero(v, -1, 1); }
double ToNum(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

std::vector<std::string> ViewList() {
  std::vector<std::string> list;
  JXRef::GetViewList(list);
  return list;
}
std::vector<std::string> DispList() {
  std::vector<std::string> list;
  JImage::GetDispList(list);
  return list;
}

// The handler is not re-entered, whatever it triggers (its own refills included).
bool g_bInPreview = false;
struct PreviewGuard {
  bool taken;
  PreviewGuard() : taken(!g_bInPreview) { g_bInPreview = true; }
  ~PreviewGuard() {
    if (taken) g_bInPreview = false;
  }
};

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CDlgXRef::CDlgXRef(QWidget* parent) : CResizingDialog(IDD, parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(QStringLiteral("参照管理"));
  m_sDlgName = kSection;
  m_sSettFile = FrameGlobeInfo()->GetSettFile();
  resize(900, 520);

  m_ctrlPreview = new CQuor3DCtrl(this);
  SetDlgCtrlID(m_ctrlPreview, IDC_PREVIEW_CTRL);
  m_ctrlPreview->setMinimumSize(200, 150);
  m_ctrlPreview->OnInit();

  m_grid = new CGridCtrl(3, 15, 2, 1, this);
  SetDlgCtrlID(m_grid, IDC_GRID);
  m_grid->SetDlgCtrlID(IDC_GRID);
  m_grid->SetEditable(true);
  m_grid->EnableDragAndDrop(true);
  m_grid->EnableTitleTips(false);
  m_grid->SetFont(font());

  m_pInfo = new QLabel(this);
  SetDlgCtrlID(m_pInfo, IDC_INFO);
  m_pPreview = new QCheckBox(QStringLiteral("预览"), this);
  SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
  m_pCount = new QSpinBox(this);
  SetDlgCtrlID(m_pCount, IDC_COUNT);
  m_pCount->setRange(1, 9999);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_pPreview);
  buttons->addStretch(1);
  const struct {
    int id;
    const char* text;
  } defs[] = {{IDC_CLEAR, "清 空"},    {IDC_DELETE, "删 除"}, {IDC_INSERT, "插 入"},
              {IDC_UP, "上 移"},       {IDC_DOWN, "下 移"},   {IDC_LOCATE, "定 位"},
              {IDC_APPLY, "应用(&A)"}, {1, "确定"},           {2, "取消"}};
  for (const auto& d : defs) {
    auto* b = new QPushButton(QString::fromUtf8(d.text), this);
    b->setObjectName(QStringLiteral("ctl%1").arg(d.id));
    SetDlgCtrlID(b, d.id);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    if (d.id == IDC_INSERT) buttons->addWidget(m_pCount);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(m_grid, 3);
  top->addWidget(m_ctrlPreview, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(m_pInfo);
  layout->addLayout(buttons);

  connect(Button(IDC_CLEAR), &QPushButton::clicked, this, [this] { OnClear(); });
  connect(Button(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(Button(IDC_INSERT), &QPushButton::clicked, this, [this] { OnInsert(); });
  connect(Button(IDC_UP), &QPushButton::clicked, this, [this] { OnMove(-1); });
  connect(Button(IDC_DOWN), &QPushButton::clicked, this, [this] { OnMove(1); });
  connect(Button(IDC_LOCATE), &QPushButton::clicked, this, [this] { OnLocate(); });
  connect(Button(IDC_APPLY), &QPushButton::clicked, this, [this] { ApplyReferences(); });
  connect(Button(1), &QPushButton::clicked, this, [this] { OnOK(); });
  connect(Button(2), &QPushButton::clicked, this, [this] { DestroyWindow(); });
  connect(m_pPreview, &QCheckBox::toggled, this, [this](bool on) { m_bPreview = on ? 1 : 0; });
  connect(m_pCount, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) { m_nCount = n; });

  std::string text;
  m_bPreview = plat::ReadProfileString(m_sSettFile, kSection, kPreviewKey, text)
                   ? (std::atoi(text.c_str()) != 0)
                   : 1;
  m_pPreview->setChecked(m_bPreview != 0);
  m_pCount->setValue(m_nCount);
  DrawTitles();
  ShowReferences(m_arrXRef);
}

CDlgXRef::~CDlgXRef() {
  QObject::disconnect(m_viewWatch);
  if (STDGlobeInfo()->WndLookUp(kRegKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(kRegKey, std::string(), 0);
}

QPushButton* CDlgXRef::Button(int id) const {
  return findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
}

void CDlgXRef::DrawTitles() {
  for (int c = 0; c < 15; ++c) {
    m_grid->SetItemText(0, c, kHeads[c]);
    m_grid->SetItemText(1, c, kSubHeads[c]);
    m_grid->SetColumnWidth(c, kWidths[c]);
  }
  for (int c = 0; c < 3; ++c) m_grid->MergeCells(0, c, 1, c);
  m_grid->MergeCells(0, 3, 0, 5);
  m_grid->MergeCells(0, 6, 0, 8);
  m_grid->MergeCells(0, 9, 0, 11);
  m_grid->MergeCells(0, 12, 0, 14);
}

bool CDlgXRef::SetView(CGLView* view) {
  auto* ctrl = view ? dynamic_cast<CQuor3DCtrl*>(view->m_pWnd) : nullptr;
  // Only a view a live 3-D control shows can be watched; another keeps the target.
  if (view && (!ctrl || ctrl->m_pGLView != view)) return false;
  QObject::disconnect(m_viewWatch);
  m_pView = view;
  m_pViewCtrl = ctrl;
  if (!view) return true;
  // The dialog lives no longer than the view it edits.
  m_viewWatch = connect(ctrl, &QObject::destroyed, this, [this] { OnViewGone(); });
  m_arrXRef = view->m_database.m_XRefArray;
  m_nLastRow = -1;
  return true;
}

CGLView* CDlgXRef::GetView() const {
  if (!m_pView || !m_pViewCtrl || m_pViewCtrl->m_pGLView != m_pView) return nullptr;
  return m_pView;
}

void CDlgXRef::OnViewGone() {
  m_pView = nullptr;
  m_pViewCtrl = nullptr;
  DestroyWindow();
}

std::vector<std::string> CDlgXRef::FileList() const {
  std::vector<std::string> files;
  m_arrXRef.GetFileList(files);
  return files;
}

void CDlgXRef::ShowReferences(JXRefArray& list) {
  CGLView* view = GetView();
  const std::vector<std::string> files = FileList(), views = ViewList(), disps = DispList();
  m_grid->SetRowCount(static_cast<int>(list.size()) + 2);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    JXRef& ref = list[i];
    m_grid->SetCellType(row, 0, GRIDCELL_NUMERIC);
    m_grid->SetItemText(row, 0, plat::CFormat("%d", static_cast<int>(i) + 1));
    m_grid->SetComboText(row, 1, ref.m_sFile, files, 2);
    std::string name = ref.GetValidName();
    list.GetValidName(name, static_cast<int>(i));
    ref.m_sName = name;
    m_grid->SetItemText(row, 2, name);
    const JPoint3d* groups[3] = {&ref.m_ptPosition, &ref.m_ptRotate, &ref.m_ptScale};
    for (int g = 0; g < 3; ++g) {
      m_grid->SetItemText(row, 3 + g * 3, Num(groups[g]->x));
      m_grid->SetItemText(row, 4 + g * 3, Num(groups[g]->y));
      m_grid->SetItemText(row, 5 + g * 3, Num(groups[g]->z));
    }
    m_grid->SetComboText(row, 12, ref.m_nViewMode, views, 3);
    if (ref.m_nFaceCount <= 0 && view)
      if (JDatabase* drawing = view->m_databases.FindValue(ref.m_sFile))
        ref.m_nFaceCount = drawing->m_ImageArray.GetSize();
    m_grid->SetItemText(row, 13, plat::CFormat("%d", ref.m_nFaceCount));
    m_grid->SetComboText(row, 14, JImage::GetDispPos(ref.m_nDisplayStyle), disps, 3);
  }
  m_grid->Refresh();
}

void CDlgXRef::ReadReferences(JXRefArray& list) {
  m_grid->EndEditing();
  CGLView* view = GetView();
  const std::vector<std::string> views = ViewList(), disps = DispList();
  for (int row = 2; row < m_grid->GetRowCount(); ++row) {
    const int i = row - 2;
    JXRef ref = i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : JXRef();
    const std::string file = m_grid->GetItemText(row, 1, 0);
    if (file != ref.m_sFile) {
      JXRef changed = ref;
      changed.m_sFile = file;
      JDatabase* drawing = view ? view->m_databases.FindValue(file) : nullptr;
      if (drawing) {
        const int other = list.FindByFile(file, i);
        if (changed.JustType() == 1 && other >= 0) {
          ref.m_aPoint = list[static_cast<std::size_t>(other)].m_aPoint;
          m_grid->SetItemText(row, 13, plat::CFormat("%d", ref.m_aPoint.GetSize()));
        } else {
          m_grid->SetItemText(row, 13, plat::CFormat("%d", drawing->m_ImageArray.GetSize()));
        }
      }
      ref.m_sFile = file;
      if (changed.JustType() >= 0) ref.m_nType = changed.JustType();
    }
    std::string name = m_grid->GetItemText(row, 2, 0);
    ref.m_sName = name;
    if (name.empty()) name = ref.GetValidName();
    list.GetValidName(name, i);
    ref.m_sName = name;
    m_grid->SetItemText(row, 2, name);
    JPoint3d* groups[3] = {&ref.m_ptPosition, &ref.m_ptRotate, &ref.m_ptScale};
    for (int g = 0; g < 3; ++g)
      *groups[g] = JPoint3d(ToNum(m_grid->GetItemText(row, 3 + g * 3, 0)),
                            ToNum(m_grid->GetItemText(row, 4 + g * 3, 0)),
                            ToNum(m_grid->GetItemText(row, 5 + g * 3, 0)));
    const int mode = m_grid->GetComboText(row, 12, views);
    if (mode >= 0) ref.m_nViewMode = mode;
    ref.m_nFaceCount = std::atoi(m_grid->GetItemText(row, 13, 0).c_str());
    if (ref.m_nFaceCount <= 0 && view)
      if (JDatabase* drawing = view->m_databases.FindValue(ref.m_sFile)) {
        ref.m_nFaceCount = drawing->m_ImageArray.GetSize();
        m_grid->SetItemText(row, 13, plat::CFormat("%d", ref.m_nFaceCount));
      }
    const int disp = m_grid->GetComboText(row, 14, disps);
    if (disp >= 0) ref.m_nDisplayStyle = JImage::GetDisp(disp);
    if (i < static_cast<int>(list.size()))
      list[static_cast<std::size_t>(i)] = ref;
    else
      list.push_back(ref);
  }
}

void CDlgXRef::ApplyReferences() {
  ReadReferences(m_arrXRef);
  CGLView* view = GetView();
  if (!view) return;
  WaitCursor wait;
  if (CXRefApply::Apply(view->m_database, view->m_databases, m_arrXRef)) view->Refresh();
}

void CDlgXRef::OnOK() {
  ApplyReferences();
  DestroyWindow();
}

void CDlgXRef::OnClear() {
  if (m_arrXRef.empty()) return;
  if (plat::Ui().Question("是否清空所有数据？", "Quorvid软件",
                          plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) != plat::IDYES)
    return;
  m_arrXRef.Reset();
  ShowReferences(m_arrXRef);
}

void CDlgXRef::OnDelete() {
  if (m_arrXRef.empty()) return;
  std::vector<int> rows;
  m_grid->GetSelectRows(rows);
  if (rows.empty()) {
    plat::Ui().MessageBox("请选择要删除的数据!", "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  if (plat::Ui().Question("是否删除？", "Quorvid软件", plat::MB_YESNO | plat::MB_ICONQUESTION,
                          plat::IDNO) != plat::IDYES)
    return;
  ReadReferences(m_arrXRef);
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int i = *it - 2;
    if (i >= 0 && i < static_cast<int>(m_arrXRef.size())) m_arrXRef.erase(m_arrXRef.begin() + i);
  }
  m_grid->ResetSelectedRange();
  ShowReferences(m_arrXRef);
}

void CDlgXRef::OnInsert() {
  ReadReferences(m_arrXRef);
  const int count = std::max(1, m_nCount);
  std::vector<int> rows;
  m_grid->GetSelectRows(rows);
  int at = static_cast<int>(m_arrXRef.size());
  if (!rows.empty())
    at = std::min(at, std::max(0, *std::max_element(rows.begin(), rows.end()) - 2 + 1));
  JXRef fresh;
  fresh.Reset();
  m_arrXRef.insert(m_arrXRef.begin() + at, static_cast<std::size_t>(count), fresh);
  ShowReferences(m_arrXRef);
  m_grid->SetSelectedRange(at + 2, 1, at + 2 + count - 1, 14, true);
}

void CDlgXRef::OnMove(int step) {
  if (m_arrXRef.empty()) return;
  std::vector<CCellID> cells;
  m_grid->GetSelectCells(cells);
  if (cells.size() != 1) {
    plat::Ui().MessageBox("请选择一行数据", "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  const int i = cells[0].row - 2;
  const int j = i + step;
  if (i < 0 || i >= static_cast<int>(m_arrXRef.size()) || j < 0 ||
      j >= static_cast<int>(m_arrXRef.size()))
    return;
  ReadReferences(m_arrXRef);
  std::swap(m_arrXRef[static_cast<std::size_t>(i)], m_arrXRef[static_cast<std::size_t>(j)]);
  ShowReferences(m_arrXRef);
  m_grid->SetSelectedRange(j + 2, cells[0].col, j + 2, cells[0].col, true);
}

void CDlgXRef::OnLocate() {
  ReadReferences(m_arrXRef);
  CGLView* view = GetView();
  if (!view) return;
  std::vector<int> rows;
  m_grid->GetSelectRows(rows);
  JBoundingBox box;
  box.clear();
  for (int row : rows) {
    const int i = row - 2;
    if (i < 0 || i >= static_cast<int>(m_arrXRef.size())) continue;
    CIntArray found;
    view->m_database.m_ImageArray.FindByXData(
        found, m_arrXRef[static_cast<std::size_t>(i)].GetValidName(), -1);
    for (int pos : found)
      if (JImage* e = view->m_database.m_ImageArray[pos]; e && !e->m_bErase)
        box.AddBox(e->GetBox());
  }
  if (!box.isValid()) return;
  view->FitView(box, 1);
  view->ReSize(view->ClientWidth(), view->ClientHeight());
  view->Refresh();
}

void CDlgXRef::OnGridPreview(int row, int col) {
  PreviewGuard guard;
  if (!guard.taken) return;
  const int i = row - 2;
  if (col == 1) {
    ReadReferences(m_arrXRef);
    ShowReferences(m_arrXRef);
  }
  if (i < 0 || i >= static_cast<int>(m_arrXRef.size())) return;
  const JXRef before = m_arrXRef[static_cast<std::size_t>(i)];
  ReadReferences(m_arrXRef);
  const JXRef& ref = m_arrXRef[static_cast<std::size_t>(i)];
  CGLView* view = GetView();
  WaitCursor wait;
  JDatabase* drawing =
      view ? CXRefApply::GetDrawing(view->m_database, view->m_databases, ref) : nullptr;
  CGLView* preview = m_ctrlPreview->m_pGLView;
  if (m_bPreview && drawing && preview && (i != m_nLastRow || before != ref)) {
    JDatabase& pdb = preview->m_database;
    pdb.Reset();
    const CIntArray ids = pdb.AddImgToDb(*drawing);
    pdb.m_XRefArray.push_back(ref);
    // Placed as Apply places it, so the preview shows what Apply will make.
    CXRefApply::Place(pdb, ids, ref);
    CXRefApply::UpdateBox(pdb);
    const int fits = m_nLastRow == -1 ? 4 : 1;
    for (int k = 0; k < fits; ++k) preview->FitAll();
    preview->Refresh();
  }
  m_sInfo = ref.GetInfo(preview ? &preview->m_database : nullptr);
  m_pInfo->setText(QString::fromStdString(m_sInfo));
  m_nLastRow = i;
}

LRESULT CDlgXRef::OnGridNotify(GV_NOTIFY& n) {
  if (n.hdr.code == NM_CLICK || n.hdr.code == LVN_ENDLABELEDITW || n.hdr.code == LVN_ITEMCHANGED)
    if (n.iRow >= 0) OnGridPreview(n.iRow, n.iColumn);
  return 0;
}

void CDlgXRef::DestroyWindow() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  QObject::disconnect(m_viewWatch);
  plat::WriteProfileStrings(m_sSettFile, kSection, {{kPreviewKey, m_bPreview ? "1" : "0"}});
  if (STDGlobeInfo()->WndLookUp(kRegKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(kRegKey, std::string(), 0);
  hide();
  OnDestroy();
  deleteLater();
}

void CDlgXRef::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  DestroyWindow();
}
