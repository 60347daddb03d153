#include "Quorsheet/ui/CTableDlg.h"

#include <algorithm>

#include "Quorsheet/ui/CSetupRowColDlg.h"
#include "Quorsheet/ui/CTableHeaderMangerDlg.h"
#include "Quorsheet/ui/CTitleAddDlg.h"

#include <QDialogButtonBox>
#include <QMenuBar>
#include <QVBoxLayout>

#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorsheet/CPickCADTable.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/CSheetFiles.h"
#include "cadhost/AcApDocManager.h"
#include "platform/UiHooks.h"

CTableDlg::CTableDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CTableDlg");
  setWindowTitle("Quorsheet 表格编辑器");
  setModal(false);
  m_sFolder = CSheetFiles::Folder();
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu("文件");
  auto add = [this](QMenu* menu, const char* text, QKeySequence key, void (CTableDlg::*fn)()) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
  };
  add(file, "打开", QKeySequence::Open, &CTableDlg::OpenFile);
  add(file, "另存为", QKeySequence::Save, &CTableDlg::SaveFile);
  add(file, "存为表头", QKeySequence(Qt::CTRL | Qt::Key_H), &CTableDlg::SaveAsHeader);
  add(file, "插入表头", QKeySequence(Qt::CTRL | Qt::Key_T), &CTableDlg::InsertHeader);
  add(file, "表头管理", QKeySequence(Qt::CTRL | Qt::Key_G), &CTableDlg::ManageHeaders);
  add(file, "读取自动保存的存档", QKeySequence(Qt::CTRL | Qt::Key_J), &CTableDlg::SwapAutoSave);
  add(file, "导出到Excel", QKeySequence(Qt::CTRL | Qt::Key_E), &CTableDlg::ExportExcel);
  QMenu* edit = bar->addMenu("编辑");
  add(edit, "插入行", QKeySequence(Qt::CTRL | Qt::Key_I), &CTableDlg::InsertRow);
  add(edit, "删除行", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), &CTableDlg::DeleteRow);
  add(edit, "插入列", QKeySequence(Qt::CTRL | Qt::Key_K), &CTableDlg::InsertCol);
  add(edit, "删除列", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), &CTableDlg::DeleteCol);
  add(edit, "合并单元格", QKeySequence(Qt::CTRL | Qt::Key_M), &CTableDlg::MergeCells);
  add(edit, "取消合并", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &CTableDlg::UnmergeCells);
  add(edit, "撤销", QKeySequence::Undo, &CTableDlg::UndoEdit);
  add(edit, "行高", QKeySequence(Qt::CTRL | Qt::Key_R), &CTableDlg::SetRowHeight);
  add(edit, "列宽", QKeySequence(Qt::CTRL | Qt::Key_L), &CTableDlg::SetColWidth);
  QMenu* picture = bar->addMenu("图片");
  add(picture, "拾取", QKeySequence(Qt::CTRL | Qt::Key_P), &CTableDlg::PickPicture);
  add(picture, "绘制", QKeySequence(Qt::CTRL | Qt::Key_D), &CTableDlg::DrawPictures);
  m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
  m_pGrid->SetUndoEnabled(true);
  layout->addWidget(m_pGrid, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { DestroyWindow(); });
  resize(640, 420);
}

CTableDlg::~CTableDlg() {
  if (QSGlobeInfo() && QSGlobeInfo()->m_pEditor == this) QSGlobeInfo()->m_pEditor = nullptr;
}

void CTableDlg::DestroyWindow() {
  if (m_bGone) return;
  m_bGone = true;
  hide();
  if (QSGlobeInfo()) {
    if (QSGlobeInfo()->m_pEditor == this) QSGlobeInfo()->m_pEditor = nullptr;
    if (m_nFunctionMode == 2) QSGlobeInfo()->m_bFunctionTable = 0;
  }
  deleteLater();
}

void CTableDlg::InitDialog() {
  CTableParam t = m_TableParam;
  t.ReviseParam();
  m_pGrid->UpdateViewFromData(t);
  m_pGrid->SetFocusCell(m_pGrid->GetFixedRowCount(), m_pGrid->GetFixedColumnCount());
}

void CTableDlg::ShowNormal() {
  showNormal();
  raise();
}
void CTableDlg::Minimize() { showMinimized(); }
void CTableDlg::Hide() { hide(); }

CTableParam CTableDlg::TableFromView() {
  CTableParam t;
  m_pGrid->UpdateDataFromView(t);
  return t;
}

