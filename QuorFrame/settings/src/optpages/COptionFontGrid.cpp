/*
 * Moves text styles between a font list and the grid of an option page, which is either a user
 * page or a system page. A system row can redirect to a user style, which is then displayed in
 * place of its own. UpdateViewFromData draws the list and UpdateDataFromView reads it back, both
 * for the whole grid (-1) or one row. Grid row r belongs to list element r - 1, as row 0 holds the
 * headings. Finished edits arrive through OnGridNotify and may redraw a row or append a blank one.
 */
#include "QuorFrame/COptionFontGrid.h"

#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "optpages/OptionGridCells.h"

namespace {

using optgrid::kGrey;
using optgrid::kWhite;
constexpr int kMainFont = 0;
constexpr int kBigFont = 1;

// Shared by the font pages: it is set while an edit is handled, so a further end-edit notice
// arriving meanwhile is ignored.
bool g_bFontHandling = false;

// Compares the whole tag, case included; a missing style gives a default JFont.
JFont FindExact(const JFontArray& list, const std::string& tag) {
  for (const JFont& f : list)
    if (f.TextTag == tag) return f;
  return JFont();
}

std::vector<std::string> Tags(const JFontArray& list) {
  std::vector<std::string> tags;
  for (const JFont& f : list) tags.push_back(f.TextTag);
  return tags;
}

using optgrid::ReadNumber;

// A font cell showing exactly the style's font: the grid would put the list's first
// font into an empty one, which would then be read back as the style's.
void SetFontCell(CGridModel* g, int r, int c, int kind, const std::string& font,
                 const std::vector<std::string>& fonts) {
  g->SetItemShxFont(r, c, kind, font, fonts);
  // Must follow SetItemShxFont, because it overwrites the text which that call may have chosen.
  g->SetItemText(r, c, font);
}

}  // namespace

COptionFontGrid::~COptionFontGrid() = default;

// The linked user page's grid comes first, so edits not yet stored are seen; the table is the
// fallback. Reading that page with -1 also saves its column sizes and can redraw it. The test
// against this prevents a page from reading itself.
JFontArray COptionFontGrid::UserStyles() const {
  if (COptionFontGrid* page = LinkedUserPage()) {
    if (page != this && page->PageGrid()) {
      JFontArray current;
      page->UpdateDataFromView(current, -1);
      return current;
    }
  }
  if (m_pUserTable) return *m_pUserTable;
  return JFontArray();
}

void COptionFontGrid::UpdateViewFromData(JFontArray& list, int row) {
  CGridModel* g = PageGrid();
  if (!g) return;
  if (row != -1 && (row < 1 || row >= g->GetRowCount())) return;
  // The system page has one column more, the redirection choice in column 1, which shifts the
  // style columns.
  const int nCols = 6 + (m_bSysPage ? 1 : 0);
  GridDoing doing(g, row == -1 ? 1 : row, 1, row == -1 ? g->GetRowCount() - 1 : row,
                  g->GetColumnCount() - 1);

  const JFontArray users = m_bSysPage ? UserStyles() : JFontArray();
  const std::vector<std::string> choices = LogicChoices(Tags(users));

  if (row == -1) {
    g->SetRowCount(static_cast<int>(list.size()) + 1);
    g->SetColumnCount(nCols);
    g->SetFixedRowCount(1);
    g->SetFixedColumnCount(0);
    int c = 0;
    g->SetItemText(0, c++, "文字含义");
    if (m_bSysPage) g->SetItemText(0, c++, "样式逻辑");
    for (const char* title : {"样式名称", "字体名", "大字体名", "高度", "高宽比"})
      g->SetItemText(0, c++, title);
  }

  const int first = row == -1 ? 1 : row;
  const int last = row == -1 ? static_cast<int>(list.size()) : row;
  for (int r = first; r <= last && r < g->GetRowCount(); ++r) {
    const JFont e = r - 1 < static_cast<int>(list.size()) ? list[r - 1] : JFont();
    BillRecord rec;
    AddRedirection(rec, e.sByName, e.bByUser);
    // The redirection travels with the row as cell data, and UpdateDataFromView gets it back from
    // there.
    g->SetItemXData(r, 0, rec);
    g->SetItemText(r, 0, e.TextTag);
    if (m_bSysPage) ShowLogic(r, row == -1, e.bByUser, e.sByName, choices);
    // Only the displayed style is swapped; the tag and redirection still come from e.
    const JFont shown = (m_bSysPage && e.bByUser == 1) ? FindExact(users, e.sByName) : e;
    g->SetItemText(r, ColStyle(), shown.StyleName);
    SetFontCell(g, r, ColFont(), kMainFont, shown.FontName, m_arShxFont);
    SetFontCell(g, r, ColBigFont(), kBigFont, shown.BigFontName, m_arBigFont);
    g->SetItemText(r, ColHeight(), CStringOpr::TrimZero(shown.Height, -1, 1));
    g->SetItemText(r, ColWidth(), CStringOpr::TrimZero(shown.WidthFactor, -1, 1));
    for (int c = 0; c < nCols; ++c) {
      bool readOnly = false;
      // On the system page the meaning is locked, the redirection choice stays open, and the style
      // cells are open only while bByUser is 0. The user page locks nothing.
      if (m_bSysPage && c != 1) readOnly = c == 0 || e.bByUser != 0;
      uint32_t state = g->GetItemState(r, c);
      state = readOnly ? (state | GVS_READONLY) : (state & ~GVS_READONLY);
      g->SetItemState(r, c, state);
      g->SetItemBkColour(r, c, readOnly ? kGrey : kWhite);
    }
    g->AddShxFont(r, ColFont(), r, ColBigFont());
    g->SetBigShxState(r, ColFont(), r, ColBigFont());
  }

  // Appended after the rows are filled so that it comes last, and only on a full redraw, as
  // redrawing a single row would otherwise add one each time.
  if (m_bUserPage && row == -1) OnNew();
  g->LoadRowColumSize(FontSizeKey() + "ViewFont", 1, 0);
  g->SetFocusCell(0, 0);
  g->InvalidateGrid();
}

