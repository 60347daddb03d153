// The factory the window library installs, the class codes of the typed cells, and
// the grid members the typed cells need.
#include <algorithm>
#include <set>

#include <QPainter>
#include <QPolygon>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {
CCellEditorFactory*& FactorySlot() {
  static CCellEditorFactory* factory = nullptr;
  return factory;
}

// The codes the grid's SetCellType understands, registered when the library loads.
struct RegisterCodes {
  RegisterCodes() {
    if (!CGridModel::GetCellClass(GRIDCELL_TEXT)) CGridModel::RegisterCellClass(GRIDCELL_TEXT, PLAT_RUNTIME_CLASS(CGridCell));
    CGridModel::RegisterCellClass(GRIDCELL_COMBO, PLAT_RUNTIME_CLASS(CGridCellCombo));
    CGridModel::RegisterCellClass(GRIDCELL_NUMERIC, PLAT_RUNTIME_CLASS(CGridCellNumeric));
    CGridModel::RegisterCellClass(GRIDCELL_CHECK, PLAT_RUNTIME_CLASS(CGridCellCheck));
    CGridModel::RegisterCellClass(GRIDCELL_BUTTON, PLAT_RUNTIME_CLASS(CGridBtnCell));
    CGridModel::RegisterCellClass(GRIDCELL_BUTTONCOMBO, PLAT_RUNTIME_CLASS(CGridBtnCellCombo));
    CGridModel::RegisterCellClass(GRIDCELL_DATETIME, PLAT_RUNTIME_CLASS(CGridCellDateTime));
    CGridModel::RegisterCellClass(GRIDCELL_RICH, PLAT_RUNTIME_CLASS(CGridCellRich));
  }
};
const RegisterCodes registerCodes;
}  // namespace

CCellEditor::~CCellEditor() = default;
void CCellEditor::SetEffect(int) {}

CCellEditorFactory::~CCellEditorFactory() = default;
void CCellEditorFactory::Install(CCellEditorFactory* factory) { FactorySlot() = factory; }
CCellEditorFactory* CCellEditorFactory::Get() { return FactorySlot(); }

bool CGridModel::EndCellEdit(int nRow, int nCol, const std::string& strText, uint32_t nLastKey, bool bShift) {
  m_Editing.SetLastEditKey(nLastKey);
  if (!GetCell(nRow, nCol)) return false;
  const std::string old = GetItemText(nRow, nCol, 1);
  // The same end as the text editor's: one undo step, the cell's and the owner's checks,
  // and Tab or a navigation key moving on to the next cell's editor.
  OnEndInPlaceEdit(nRow, nCol, strText, nLastKey, bShift);
  Refresh();
  return strText == old || GetItemText(nRow, nCol, 1) == strText;
}

int CGridModel::RunCellButton(int nRow, int nCol) {
  std::string command;
  const ButtonCommandReader reader = GetButtonCommandReader();
  if (!reader || !reader(GetCell(nRow, nCol), &command)) return -1;
  // Table data may carry any command text: it only ever reaches the owner's function,
  // which checks it against its own list.
  return RunButtonCommand(command) ? 1 : -1;
}

std::vector<int> CGridModel::GetSelectRows() const { return m_Selection.Rows(); }

std::vector<int> CGridModel::GetSelectCols() const { return m_Selection.Cols(); }

namespace {
const QColor kFace(0xF0, 0xF0, 0xF0), kShadow(0xA0, 0xA0, 0xA0), kDark(0x69, 0x69, 0x69), kLight(255, 255, 255);

void Raised(QPainter* p, const QRect& r, bool pushed) {
  p->fillRect(r, kFace);
  p->setPen(pushed ? kDark : kLight);
  p->drawLine(r.topLeft(), r.topRight());
  p->drawLine(r.topLeft(), r.bottomLeft());
  p->setPen(pushed ? kLight : kDark);
  p->drawLine(r.bottomLeft(), r.bottomRight());
  p->drawLine(r.topRight(), r.bottomRight());
}

void Arrow(QPainter* p, const QRect& r, bool up, const QColor& c) {
  const int w = std::max(3, std::min(r.width(), r.height()) / 3);
  const QPoint m = r.center();
  QPolygon poly;
  if (up)
    poly << QPoint(m.x() - w, m.y() + w / 2) << QPoint(m.x() + w, m.y() + w / 2) << QPoint(m.x(), m.y() - w / 2);
  else
    poly << QPoint(m.x() - w, m.y() - w / 2) << QPoint(m.x() + w, m.y() - w / 2) << QPoint(m.x(), m.y() + w / 2);
  p->setPen(Qt::NoPen);
  p->setBrush(c);
  p->drawPolygon(poly);
}
}  // namespace

void DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState) {
  if (!p || r.isEmpty()) return;
  p->save();
  const bool inactive = (nState & DFCS_INACTIVE) != 0;
  const QColor ink = inactive ? kShadow : QColor(0, 0, 0);
  if (nType == DFC_SCROLL) {
    Raised(p, r, (nState & DFCS_PUSHED) != 0);
    Arrow(p, r, (nState & 0xF) == DFCS_SCROLLUP, ink);
  } else if (nType == DFC_BUTTON) {
    const uint32_t kind = nState & 0x1F;
    if (kind & DFCS_BUTTONPUSH) {
      Raised(p, r, (nState & DFCS_PUSHED) != 0);
    } else {
      const int side = std::min(r.width(), r.height());
      const QRect box(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
      p->setPen(kDark);
      p->setBrush((nState & DFCS_PUSHED) ? kFace : kLight);
      if (kind & DFCS_BUTTONRADIO) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawEllipse(box.adjusted(0, 0, -1, -1));
        if (nState & DFCS_CHECKED) {
          p->setBrush(ink);
          p->drawEllipse(box.adjusted(side / 3, side / 3, -side / 3, -side / 3));
        }
      } else {
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (nState & DFCS_CHECKED) {
          QPen pen(ink, std::max(2, side / 6));
          p->setPen(pen);
          const int x = box.left(), y = box.top();
          p->drawLine(QPoint(x + side / 5, y + side / 2), QPoint(x + side * 2 / 5, y + side * 3 / 4));
          p->drawLine(QPoint(x + side * 2 / 5, y + side * 3 / 4), QPoint(x + side * 4 / 5, y + side / 4));
        }
      }
    }
  }
  p->restore();
}
