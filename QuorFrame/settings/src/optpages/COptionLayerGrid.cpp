#include "QuorFrame/COptionLayerGrid.h"

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "optpages/OptionGridCells.h"

namespace {

using optgrid::kGrey;
using optgrid::kWhite;

// One flag for every layer page: redrawing a row from a handler must not re-enter.
bool g_bLayerHandling = false;

struct HandlingGuard {
  bool entered;
  HandlingGuard() : entered(!g_bLayerHandling) {
    if (entered) g_bLayerHandling = true;
  }
  ~HandlingGuard() {
    if (entered) g_bLayerHandling = false;
  }
};

JLayer FindExact(const JLayerArray& layers, const std::string& tag) {
  for (const JLayer& l : layers)
    if (l.LayerTag == tag) return l;
  return JLayer();
}

std::vector<std::string> Tags(const JLayerArray& layers) {
  std::vector<std::string> tags;
  for (const JLayer& l : layers) tags.push_back(l.LayerTag);
  return tags;
}

void SetCellLook(CGridModel* g, int r, int c, bool editable, bool readOnly) {
  uint32_t state = g->GetItemState(r, c);
  state = readOnly ? (state | GVS_READONLY) : (state & ~GVS_READONLY);
  g->SetItemState(r, c, state);
  g->SetItemBkColour(r, c, editable ? kWhite : kGrey);
}

}  // namespace

COptionLayerGrid::~COptionLayerGrid() = default;

JLayerArray COptionLayerGrid::UserLayers() const {
  if (COptionLayerGrid* page = LinkedUserPage()) {
    if (page != this && page->PageGrid()) {
      JLayerArray current;
      page->UpdateDataFromView(current, -1, 1);
      return current;
    }
  }
  if (m_pUserTable) return *m_pUserTable;
  return JLayerArray();
}

std::vector<std::string> COptionLayerGrid::LogicChoices() const {
  return COptionPageGrid::LogicChoices(Tags(UserLayers()));
}

void COptionLayerGrid::UpdateViewFromData(JLayerArray& layers, int nRow, int bNewRow) {
  CGridModel* g = PageGrid();
  if (!g) return;
  const int nCols = 4 + (m_bSysPage ? 1 : 0);
  if (nRow != -1 && (nRow < 1 || nRow >= g->GetRowCount())) return;
  GridDoing doing(g, nRow == -1 ? 1 : nRow, 1, nRow == -1 ? g->GetRowCount() - 1 : nRow,
                  g->GetColumnCount() - 1);

  const JLayerArray users = m_bSysPage ? UserLayers() : JLayerArray();
  const std::vector<std::string> choices = COptionPageGrid::LogicChoices(Tags(users));

  if (nRow == -1) {
    g->SetRowCount(static_cast<int>(layers.size()) + 1);
    g->SetColumnCount(nCols);
    g->SetFixedRowCount(1);
    g->SetFixedColumnCount(0);
    int c = 0;
    g->SetItemText(0, c++, "图层含义");
    if (m_bSysPage) g->SetItemText(0, c++, "图层逻辑");
    g->SetItemText(0, c++, "图层名称");
    g->SetItemText(0, c++, "颜色");
    g->SetItemText(0, c++, "线型名称");
  }

  const int lastRow = g->GetRowCount() - 1;
  const int first = nRow == -1 ? 1 : nRow;
  const int last = nRow == -1 ? lastRow : nRow;
  for (int r = first; r <= last; ++r) {
    const bool have = r - 1 < static_cast<int>(layers.size());
    const JLayer layer = have ? layers[r - 1] : JLayer();
    if (have) {
      BillRecord rec;
      AddRedirection(rec, layer.sByName, layer.bByUser);
      rec.Add(BillItem(layer.LineView, layer.LineFile, ""));
      g->SetItemXData(r, 0, rec);
    }
    if (bNewRow || r != lastRow) g->SetItemText(r, 0, layer.LayerTag);
    if (m_bSysPage) ShowLogic(r, nRow == -1, layer.bByUser, layer.sByName, choices);
    const JLayer shown =
        (m_bSysPage && layer.bByUser == 1) ? FindExact(users, layer.sByName) : layer;
    g->SetItemText(r, ColName(), shown.Name);
    g->SetItemType(r, ColColor(), 3);
    g->SetItemText(r, ColColor(), CStringOpr::TrimZero(shown.Color, -1, 1));
    g->SetItemText(r, ColLineType(), shown.LineType);

    const bool own = !m_bSysPage || layer.bByUser == 0;
    for (int c = 0; c < nCols; ++c) {
      if (m_bSysPage && c == 1) continue;
      const bool editable = own || c == 0;
      SetCellLook(g, r, c, editable, !editable || c == ColLineType());
    }
  }

  if (m_bUserPage && bNewRow && nRow == -1) OnNew();
  g->LoadRowColumSize(LayerSizeKey() + "ViewLayer", 1, 0);
  g->InvalidateGrid();
}

