#include "QuorFrame/ui/CViewDict.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>
#include <algorithm>
#include <filesystem>

#include "QuorFrame/ui/CFrameDict.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {

using frameui::kCaption;

// Column titles after the number column, by kind.
const std::vector<std::string>& Titles(int kind) {
  static const std::vector<std::string> titles[3] = {
      {"常用词组"},
      {"语言 A", "语言 B"},
      {"界面显示", "ACAD输出", "预览", "界面字体", "型文件", "大字体", "提示信息"}};
  static const std::vector<std::string> none;
  return kind >= 0 && kind <= 2 ? titles[kind] : none;
}

// The entry field a grid column shows; null for the preview column.
std::string* FieldOfColumn(CTurnText& t, int kind, int col) {
  if (col == 1) return &t.m_sText;
  if (col == 2 && kind >= 1) return &t.m_sCadText;
  if (kind != 2) return nullptr;
  switch (col) {
    case 4:
      return &t.m_sFontName;
    case 5:
      return &t.m_sShxFile;
    case 6:
      return &t.m_sBigFont;
    case 7:
      return &t.m_sHint;
    default:
      return nullptr;
  }
}

}  // namespace

CViewDict::CViewDict(QWidget* parent) : QWidget(parent) { Create(); }

CViewDict::~CViewDict() = default;

void CViewDict::Create() {
  if (m_pGrid) {
    ClearGrid();
    return;
  }
  m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
  m_pGrid->SetDlgCtrlID(kGridId);
  m_pGrid->SetEditable(true);
  m_pGrid->EnableDragAndDrop(true);
  m_pGrid->EnableTitleTips(false);
  m_pGrid->setGeometry(rect());
}

void CViewDict::ClearGrid() {
  m_pGrid->DeleteAllItems();
  m_pGrid->SetRowCount(0);
  m_pGrid->SetColumnCount(0);
  m_pGrid->Refresh();
}

void CViewDict::OnInitialUpdate() {
  DoSaveDict();
  auto* frame = dynamic_cast<CFrameDict*>(window());
  if (!frame) return;
  OpenFile(frame->GetFileName(), frame->GetDictType(), frame->GetEditMode());
}

int CViewDict::OpenFile(const std::string& path, int kind, int editMode) {
  m_sFileName = path;
  m_nDictType = kind;
  m_bEditMode = editMode;
  m_nRowCount = -1;
  CTurnTextArray list;
  std::string why;
  if (!path.empty() && list.ReadFile(path, m_nDictType, &why)) {
    m_arDict = list;
    UpdateViewFromData(list);
    return 1;
  }
  // No file: neither the path nor the grid of an earlier file stays, so nothing can be
  // saved over a path that was never read.
  m_sFileName.clear();
  m_arDict.Reset();
  ClearGrid();
  std::error_code ec;
  if (!why.empty() && !std::filesystem::is_directory(path, ec))
    plat::Ui().MessageBox(why, kCaption, plat::MB_OK | plat::MB_ICONERROR);
  return 0;
}