void CTableDlg::UpdateCellPreviewImage(const sCellText& picture) {
  const CCellID focus = m_pGrid->GetFocusCell();
  if (focus.row < 0 || focus.col < 0) return;
  GridDoing doing(m_pGrid, focus.row, focus.col);
  m_pGrid->UpdateViewFromData(focus, picture, 1);
  m_pGrid->Refresh();
}

std::vector<sCellText> CTableDlg::SelectedCells() {
  CTableParam part;
  m_pGrid->UpdateDataFromSelectView(part);
  std::vector<sCellText> out;
  for (int i = 0; i < part.m_nRow && i < part.GetSize(); ++i)
    for (int j = 0; j < part.m_nCol && j < part.GetAt(i).GetSize(); ++j) {
      CCellID tl;
      if (part.IsMerge(CCellID(i, j), &tl) && (tl.row != i || tl.col != j)) continue;
      out.push_back(part.GetAt(i).GetAt(j));
    }
  return out;
}

namespace {
// The host command for this editor: its registry key in parameter 0 names it.
void SendForEditor(const CSheetEditor& e, const char* command) {
  if (!acDocManager || !acDocManager->curDocument()) return;
  STDGlobeInfo()->SetParameter(e.RegistryKey(), 0);
  acDocManager->sendStringToExecute(acDocManager->curDocument(), (std::string(command) + "\n").c_str());
}
}  // namespace

void CTableDlg::PickPicture() { SendForEditor(*this, "QS_IMAGE_SELECT"); }

void CTableDlg::DrawPictures() {
  for (const sCellText& c : SelectedCells())
    if (c.m_nType == 0 || c.m_nType == 1) {
      SendForEditor(*this, "QS_IMAGE_DRAW");
      return;
    }
}

void CTableDlg::InsertRow() {
  GridDoing doing(m_pGrid);
  const CCellID focus = m_pGrid->GetFocusCell();
  m_pGrid->InsertRow("", focus.row >= 0 ? focus.row : -1);
  m_pGrid->Refresh();
}

void CTableDlg::DeleteRow() {
  const CCellID focus = m_pGrid->GetFocusCell();
  if (focus.row < m_pGrid->GetFixedRowCount()) return;
  GridDoing doing(m_pGrid);
  m_pGrid->DeleteRow(focus.row);
  m_pGrid->Refresh();
}

void CTableDlg::InsertCol() {
  const CCellID focus = m_pGrid->GetFocusCell();
  GridDoing doing(m_pGrid);
  m_pGrid->InsertColumn("", DT_CENTER | DT_VCENTER | DT_SINGLELINE, focus.col >= 0 ? focus.col : -1);
  m_pGrid->Refresh();
}

void CTableDlg::DeleteCol() {
  const CCellID focus = m_pGrid->GetFocusCell();
  if (focus.col < m_pGrid->GetFixedColumnCount()) return;
  GridDoing doing(m_pGrid);
  m_pGrid->DeleteColumn(focus.col);
  m_pGrid->Refresh();
}

void CTableDlg::UnmergeCells() {
  GridDoing doing(m_pGrid);
  m_pGrid->UnMergeSelectedCells();
  m_pGrid->Refresh();
}

void CTableDlg::SwapAutoSave() {
  // Pressed twice, it brings back what the grid showed before the first press.
  CTableParam shown = TableFromView();
  CTableParam saved = QSGlobeInfo() ? QSGlobeInfo()->m_LastTable : CTableParam();
  if (saved.m_nRow <= 0 && !CSheetFiles::ReadAutoSave(saved, m_sFolder)) return;
  saved.ReviseParam();
  m_pGrid->UpdateViewFromData(saved);
  m_pGrid->Refresh();
  if (QSGlobeInfo()) QSGlobeInfo()->m_LastTable = shown;
}

void CTableDlg::ExportExcel() {
  CTableParam t = TableFromView();
  t.ReviseParam();
  CPickCADTable::WriteExcelFile(t);
}

void CTableDlg::MergeCells() {
  GridDoing doing(m_pGrid);
  m_pGrid->MergeSelectedCells();
  m_pGrid->Refresh();
}

void CTableDlg::ApplySize(int mode, double mm) {
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  CCellRange r = sel.IsValid() ? sel : CCellRange(m_pGrid->GetFocusCell().row, m_pGrid->GetFocusCell().col,
                                                 m_pGrid->GetFocusCell().row, m_pGrid->GetFocusCell().col);
  if (!r.IsValid()) return;
  CTableParam t = TableFromView();
  t.ReviseParam();
  const int r0 = m_pGrid->GetFixedRowCount(), c0 = m_pGrid->GetFixedColumnCount();
  GridDoing doing(m_pGrid);
  if (mode == 0) {
    for (int i = std::max(0, r.GetMinRow() - r0); i <= r.GetMaxRow() - r0 && i < t.m_nRow; ++i) t.m_aRowHeight[i] = mm;
  } else {
    for (int j = std::max(0, r.GetMinCol() - c0); j <= r.GetMaxCol() - c0 && j < t.m_nCol; ++j) t.m_aColWidth[j] = mm;
  }
  m_pGrid->UpdateViewFromData(t);
  m_pGrid->SetSelectedRange(r);
  m_pGrid->Refresh();
}

