// The default-value editor's grid logic: layouts, read-back, placeholder and commands.
#include "QuorFrame/CDefVarEdit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "QuorFrame/CDefVarTextFile.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridDoing.h"
#include "platform/UiHooks.h"

namespace {

// The buffer leaves 256 bytes beyond the argument, so a format with one %s can hold up to 255
// bytes of its own text; snprintf cuts anything longer.
std::string FormatDefVar(const char* fmt, const std::string& arg) {
  std::vector<char> buf(arg.size() + 256);
  std::snprintf(buf.data(), buf.size(), fmt, arg.c_str());
  return buf.data();
}

// Yields one part more than there are commas, so an empty text gives one empty part and "1,,3"
// gives "1", "" and "3". Callers can rely on at least one part.
std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(',', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool IsNumberType(int type) { return type == 0 || type == 5; }

// The text a list element stands for: what was typed, else the value of its kind.
std::string ElementText(const JVariable& v) {
  // For a number the typed text wins, so a formula or an odd spelling shows as it was entered;
  // GetValue steps in just when no text is stored.
  if (IsNumberType(v.m_nType) && v.m_sValue.empty()) return v.GetValue();
  return IsNumberType(v.m_nType) || v.m_nType == 1 || v.m_nType == 4 ? v.m_sValue : v.GetValue();
}

}  // namespace

CDefVarEdit::CDefVarEdit(CGridModel* grid) : m_pGrid(grid) {}

// The kind is worked out from m_var on each call and not stored. Filling, reading and row commands
// all branch on it, so m_var's type and status must stay the same between a fill and the read-back
// of that fill.
CDefVarEdit::Kind CDefVarEdit::GetKind() const {
  if (m_var.m_nType == 2) return m_var.m_nStat == 2 ? kChoiceTable : kValueTable;
  if (m_var.m_nType == 1 && m_var.m_nStat == 1) return kPointList;
  return kValueList;
}

std::string CDefVarEdit::GetTitle() const {
  return m_var.GetViewInfo() + "(" + m_var.m_sUnit + "){" + m_var.m_sName + "} - " +
         JVariable::GetStat(m_var.m_nType, m_var.m_nStat, nullptr) + " - " +
         (m_nMode == 1 ? "设置组" : "默认值");
}

std::string CDefVarEdit::GetSection() const {
  return m_nMode == 1 ? "DlgScriptDefVar1" : "DlgScriptDefVar";
}

// The script's GUID joined with the variable's name keeps row and column sizes apart per variable.
// FillGrid loads and ReadGrid saves under this key; a renamed variable therefore starts with no
// sizes of its own.
std::string CDefVarEdit::GetSizeKey() const { return m_script.m_sGUID + m_var.m_sName; }

// A value list has no header line, so its data starts at grid row 0; the other kinds keep row 0
// for headings.
int CDefVarEdit::FirstDataRow() const { return GetKind() == kValueList ? 0 : 1; }

// The count includes the row-number column. A choice table adds the name column to it, so three
// nested variables give 3 + 2 = 5 columns. A value table has no fixed layout and answers with the
// grid's present width.
int CDefVarEdit::LayoutColumns() const {
  switch (GetKind()) {
    case kChoiceTable:
      return m_arrVar.GetSize() + 2;
    case kPointList:
      return 4;
    case kValueList:
      return 2;
    default:
      return m_pGrid->GetColumnCount();
  }
}

int CDefVarEdit::ElementOfRow(int row) const { return row - FirstDataRow(); }

// Elements copy m_var to inherit its type, status and unit, then get an empty nested list so that
// none of them carries the list it is itself part of.
JVariable CDefVarEdit::NewElement(const std::string& value) const {
  JVariable v(m_var);
  JVariableArray none;
  v.SetVarArray(none);
  if (IsNumberType(v.m_nType)) v.SetValue(value);
  // What was typed stays, also where a number reads it differently.
  v.m_sValue = value;
  return v;
}

// m_var and m_arrVar must be set beforehand, since the layout and the cells come from them.
void CDefVarEdit::Start() {
  CGridModel& g = *m_pGrid;
  g.SetEditable(true);
  g.EnableDragAndDrop(true);
  g.EnableTitleTips(false);
  g.m_bGrowRows = true;
  g.m_bGrowCols = false;
  // Values are the user's texts, not drawing texts: no replacement list on the way.
  g.m_bDrawText = false;
  g.SetDefCellHeight(20);
  // The count fields take the size of the stored table; an empty table leaves them at the values
  // they had.
  if (GetKind() == kValueTable) {
    const int rows = m_arrVar.m_sets.GetSize();
    const int cols = m_arrVar.m_sets.GetMaxCol();
    if (rows > 0) m_nRowCount = rows;
    if (cols > 0) m_nColCount = cols;
  }
  {
    GridNoDoing noDo(m_pGrid);
    // A value table gets no placeholder row, as its size is set through the row and column counts;
    // the other kinds grow by typing into the placeholder.
    FillGrid(m_arrVar, -1, GetKind() == kValueTable ? 0 : 1);
  }
  g.ResetDo();
  // The snapshot is the list as the grid gives it back, so that opening and closing
  // without an edit is never taken for a change.
  m_arrSaved = m_arrVar;
  // The read replaces just what the grid shows. For a choice table that is m_sets, so the nested
  // variables that form the columns come from the copy made above.
  ReadGrid(m_arrSaved);
}

// A negative row lays out the whole grid; otherwise the layout stays and only that row's data
// cells are rewritten, while the row numbers are renewed for all rows.
void CDefVarEdit::FillChoice(const JVariableArray& list, int row) {
  CGridModel& g = *m_pGrid;
  const CTableParam& t = list.m_sets;
  if (row < 0) {
    g.SetColumnCount(list.GetSize() + 2);
    g.SetFixedColumnCount(1);
    g.SetColumnWidth(0, 30);
    g.SetRowCount(t.GetSize() + 1);
    g.SetFixedRowCount(1);
    g.SetItemText(0, 0, "");
    g.SetItemText(0, 1, kChoiceName);
    // Nested variable i heads column i + 2, numbered from 1: variable 0 appears in column 2 as
    // "1." and its display name.
    for (int i = 0; i < list.GetSize(); ++i)
      g.SetItemText(0, i + 2, std::to_string(i + 1) + "." + list.GetAt(i).GetViewInfo());
  }
  // Grid row r shows table row r - 1 and grid column c table column c - 1, so table column 0 holds
  // the choice's name. ReadGrid relies on the same offsets.
  for (int r = 1; r < g.GetRowCount(); ++r) {
    g.SetItemText(r, 0, std::to_string(r));
    if (row >= 0 && r != row) continue;
    for (int c = 1; c < g.GetColumnCount(); ++c)
      g.SetItemText(r, c, t.GetItem(r - 1, c - 1).m_sText);
  }
}

// Works on a copy, because the widths and counts changed here are for display and must not reach
// the caller's list.
void CDefVarEdit::FillValueTable(const JVariableArray& list) {
  CGridModel& g = *m_pGrid;
  CTableParam t = list.m_sets;
  t.m_aColWidth.clear();
  // The declared size may exceed the stored rows but not fall below them: m_nRow 8 with 5 stored
  // rows stays 8, m_nRow 2 becomes 5. InsertRows and ApplyRowCount use this to ask for more rows
  // by raising m_nRow alone.
  if (t.m_nRow < t.GetSize()) t.m_nRow = t.GetSize();
  if (t.m_nCol < t.GetMaxCol()) t.m_nCol = t.GetMaxCol();
  g.m_bNumberedHeader = true;
  g.UpdateViewFromData(t);
  g.SetColumnWidth(0, 30);
}

void CDefVarEdit::FillPoints(const JVariableArray& list, int row) {
  CGridModel& g = *m_pGrid;
  if (row < 0) {
    g.SetColumnCount(4);
    g.SetFixedColumnCount(1);
    g.SetColumnWidth(0, 30);
    g.SetRowCount(list.GetSize() + 1);
    g.SetFixedRowCount(1);
    g.SetItemText(0, 0, "");
    g.SetItemText(0, 1, "X");
    g.SetItemText(0, 2, "Y");
    g.SetItemText(0, 3, "Z");
  }
  for (int r = 1; r < g.GetRowCount(); ++r) {
    g.SetItemText(r, 0, std::to_string(r));
    if (row >= 0 && r != row) continue;
    // The grid can have more rows than the list, so a row past its end counts as an empty text.
    const std::string value =
        r - 1 < list.GetSize() ? ElementText(list.GetAt(r - 1)) : std::string();
    // "1,2,3,4" shows as X 1, Y 2 and Z "3,4"; ReadGrid joins the cells with commas and gets
    // "1,2,3,4" back.
    std::vector<std::string> parts = SplitComma(value);
    // Parts beyond the third stay in Z, so that the read-back gives the value whole.
    for (std::size_t i = 3; i < parts.size(); ++i) parts[2] += "," + parts[i];
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
      g.SetItemText(r, static_cast<int>(i) + 1, parts[i]);
  }
}

void CDefVarEdit::FillValues(const JVariableArray& list, int row) {
  CGridModel& g = *m_pGrid;
  if (row < 0) {
    g.SetColumnCount(2);
    g.SetFixedColumnCount(1);
    g.SetColumnWidth(0, 30);
    g.SetFixedRowCount(0);
    g.SetRowCount(list.GetSize());
  }
  for (int r = 0; r < g.GetRowCount(); ++r) {
    g.SetItemText(r, 0, std::to_string(r + 1));
    if (row >= 0 && r != row) continue;
    // AppendNewRow sets the same item type on the row it adds; both must agree, or new rows would
    // behave differently from filled ones.
    if (m_var.m_nType == 1 && m_var.m_nStat == 3) g.SetItemType(r, 1, 3);
    g.SetItemText(r, 1, r < list.GetSize() ? ElementText(list.GetAt(r)) : std::string());
  }
}

// Besides the cells this takes over the list's file binding, which ReadGrid later writes into
// whichever list it fills. The binding thus survives the trip through the grid, although no cell
// shows it.
void CDefVarEdit::FillGrid(const JVariableArray& list, int row, int append) {
  m_bBindFile = list.m_bDefaultFile;
  m_sBindFile = list.m_sDefaultFile;
  // FillValueTable turns the numbered header on; the other kinds write their own headings and
  // numbers and need it off.
  if (GetKind() != kValueTable) m_pGrid->m_bNumberedHeader = false;
  switch (GetKind()) {
    case kChoiceTable:
      FillChoice(list, row);
      break;
    case kValueTable:
      FillValueTable(list);
      break;
    case kPointList:
      FillPoints(list, row);
      break;
    case kValueList:
      FillValues(list, row);
      break;
  }
  if (append) AppendNewRow();
  // Sizes are loaded last, once the rows and columns they apply to exist.
  if (m_nMode == 0) {
    GridNoDoing noDo(m_pGrid);
    m_pGrid->LoadRowColumSize(GetSizeKey(), 1, 1);
  }
  m_pGrid->Refresh();
}

void CDefVarEdit::AppendNewRow() {
  CGridModel& g = *m_pGrid;
  const int r = g.GetRowCount();
  g.SetRowCount(r + 1);
  // A new row is empty: the list may still hold rows deleted from the grid.
  for (int c = 1; c < g.GetColumnCount(); ++c) g.SetItemText(r, c, "");
  // With three rows in the grid the new row is index 3: a value list, which starts at row 0,
  // labels it 4, while a grid with a header line labels it 3.
  g.SetItemText(r, 0, std::to_string(GetKind() == kValueList ? r + 1 : r));
  if (m_var.m_nType == 1 && m_var.m_nStat == 3 && GetKind() == kValueList) g.SetItemType(r, 1, 3);
  // The marker goes in after the loop above has blanked column 1. HasPlaceholder finds the row by
  // this text alone.
  if (g.GetColumnCount() > 1) g.SetItemText(r, 1, kNewRow);
}

void CDefVarEdit::RenumberGrid() {
  CGridModel& g = *m_pGrid;
  if (GetKind() == kValueTable) {
    g.DrawTableTitle();
  } else {
    const int first = FirstDataRow();
    for (int r = first; r < g.GetRowCount(); ++r)
      g.SetItemText(r, 0, std::to_string(r - first + 1));
  }
  g.Refresh();
}

// A row is the placeholder only while column 1 holds exactly the marker and all later columns are
// empty; text in another column makes it a data row. The range check also answers false for the
// row -1 that HasPlaceholder passes for an empty grid.
bool CDefVarEdit::IsPlaceholderRow(int row) const {
  const CGridModel& g = *m_pGrid;
  if (row < FirstDataRow() || row >= g.GetRowCount() || g.GetColumnCount() < 2) return false;
  if (g.GetItemText(row, 1, 0) != kNewRow) return false;
  for (int c = 2; c < g.GetColumnCount(); ++c)
    if (!g.GetItemText(row, c, 0).empty()) return false;
  return true;
}

bool CDefVarEdit::HasPlaceholder() const { return IsPlaceholderRow(m_pGrid->GetRowCount() - 1); }

// Keeps a fresh placeholder at the bottom: once the last row holds any text of the user's, it
// becomes data and a new placeholder follows. A last row that was merely emptied adds nothing.
void CDefVarEdit::OnEndEdit() {
  CGridModel& g = *m_pGrid;
  const int last = g.GetRowCount() - 1;
  if (GetKind() == kValueTable || last < FirstDataRow() || g.GetColumnCount() < 2) return;
  const std::string first = g.GetItemText(last, 1, 0);
  bool typed = !first.empty() && first != kNewRow;
  for (int c = 2; !typed && c < g.GetColumnCount(); ++c) typed = !g.GetItemText(last, c, 0).empty();
  if (!typed) return;
  // Text typed in a later column can leave the marker in column 1; it is removed here so that the
  // row does not keep it as a name or coordinate.
  if (first == kNewRow) g.SetItemText(last, 1, "");
  AppendNewRow();
  g.Refresh();
}

// Tables replace m_sets only, while point and value lists rebuild the elements from scratch. The
// marker never becomes data. In mode 0 each read also stores the row and column sizes, so even
// IsChanged has that effect.
void CDefVarEdit::ReadGrid(JVariableArray& list) {
  const CGridModel& g = *m_pGrid;
  const int rows = g.GetRowCount();
  const int cols = g.GetColumnCount();
  switch (GetKind()) {
    case kChoiceTable: {
      CTableParam t;
      for (int r = 1; r < rows; ++r) {
        RowCell row;
        bool counts = false;
        for (int c = 1; c < cols; ++c) {
          std::string text = g.GetItemText(r, c, 0);
          if (c == 1 && text == kNewRow) text.clear();
          counts = counts || !text.empty();
          row.Vector().emplace_back(text);
        }
        // Rows without any text are dropped, the placeholder among them, so blank choices do not
        // survive a read-back.
        if (counts) t.Vector().push_back(std::move(row));
      }
      t.ReviseItemRC();
      list.m_sets = t;
      break;
    }
    case kValueTable:
      const_cast<CGridModel&>(g).UpdateDataFromView(list.m_sets);
      break;
    case kPointList: {
      list.RemoveAll();
      for (int r = 1; r < rows; ++r) {
        std::string x = g.GetItemText(r, 1, 0);
        const std::string y = g.GetItemText(r, 2, 0);
        const std::string z = g.GetItemText(r, 3, 0);
        if (x == kNewRow) x.clear();
        if (x.empty() && y.empty() && z.empty()) continue;
        // Missing leading coordinates become 0 so that later ones keep their place: Z 5 alone
        // gives "0,0,5", X 1 with Y 2 gives "1,2", and X 1 alone stays "1".
        std::string value = x.empty() ? "0" : x;
        if (!y.empty())
          value += "," + y;
        else if (!z.empty())
          value += ",0";
        if (!z.empty()) value += "," + z;
        JVariable e = NewElement(value);
        list.Add(e);
      }
      break;
    }
    case kValueList: {
      list.RemoveAll();
      for (int r = 0; r < rows; ++r) {
        const std::string t = g.GetItemText(r, 1, 0);
        // Cells "a", "", "", "b" give three values, "a", "" and "b". The marker counts as a text
        // here, so an empty cell directly above the placeholder is kept as well.
        const std::string next = r + 1 < rows ? g.GetItemText(r + 1, 1, 0) : std::string();
        // Of a run of empty cells only the one above a text is a value.
        if (t != kNewRow && (!t.empty() || !next.empty())) {
          JVariable e = NewElement(t);
          list.Add(e);
        }
      }
      break;
    }
  }
  list.m_bDefaultFile = m_bBindFile;
  list.m_sDefaultFile = m_sBindFile;
  if (m_nMode == 0) {
    GridNoDoing noDo(m_pGrid);
    m_pGrid->SaveRowColumSize(GetSizeKey(), 1, 1);
  }
}

// add is 0 to insert before the first selected data row and 1 to insert after it. A count of 0 or
// less does nothing, and a negative one is stored back as 0.
int CDefVarEdit::InsertRows(int add) {
  CGridModel& g = *m_pGrid;
  if (m_nVarCount < 0) m_nVarCount = 0;
  if (m_nVarCount == 0) return 0;
  GridDoing doing(m_pGrid);
  const std::vector<int> sel = g.GetSelectRows();
  int first = -1;
  for (int r : sel)
    if (r >= FirstDataRow()) {
      first = r;
      break;
    }
  switch (GetKind()) {
    case kChoiceTable: {
      // New rows go above the placeholder, since HasPlaceholder looks at the last row only. They
      // are put into the grid directly because a read-back would drop them as empty.
      const int end = HasPlaceholder() ? g.GetRowCount() - 1 : g.GetRowCount();
      int at = first >= 1 ? first + add : end;
      // With four grid rows and the placeholder in row 3, end is 3; inserting after row 3 asks for
      // 4 and is held at 3. The lower limit keeps rows below the header.
      at = std::clamp(at, 1, end);
      for (int k = 0; k < m_nVarCount; ++k) g.InsertRow("", at);
      RenumberGrid();
      break;
    }
    case kValueTable: {
      ReadGrid(m_arrVar);
      // Grid row 3 is table row 2, so inserting after it gives tr = 3. When that lies past the
      // stored rows, or nothing is selected, only the declared row count grows and FillValueTable
      // shows the extra rows.
      const int tr = first >= 1 ? first - 1 + add : -1;
      if (tr >= 0 && tr < m_arrVar.m_sets.GetSize())
        m_arrVar.m_sets.InsertRow(tr, m_nVarCount);
      else
        m_arrVar.m_sets.m_nRow =
            std::max(m_arrVar.m_sets.m_nRow, m_arrVar.m_sets.GetSize()) + m_nVarCount;
      FillGrid(m_arrVar, -1, 0);
      break;
    }
    default: {
      ReadGrid(m_arrVar);
      const int e = first >= 0 ? ElementOfRow(first) : -1;
      // Selecting the placeholder of a three-element list gives e = 3, which is no element, so the
      // blanks are appended at index 3.
      int at = e >= 0 && e < m_arrVar.GetSize() ? e + add : m_arrVar.GetSize();
      JVariable blank = NewElement("");
      m_arrVar.InsertAt(at, blank, m_nVarCount);
      FillGrid(m_arrVar, -1, 1);
      break;
    }
  }
  return 1;
}

// Lists the rows by the numbers shown in column 0, which for a value list are one more than the
// grid rows. An empty result means that no data row is selected and there is nothing to ask.
std::string CDefVarEdit::GetDeleteQuestion() const {
  std::vector<int> rows;
  for (int r : m_pGrid->GetSelectRows())
    if (r >= FirstDataRow()) rows.push_back(GetKind() == kValueList ? r + 1 : r);
  if (rows.empty()) return std::string();
  std::string list;
  // Neighbouring numbers are joined into runs: 1, 2, 3, 5 becomes "1~3,5". This needs the selected
  // rows in ascending order.
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (!list.empty()) list += ",";
    list += std::to_string(rows[i]);
    if (j > i) list += "~" + std::to_string(rows[j]);
    i = j + 1;
  }
  return FormatDefVar(kDeleteQuestion, list);
}