int CViewDict::DoSaveDict() {
  if (!m_bEditMode || m_sFileName.empty() || !m_pGrid) return 0;
  CTurnTextArray list;
  UpdateDataFromView(list);
  if (list == m_arDict) return 0;
  if (plat::Ui().Question(kSaveQuestion, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION,
                          plat::IDYES) != plat::IDYES)
    return 0;
  if (!list.SaveFile(m_sFileName, m_nDictType)) {
    plat::Ui().MessageBox(plat::CFormat("不能保存词库文件：%s", m_sFileName.c_str()), kCaption,
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  return 1;
}

void CViewDict::SetColumnWidths() {
  const int width = m_pGrid->GetClientRect().width();
  if (m_nDictType == 0) {
    m_pGrid->SetColumnWidth(0, 60);
    if (width - 65 > 1) m_pGrid->SetColumnWidth(1, width - 65);
  } else if (m_nDictType == 1) {
    m_pGrid->SetColumnWidth(0, 60);
    const int half = (width - 65) / 2;
    if (half > 1) {
      m_pGrid->SetColumnWidth(1, half);
      m_pGrid->SetColumnWidth(2, half);
    }
  } else if (m_nDictType == 2) {
    static const int widths[8] = {39, 160, 160, 60, 120, 120, 120, 200};
    for (int c = 0; c < 8; ++c) m_pGrid->SetColumnWidth(c, widths[c]);
  }
}

void CViewDict::UpdateViewFromData(CTurnTextArray& list) {
  if (!m_bEditMode || !m_pGrid) return;
  const int kind = m_nDictType;
  if (kind >= 0 && kind <= 2) {
    const std::vector<std::string>& titles = Titles(kind);
    const int rows = static_cast<int>(list.size()) + 1;
    m_pGrid->DeleteAllItems();
    m_pGrid->SetRowCount(rows);
    m_pGrid->SetColumnCount(static_cast<int>(titles.size()) + 1);
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetFixedColumnCount(1);
    m_pGrid->SetItemText(0, 0, "");
    for (std::size_t c = 0; c < titles.size(); ++c)
      m_pGrid->SetItemText(0, static_cast<int>(c) + 1, titles[c]);
    SetColumnWidths();
    if (kind == 0)
      for (int r = 0; r < rows; ++r) m_pGrid->SetRowHeight(r, 25);
    for (int i = 0; i + 1 < rows; ++i) {
      const int row = i + 1;
      CTurnText& entry = list[static_cast<std::size_t>(i)];
      m_pGrid->SetItemText(row, 0, plat::CFormat("%d", row));
      for (int c = 1; c <= static_cast<int>(titles.size()); ++c) {
        const std::string* field = FieldOfColumn(entry, kind, c);
        m_pGrid->SetItemText(row, c, field ? *field : std::string());
      }
    }
    if (kind == 2)
      for (int r = 1; r < rows; ++r) SetRowToFontShxBigShx(r);
    m_pGrid->Refresh();
  }
  CheckTail();
}

bool CViewDict::IsFilled(int row, int col) const {
  const std::string text = m_pGrid->GetItemText(row, col, 0);
  if (col == 1) return !text.empty() && text != kNewItem;
  return !text.empty();
}

bool CViewDict::IsPlaceholderRow(int row) const {
  if (!m_pGrid || row < 1 || row >= m_pGrid->GetRowCount()) return false;
  if (m_pGrid->GetItemText(row, 1, 0) != kNewItem) return false;
  for (int c = 2; c < m_pGrid->GetColumnCount(); ++c)
    if (CountsForEntry(c) && IsFilled(row, c)) return false;
  return true;
}

void CViewDict::CheckTail() {
  if (!m_bEditMode || !m_pGrid) return;
  const int rows = m_pGrid->GetRowCount();
  if (rows >= 1) {
    const int last = rows - 1;
    for (int c = 1; c < m_pGrid->GetColumnCount(); ++c) {
      if (!CountsForEntry(c)) continue;
      // The title row counts as filled, so an empty dictionary gets its first row.
      if (IsFilled(last, c)) {
        OnNew();
        break;
      }
    }
  }
  if (m_pGrid->GetRowCount() != m_nRowCount) {
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r) {
      m_pGrid->SetItemText(r, 0, plat::CFormat("%d", r));
      if (m_nDictType == 2) SetRowToFontShxBigShx(r);
    }
    m_nRowCount = m_pGrid->GetRowCount();
  }
  m_pGrid->Refresh();
}

void CViewDict::UpdateDataFromView(CTurnTextArray& list) {
  if (!m_bEditMode || !m_pGrid) return;
  list.Reset();
  const int kind = m_nDictType;
  if (kind < 0 || kind > 2) return;
  const int cols = std::min(m_pGrid->GetColumnCount(), static_cast<int>(Titles(kind).size()) + 1);
  for (int r = 1; r < m_pGrid->GetRowCount(); ++r) {
    // The placeholder is known by its marker wherever it stands: deleting it never
    // makes the last real entry pass for it.
    if (IsPlaceholderRow(r)) continue;
    CTurnText entry;
    for (int c = 1; c < cols; ++c) {
      std::string* field = FieldOfColumn(entry, kind, c);
      if (!field) continue;
      *field = m_pGrid->GetItemText(r, c, 0);
      // A big-font cell the grid shows as unavailable keeps the chosen font aside.
      if (kind == 2 && c == 6 && *field == CGridModel::kShxUnavailable)
        if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) *field = cell->GetFormula().m_sFormula;
    }
    list.push_back(entry);
  }
}

void CViewDict::OnNew() {
  if (!m_bEditMode || !m_pGrid) return;
  const int rows = m_pGrid->GetRowCount();
  const int height = rows > 0 ? m_pGrid->GetRowHeight(rows - 1) : 25;
  m_pGrid->SetRowCount(rows + 1);
  m_pGrid->SetRowHeight(rows, height);
  if (m_pGrid->GetColumnCount() > 1) m_pGrid->SetItemText(rows, 1, kNewItem);
}