void CTableDlg::SetRowHeight() {
  CTableParam t = TableFromView();
  const int row = std::max(0, m_pGrid->GetFocusCell().row - m_pGrid->GetFixedRowCount());
  const int now = row < static_cast<int>(t.m_aRowHeight.size()) ? static_cast<int>(t.m_aRowHeight[row] + 0.5) : 8;
  CSetupRowColDlg dlg(0, now, this);
  if (dlg.exec() == QDialog::Accepted) ApplySize(0, dlg.Value());
}

void CTableDlg::SetColWidth() {
  CTableParam t = TableFromView();
  const int col = std::max(0, m_pGrid->GetFocusCell().col - m_pGrid->GetFixedColumnCount());
  const int now = col < static_cast<int>(t.m_aColWidth.size()) ? static_cast<int>(t.m_aColWidth[col] + 0.5) : 20;
  CSetupRowColDlg dlg(1, now, this);
  if (dlg.exec() == QDialog::Accepted) ApplySize(1, dlg.Value());
}

void CTableDlg::UndoEdit() {
  m_pGrid->Undo();
  m_pGrid->Refresh();
}

void CTableDlg::SaveAsHeader() {
  CTableParam part;
  m_pGrid->UpdateDataFromSelectView(part);
  if (part.m_nRow <= 0 || part.m_nCol <= 0) m_pGrid->UpdateDataFromView(part);
  part.ReviseParam();
  CTitleAddDlg dlg(part, m_sFolder, this);
  if (dlg.exec() != QDialog::Accepted) return;
  CSheetFiles::SaveTemplate(dlg.m_TitleParam, m_sFolder);
}

void CTableDlg::InsertHeader() {
  std::string name;
  if (!plat::Ui().Prompt("表头名称:", "插入表头", name)) return;
  const std::vector<CSheetFiles::Template> all = CSheetFiles::List(m_sFolder);
  const CSheetFiles::Template* t = CSheetFiles::Find(all, name);
  CTableTitleParam title;
  if (!t || !CSheetFiles::ReadTemplate(*t, title)) {
    plat::Ui().MessageBox("找不到表头：" + name, "Quorsheet", plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  CTableParam table(title);
  table.ReviseParam();
  m_pGrid->UpdateViewFromData(table);
  m_pGrid->Refresh();
}

void CTableDlg::ManageHeaders() {
  CTableHeaderMangerDlg dlg(m_sFolder, true, std::string(), this);
  dlg.exec();
}

void CTableDlg::OpenFile() {
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "qsf";
  req.filter = "Quorsheet File(*.qsf)|*.qsf||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  CTableParam t;
  // A damaged or partly read file is reported; the grid keeps what it shows.
  if (!CSheetFiles::OpenTable(t, chosen.front())) return;
  m_LinkExcelInfo.Reset();
  m_pGrid->UpdateViewFromData(t);
  m_nOpenMode = 1;
  m_pGrid->Refresh();
}

void CTableDlg::SaveFile() {
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "qsf";
  req.filter = "Quorsheet File(*.qsf)|*.qsf||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  CTableParam t = TableFromView();
  if (!t.SaveFile(chosen.front()))
    plat::Ui().MessageBox("表格文件写入失败：" + chosen.front(), "Quorsheet", plat::MB_OK | plat::MB_ICONWARNING);
}

void CTableDlg::OnOK() {
  CTableParam t = TableFromView();
  t.ReviseParam();
  m_TableParam = t;
  CSheetFiles::AutoSave(t, m_sFolder);
  if (QSGlobeInfo()) {
    QSGlobeInfo()->m_LastTable = t;
    if (m_nFunctionMode == 2) {
      QSGlobeInfo()->m_FunctionTable = t;
      QSGlobeInfo()->m_bFunctionTable = 1;
    }
  }
  const std::string command = m_nFunctionMode == 2 && !m_sFollowUp.empty() ? m_sFollowUp
                              : m_nOpenMode == 2                          ? std::string("QS_TABLE_EDIT")
                                                                          : std::string("QS_TABLE_DRAW");
  if (acDocManager && acDocManager->curDocument())
    acDocManager->sendStringToExecute(acDocManager->curDocument(), (command + "\n").c_str());
}