int CDefVarEdit::DeleteSelectedRows() {
  CGridModel& g = *m_pGrid;
  std::vector<int> rows;
  for (int r : g.GetSelectRows())
    if (r >= FirstDataRow()) rows.push_back(r);
  if (rows.empty()) return 0;
  GridDoing doing(m_pGrid);
  // Deleting from the last row upward keeps the remaining indexes valid. Only the grid changes;
  // m_arrVar follows at the next ReadGrid.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) g.DeleteRow(*it);
  g.ResetSelectedRange();
  // The placeholder is known by its marker; when it went with the rows another comes.
  if (GetKind() != kValueTable && !HasPlaceholder()) AppendNewRow();
  RenumberGrid();
  return static_cast<int>(rows.size());
}

void CDefVarEdit::SelectBox() {
  const CCellRange range = m_pGrid->GetSelectedCellRange();
  if (!range.IsValid()) return;
  // Where row 0 is the header and column 0 the numbers, the last selected index equals a count: a
  // selection ending at row 3, column 2 gives 3 rows and 2 columns.
  m_nRowCount = range.GetMaxRow();
  m_nColCount = range.GetMaxCol();
}

// The grid is read first so that edits not yet in m_arrVar survive the refill. In a value table a
// count below the rows read back cuts nothing, as FillValueTable raises it again.
void CDefVarEdit::ApplyRowCount() {
  GridDoing doing(m_pGrid);
  ReadGrid(m_arrVar);
  m_arrVar.m_sets.m_nRow = std::max(0, m_nRowCount);
  FillGrid(m_arrVar, -1, GetKind() == kValueTable ? 0 : 1);
}