void COptionFontGrid::UpdateDataFromView(JFontArray& list, int row) {
  CGridModel* g = PageGrid();
  if (!g) return;
  // Copied before list is cleared, since the caller may pass m_arFont itself. Starting from the
  // old record keeps fields that have no column.
  const JFontArray working = m_arFont;
  if (row == -1) list.clear();
  const int lastRow = g->GetRowCount() - 1;
  const int first = row == -1 ? 1 : row;
  const int last = row == -1 ? lastRow : row;
  for (int r = first; r <= last && r >= 1 && r <= lastRow; ++r) {
    const std::string tag = g->GetItemText(r, 0);
    // The placeholder row is not a style and never enters the list.
    if (tag == kNewRow) continue;
    const JFontArray& from = row == -1 ? working : list;
    JFont e = r - 1 < static_cast<int>(from.size()) ? from[r - 1] : JFont();
    const int former = ReadRedirection(r, g->GetItemXData(r, 0), e);
    e.TextTag = CheckErrorName(r, 1, tag);
    // A redirected system row may be showing a user style. Its style cells are not read, as that
    // would copy the user's values into the system record.
    if (former == 0 || !m_bSysPage) {
      e.StyleName = g->GetItemText(r, ColStyle());
      e.FontName = g->GetItemText(r, ColFont());
      e.BigFontName = g->GetItemText(r, ColBigFont());
      // The grid's "unused"/"unavailable" marks mean no big font.
      e.ValidData();
      e.Height = ReadNumber(g->GetItemText(r, ColHeight()));
      e.WidthFactor = ReadNumber(g->GetItemText(r, ColWidth()));
    }
    // A full read appends row by row; a single-row read replaces its element, or appends when the
    // row lies past the end of the list.
    if (row == -1 || row - 1 >= static_cast<int>(list.size()))
      list.push_back(e);
    else
      list[row - 1] = e;
  }
  bool removed = false;
  if (row == -1) {
    // Rows with neither meaning nor style name are dropped, from the end so that the remaining
    // indexes stay valid.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      if (list[i].TextTag.empty() && list[i].StyleName.empty()) {
        list.erase(list.begin() + i);
        removed = true;
      }
    }
  }
  g->SaveRowColumSize(FontSizeKey() + "ViewFont", 1, 0);
  // The grid still shows the dropped rows, so it is redrawn to bring rows and elements back in
  // step.
  if (removed) UpdateViewFromData(list, -1);
}

void COptionFontGrid::OnNew() {
  CGridModel* g = PageGrid();
  if (!g) return;
  // Taken before the insertion, which changes the row count; the new row copies this row's height,
  // or uses 25 in an empty grid.
  const int above = g->GetRowCount() - 1;
  const int height = above >= 0 ? g->GetRowHeight(above) : 25;
  const int r = g->InsertRow("");
  if (r < 0) return;
  g->SetRowHeight(r, height);
  ReleasePlaceholder(above);
  // On the user page the mark goes into column 0, where UpdateDataFromView and OnDel look for it.
  g->SetItemText(r, m_bUserPage ? 0 : 1, kNewRow);
  SetFontCell(g, r, ColFont(), kMainFont, "", m_arShxFont);
  SetFontCell(g, r, ColBigFont(), kBigFont, "", m_arBigFont);
  g->AddShxFont(r, ColFont(), r, ColBigFont());
}

void COptionFontGrid::OnDel() {
  CGridModel* g = PageGrid();
  if (!g) return;
  std::vector<int> rows = g->GetSelectRows();
  std::sort(rows.begin(), rows.end());
  // Deleting from the bottom up keeps the other selected numbers valid: with rows 2 and 4,
  // removing 4 first leaves 2 in place. Only the grid changes here; the list follows at the next
  // read.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int r = *it;
    if (r < g->GetFixedRowCount() || r >= g->GetRowCount()) continue;
    if (g->GetItemText(r, 0) == kNewRow) continue;
    g->DeleteRow(r);
  }
  g->InvalidateGrid();
}

LRESULT COptionFontGrid::OnGridNotify(GV_NOTIFY& notify) {
  if (notify.hdr.code == LVN_ENDLABELEDITW) OnGridEndEdit(notify.iRow, notify.iColumn);
  return 0;
}

void COptionFontGrid::OnGridEndEdit(int nRow, int nCol) {
  if (g_bFontHandling) return;
  g_bFontHandling = true;
  CGridModel* g = PageGrid();
  if (g) {
    const bool dataRow = nRow >= 1 && nRow < g->GetRowCount();
    CheckEditedMeaning(nRow, nCol);
    if (dataRow && m_bSysPage && nCol == 1) {
      // A changed redirection alters which style the row shows and which cells are locked. The row
      // is read into a copy and redrawn from it, leaving m_arFont unchanged.
      JFontArray copy = m_arFont;
      UpdateDataFromView(copy, nRow);
      UpdateViewFromData(copy, nRow);
    }
    // Once the last row has been filled in, another blank one is added for the next entry.
    if (m_bUserPage && LastRowFilled(ColFont(), ColBigFont())) OnNew();
  }
  g_bFontHandling = false;
}