void CViewDict::OnDel() {
  if (!m_bEditMode || !m_pGrid) return;
  std::vector<int> rows;
  m_pGrid->GetSelectRows(rows);
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= m_pGrid->GetFixedRowCount()) m_pGrid->DeleteRow(*it);
  m_pGrid->ResetSelectedRange();
  // A deleted placeholder comes back, and the rows are numbered again.
  m_nRowCount = -1;
  CheckTail();
}

void CViewDict::OnReset() {
  if (!m_bEditMode) return;
  if (plat::Ui().Question(kResetQuestion, kResetCaption, plat::MB_YESNO | plat::MB_ICONWARNING,
                          plat::IDNO) != plat::IDYES)
    return;
  m_nRowCount = -1;
  CTurnTextArray copy = m_arDict;
  UpdateViewFromData(copy);
}

void CViewDict::SetRowToFontShxBigShx(int row) {
  if (!m_pGrid || m_pGrid->GetColumnCount() < 7 || row < 1 || row >= m_pGrid->GetRowCount()) return;
  struct FontCell {
    int col;
    int listKind;
    const std::vector<std::string>* options;
  };
  const std::vector<std::string> none;
  const FontCell cells[3] = {{4, 2, &none}, {5, 4, &m_arShxFile}, {6, 1, &m_arBigFont}};
  for (const FontCell& fc : cells) {
    const std::string text = m_pGrid->GetItemText(row, fc.col, 0);
    m_pGrid->SetItemType(row, fc.col, 4);
    if (auto* combo = dynamic_cast<CGridCellCombo*>(m_pGrid->GetCell(row, fc.col))) {
      combo->SetFontType(fc.listKind);
      combo->SetOptions(*fc.options);
      if (fc.listKind == 2) combo->SetShxFonts(STDGlobeInfo()->m_aryFontName);
    }
    const std::vector<std::string>& options = *fc.options;
    if (std::find(options.begin(), options.end(), text) != options.end())
      m_pGrid->SetItemText(row, fc.col, text);
    else if (!options.empty())
      m_pGrid->SetItemText(row, fc.col, options.front());
  }
  m_pGrid->AddShxFont(row, 5, row, 6);
}

void CViewDict::boardToText(std::string& text) {
  std::string data;
  if (!plat::Ui().GetClipboard(plat::kClipText, data)) {
    plat::Ui().MessageBox(kClipboardError, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  if (!data.empty()) text = data;
}

LRESULT CViewDict::OnGridNotify(GV_NOTIFY& notify) {
  if (notify.hdr.code == LVN_ENDLABELEDITW) CheckTail();
  return 0;
}

void CViewDict::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!m_pGrid) return;
  m_pGrid->setGeometry(rect());
  if (!m_sFileName.empty() && m_bEditMode) {
    // Refilled from what it shows, so the widths follow the new size and no edit is lost.
    CTurnTextArray list;
    UpdateDataFromView(list);
    UpdateViewFromData(list);
  }
}

void CViewDict::OnNewWord() {
  if (!m_bEditMode || !m_pGrid) return;
  CheckTail();
  const int last = m_pGrid->GetRowCount() - 1;
  if (last < 1 || m_pGrid->GetColumnCount() < 2) return;
  m_pGrid->SetSelectedRange(last, 1, last, 1);
  m_pGrid->SetFocusCell(last, 1);
  m_pGrid->EnsureVisible(last, 1);
  m_pGrid->setFocus();
  m_pGrid->Refresh();
}

void CViewDict::BuildContextMenu(QMenu& menu) {
  const bool open = m_bEditMode && m_pGrid && !m_sFileName.empty();
  auto add = [&](const char* text, auto fn) {
    QAction* a = menu.addAction(QString::fromUtf8(text), this, fn);
    a->setEnabled(open);
    return a;
  };
  add("&V 新建词汇", [this] { OnNewWord(); });
  menu.addSeparator();
  add("&D 删除...", [this] { OnDel(); });
  // Clipboard edits can fill the placeholder row, so the tail is checked after them.
  add("&T 剪切", [this] {
    m_pGrid->OnEditCut();
    CheckTail();
  });
  add("&C 复制", [this] { m_pGrid->OnEditCopy(); });
  add("&P 粘贴", [this] {
    m_pGrid->OnEditPaste();
    CheckTail();
  });
  menu.addSeparator();
  menu.addAction(QString::fromUtf8("&S 发送"))->setEnabled(false);
}

void CViewDict::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(window());
  BuildContextMenu(menu);
  menu.exec(e->globalPos());
}