void CDefVarEdit::ApplyColCount() {
  GridDoing doing(m_pGrid);
  ReadGrid(m_arrVar);
  m_arrVar.m_sets.m_nCol = std::max(0, m_nColCount);
  FillGrid(m_arrVar, -1, GetKind() == kValueTable ? 0 : 1);
}

// Replaces the data rows with the file's. A value table takes the file's width; the other kinds
// keep their columns and tell the user how many fit: a choice table with two variables has 4
// columns, so of a 5-column file 3 are read.
void CDefVarEdit::PlaceTable(const CTableParam& table) {
  CGridModel& g = *m_pGrid;
  GridDoing doing(m_pGrid);
  const int fr = GetKind() == kValueTable ? 1 : FirstDataRow();
  const int rows = table.GetSize();
  const int fileCols = table.GetMaxCol();
  int cols = LayoutColumns();
  if (GetKind() == kValueTable) {
    cols = fileCols + 1;
    g.SetColumnCount(cols);
  } else if (fileCols > cols - 1) {
    char msg[256];
    std::snprintf(msg, sizeof msg, "文件有 %d 列，只读入了前 %d 列。", fileCols, cols - 1);
    plat::Ui().MessageBox(msg, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
  }
  // This row count leaves no room for the old placeholder, so a new one is appended after the
  // cells are filled.
  g.SetRowCount(fr + rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c < cols; ++c) g.SetItemText(fr + r, c, table.GetItem(r, c - 1).m_sText);
  if (GetKind() != kValueTable) AppendNewRow();
  RenumberGrid();
}

// Gives the texts as shown, without fixed cells or the placeholder. Unlike ReadGrid it keeps blank
// rows and stores no sizes.
CTableParam CDefVarEdit::GetGridTable() const {
  const CGridModel& g = *m_pGrid;
  CTableParam t;
  int end = g.GetRowCount();
  if (GetKind() != kValueTable && HasPlaceholder()) --end;
  for (int r = g.GetFixedRowCount(); r < end; ++r) {
    RowCell row;
    for (int c = g.GetFixedColumnCount(); c < g.GetColumnCount(); ++c)
      row.Vector().emplace_back(g.GetItemText(r, c, 0));
    t.Vector().push_back(std::move(row));
  }
  t.ReviseItemRC();
  return t;
}

// Yes loads the given path, No goes on to the file dialog and Cancel ends with 0; a path that is
// not a regular file goes straight to the dialog. The error_code form makes a failed check count
// as no file instead of throwing.
int CDefVarEdit::ImportFile(const std::string& path) {
  std::error_code ec;
  std::string file = path;
  bool use = !path.empty() && std::filesystem::is_regular_file(path, ec);
  if (use) {
    const int answer =
        plat::Ui().Question(FormatDefVar(kImportQuestion, path), kCaption,
                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
    if (answer == plat::IDCANCEL) return 0;
    use = answer == plat::IDYES;
  }
  if (!use) {
    plat::FileDialogRequest req;
    req.open = true;
    req.filter = kTextFilter;
    req.initialPath = path;
    std::vector<std::string> chosen;
    if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return 0;
    file = chosen.front();
  }
  CTableParam table;
  if (!CDefVarTextFile::Load(file, table)) {
    // The grid keeps what the user has in it.
    plat::Ui().MessageBox(FormatDefVar("无法读入文件 %s", file), kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  PlaceTable(table);
  return 1;
}

// The same three answers as in ImportFile, but any existing path is offered. Returns 0 when the
// person cancels, else the result of the save.
int CDefVarEdit::SaveFile(const std::string& path) {
  std::error_code ec;
  std::string file = path;
  bool use = !path.empty() && std::filesystem::exists(path, ec);
  if (use) {
    const int answer =
        plat::Ui().Question(FormatDefVar(kSaveQuestion, path), kCaption,
                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
    if (answer == plat::IDCANCEL) return 0;
    use = answer == plat::IDYES;
  }
  if (!use) {
    plat::FileDialogRequest req;
    req.open = false;
    req.defaultExt = "txt";
    req.filter = kTextFilter;
    req.initialPath = path.empty() ? std::string("*.txt") : path;
    std::vector<std::string> chosen;
    if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return 0;
    file = chosen.front();
  }
  return CDefVarTextFile::Save(file, GetGridTable());
}

// A table of three rows and two columns reads "3行2列". Two ints of at most 11 characters each fit
// the buffer with the text around them.
std::string CDefVarEdit::GetSizeText(const JVariableArray& list) {
  char text[64];
  std::snprintf(text, sizeof text, "%d行%d列", list.m_sets.GetSize(), list.m_sets.GetMaxCol());
  return text;
}

// Writes the grid into the bound variable, with the size text as its value. The snapshot moves
// along, so IsChanged compares later edits with what was applied; without a variable nothing is
// read or written.
int CDefVarEdit::Apply() {
  if (!m_pVar) return 0;
  ReadGrid(m_arrVar);
  m_pVar->SetVarArray(m_arrVar);
  m_pVar->m_sValue = GetSizeText(m_arrVar);
  m_arrSaved = m_arrVar;
  return 1;
}

// Asking also brings m_arrVar up to date with the grid. Both sides of the comparison have passed
// through ReadGrid, so rows it drops do not count as a change.
bool CDefVarEdit::IsChanged() {
  ReadGrid(m_arrVar);
  return !m_arrVar.IsSame(m_arrSaved, 1);
}

// Puts the edited list into the editor's own m_script and leaves the variable behind m_pVar alone,
// so a preview commits nothing. A negative action keeps the script's current one.
int CDefVarEdit::PreparePreview(int action) {
  if (m_nVarIndex < 0 || m_nVarIndex >= m_script.m_variables.GetSize()) return 0;
  ReadGrid(m_arrVar);
  if (action >= 0) m_script.SetCurrentAction(action);
  JVariable& v = m_script.m_variables.ElementAt(m_nVarIndex);
  v.SetVarArray(m_arrVar);
  v.m_sValue = GetSizeText(m_arrVar);
  m_script.m_bPreviewRun = 1;
  m_script.m_nRun2 = 0;
  return 1;
}

// Called after the run, it shows the list as the script left it. The snapshot is not touched, so
// values altered by the run count as unsaved changes.
void CDefVarEdit::TakePreviewResult() {
  if (m_nVarIndex < 0 || m_nVarIndex >= m_script.m_variables.GetSize()) return;
  m_arrVar = m_script.m_variables.GetAt(m_nVarIndex).GetVarArray();
  FillGrid(m_arrVar, -1, GetKind() == kValueTable ? 0 : 1);
}

bool CDefVarEdit::PreviewShowsWindow() const {
  const int kind = m_script.GetAction(-1).m_nKind;
  return kind == JAction::kDrawing || kind == JAction::kBackground;
}