void COptionLayerGrid::UpdateDataFromView(JLayerArray& layers, int nRow, int bNewRow) {
  CGridModel* g = PageGrid();
  if (!g) return;
  // The working copy may be the very table being read into.
  const JLayerArray working = m_arLayer;
  if (nRow == -1) {
    layers.clear();
  } else {
    while (static_cast<int>(layers.size()) < nRow) layers.push_back(JLayer());
  }
  const int lastRow = g->GetRowCount() - 1;
  const int first = nRow == -1 ? 1 : nRow;
  const int last = nRow == -1 ? lastRow : nRow;
  for (int r = first; r <= last && r >= 1 && r <= lastRow; ++r) {
    const std::string tag = g->GetItemText(r, 0);
    if (tag == kNewRow) continue;
    const JLayerArray& from = nRow == -1 ? working : layers;
    JLayer layer = r - 1 < static_cast<int>(from.size()) ? from[r - 1] : JLayer();
    const BillRecord rec = g->GetItemXData(r, 0);
    const int former = ReadRedirection(r, rec, layer);
    if (rec.GetSize() > 1) {
      layer.LineView = rec[1].m_sName;
      layer.LineFile = rec[1].m_sValue;
    }
    if (bNewRow || r != lastRow) layer.LayerTag = CheckErrorName(r, 0, tag);
    if (former == 0 || !m_bSysPage) {
      layer.Name = g->GetItemText(r, ColName());
      layer.Color = plat::CLeadingInt(g->GetItemText(r, ColColor()));
      layer.LineType = g->GetItemText(r, ColLineType());
    }
    if (nRow == -1)
      layers.push_back(layer);
    else if (nRow - 1 < static_cast<int>(layers.size()))
      layers[nRow - 1] = layer;
    else
      layers.push_back(layer);
  }

  if (nRow == -1) {
    bool removed = false;
    for (int i = static_cast<int>(layers.size()) - 1; i >= 0; --i) {
      const JLayer& l = layers[i];
      const bool empty = l.LayerTag.empty() && l.Name.empty();
      // The system table never grows through the page.
      const bool beyond = !m_bUserPage && i >= static_cast<int>(working.size());
      if (empty || beyond) {
        layers.erase(layers.begin() + i);
        removed = true;
      }
    }
    if (removed) UpdateViewFromData(layers, -1, 1);
  }
  g->SaveRowColumSize(LayerSizeKey() + "ViewLayer", 1, 0);
}

void COptionLayerGrid::OnNew() {
  CGridModel* g = PageGrid();
  if (!g) return;
  const int above = g->GetRowCount() - 1;
  const int r = g->InsertRow("");
  if (r < 0) return;
  ReleasePlaceholder(above);
  UpdateViewFromData(m_arLayer, r, 0);
  g->SetItemText(r, 0, kNewRow);
}

LRESULT COptionLayerGrid::OnGridNotify(GV_NOTIFY& notify) {
  switch (notify.hdr.code) {
    case LVN_ENDLABELEDITW:
      OnGridEndEdit(notify.iRow, notify.iColumn);
      break;
    case LVN_ITEMCHANGED:
      OnGridEndSelChange(notify.iRow);
      break;
    case NM_DBLCLK:
      OnGridClick(notify.iRow, notify.iColumn);
      break;
    default:
      break;
  }
  return 0;
}

void COptionLayerGrid::OnGridEndEdit(int nRow, int nCol) {
  HandlingGuard guard;
  if (!guard.entered) return;
  CGridModel* g = PageGrid();
  if (!g) return;
  const bool dataRow = nRow >= 1 && nRow < g->GetRowCount();
  CheckEditedMeaning(nRow, nCol);
  if (dataRow && m_bSysPage && nCol == 1) {
    JLayerArray copy = m_arLayer;
    UpdateDataFromView(copy, nRow, 0);
    UpdateViewFromData(copy, nRow, 0);
  }
  if (m_bUserPage && LastRowFilled(ColColor(), ColLineType())) OnNew();
}

void COptionLayerGrid::OnGridEndSelChange(int nRow) {
  HandlingGuard guard;
  if (!guard.entered) return;
  CGridModel* g = PageGrid();
  if (!g || nRow < 1 || nRow >= g->GetRowCount()) return;
  // Read from the working copy, so a redirected row keeps its own values.
  JLayerArray copy = m_arLayer;
  UpdateDataFromView(copy, nRow, 0);
  UpdateViewFromData(copy, nRow, 0);
}

void COptionLayerGrid::OnGridClick(int nRow, int nCol) {
  HandlingGuard guard;
  if (!guard.entered) return;
  CGridModel* g = PageGrid();
  if (!g || nRow < 1 || nRow >= g->GetRowCount() || nCol != ColLineType()) return;
  if (ByUserState(nRow) > 0) return;
  std::string lineType = g->GetItemText(nRow, nCol);
  if (!PickLineType(lineType)) return;
  g->SetItemText(nRow, nCol, lineType);
  g->InvalidateGrid();
}
