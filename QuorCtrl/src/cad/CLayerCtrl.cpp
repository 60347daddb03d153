#include "QuorCtrl/cad/CLayerCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include "QuorCtrl/cad/CColorPane.h"
#include "QuorCtrl/cad/CSelLinetypeDlg.h"
#include "QuorCtrl/cad/CSetColorDlg.h"
#include "CadTableCells.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/ColorIndexTable.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// A whole-text integer; false for anything else.
bool ParseColour(const std::string& text, int& value) {
  int v = 0, used = 0;
  if (plat::CSscanf(text.c_str(), " %d %n", &v, &used) != 1 || size_t(used) != text.size())
    return false;
  value = v;
  return true;
}

// An index colour 1 to 255, or a true colour stored as 257 plus its RGB value.
bool IsLayerColour(int value) {
  return (value >= 1 && value <= 255) || (value >= 257 && value <= 257 + 0xFFFFFF);
}


}  // namespace

CLayerCtrl::CLayerCtrl(QWidget* parent) : QTableWidget(parent) {
  m_language = STDGlobeInfo()->m_language;
  cadtable::SetUpTable(*this, m_nItemHeight);
}

CLayerCtrl::~CLayerCtrl() = default;

void CLayerCtrl::SetColumnWidths() {
  const int w = width();
  const int widths[4] = {w / 5, w / 3, w / 8, w / 3};
  for (int c = 0; c < columnCount() && c < 4; ++c) setColumnWidth(c, widths[c]);
}

void CLayerCtrl::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  SetColumnWidths();
}

void CLayerCtrl::OninitList() {
  if (!m_pEdit) m_pEdit = cadtable::MakeCellEdit(*this, [this](int code) { OnEditNotify(code); });
  clear();
  setColumnCount(4);
  setHorizontalHeaderLabels({QString::fromStdString(m_language.LoadString("IDS_LAYER_ITEM_NAME")),
                             QString::fromStdString(m_language.LoadString("IDS_LAYER_NAME")),
                             QString::fromStdString(m_language.LoadString("IDS_LAYER_COLOR")),
                             QString::fromStdString(m_language.LoadString("IDS_LAYER_LINE_TYPE"))});
  SetColumnWidths();
  UpdateCtrl();
  if (rowCount() > 0) setCurrentCell(0, 0);
}

void CLayerCtrl::UpdateCtrl() {
  setRowCount(0);
  m_rowRecords.assign(m_layers.begin(), m_layers.end());
  setRowCount(int(m_layers.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const JLayer& l = m_layers[size_t(r)];
    SetCellText(r, 0, l.LayerTag);
    SetCellText(r, 1, l.Name);
    SetCellText(r, 2, plat::CFormat("%d", l.Color));
    SetCellText(r, 3, l.LineType);
    item(r, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
}

std::string CLayerCtrl::CellText(int row, int col) const {
  return cadtable::CellText(*this, row, col);
}

void CLayerCtrl::SetCellText(int row, int col, const std::string& text) {
  cadtable::SetCellText(*this, row, col, text);
}

void CLayerCtrl::SetItemHeight(int height) {
  m_nItemHeight = height;
  cadtable::SetRowHeight(*this, height);
}

int CLayerCtrl::EditData() {
  if (m_pEdit && m_pEdit->isVisible() && m_nEditCol == 1) {
    const int row = currentRow();
    const std::string text = m_pEdit->text().toStdString();
    if (row >= 0 && text != CellText(row, 1)) SetCellText(row, 1, text);
  }
  if (m_pEdit) m_pEdit->hide();
  const bool wasEditing = m_bEditing;
  m_nEditCol = -1;
  m_bEditing = 0;
  if (wasEditing) setFocus();
  return 1;
}

void CLayerCtrl::StartEdit(int row, int col) {
  if (!m_pEdit || row < 0 || row >= rowCount() || col < 0) return;
  setCurrentCell(row, col);
  m_nEditCol = col;
  if (col == 1) {
    QRect r = visualRect(model()->index(row, 1));
    r.setLeft(r.left() + 1);
    r.setRight(r.right() - 3);
    r.setBottom(r.bottom() - 2);
    m_pEdit->setGeometry(r);
    m_pEdit->setText(QString::fromStdString(CellText(row, 1)));
    m_pEdit->selectAll();
    m_pEdit->show();
    m_pEdit->setFocus();
    m_bEditing = 1;
  } else if (col == 2) {
    CSetColorDlg dlg(this);
    dlg.m_nColorIndex = plat::CLeadingInt(CellText(row, 2));
    if (dlg.OpenDlgDoModal() == plat::IDOK)
      SetCellText(row, 2, plat::CFormat("%d", dlg.m_nColorIndex));
    m_nEditCol = -1;
  } else if (col == 3) {
    CSelLinetypeDlg dlg(this);
    dlg.m_layer.LineType = CellText(row, 3);
    dlg.m_lineTypes = m_lineTypes;
    if (dlg.OpenDlgDoModal() == plat::IDOK) {
      SetCellText(row, 3, dlg.m_layer.LineType);
      // The chooser's description and file belong with the line type it returned.
      if (size_t(row) < m_rowRecords.size()) {
        m_rowRecords[size_t(row)].LineView = dlg.m_layer.LineView;
        m_rowRecords[size_t(row)].LineFile = dlg.m_layer.LineFile;
      }
    }
    m_nEditCol = -1;
  } else {
    m_nEditCol = -1;
  }
  viewport()->update();
}

void CLayerCtrl::OnEditNotify(int code) {
  if (code == CListCtrlEdit::kFocusLost) {
    if (m_pEdit) m_pEdit->hide();
    m_nEditCol = -1;
    m_bEditing = 0;
    return;
  }
  const int col = m_nEditCol;
  const int row = currentRow();
  EditData();
  cadtable::EditOn(code, row, col, rowCount(), [this](int r, int c) { StartEdit(r, c); });
}

void CLayerCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    viewport()->repaint();
    EditData();
    QTableWidget::mousePressEvent(e);
    return;
  }
  if (!m_pEdit || !EditData()) return;
  QTableWidget::mousePressEvent(e);
  const QPoint pt = e->position().toPoint();
  const int row = rowAt(pt.y());
  const int col = columnAt(pt.x());
  if (row < 0 || col < 0) return;
  StartEdit(row, col);
}

void CLayerCtrl::paintEvent(QPaintEvent* e) {
  QTableWidget::paintEvent(e);
  if (columnCount() < 3) return;
  QPainter p(viewport());
  for (int r = 0; r < rowCount(); ++r) {
    const QRect cell = visualRect(model()->index(r, 2));
    if (!cell.isValid() || !cell.intersects(e->rect())) continue;
    p.fillRect(cell.adjusted(0, 0, -1, -1), palette().base());
    const std::string text = CellText(r, 2);
    const QRect swatch(QPoint(cell.left() + 2, cell.top() + 2),
                       QPoint(cell.left() + 19, cell.bottom() - 3));
    p.setPen(Qt::black);
    p.setBrush(ColorOfRef(std::uint32_t(GetRGBByIndex(plat::CLeadingInt(text), 0))));
    p.drawRect(swatch);
    p.drawText(QRect(cell.left() + 23, cell.top(), cell.width() - 23, cell.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text));
  }
}

int CLayerCtrl::UpdateParam() {
  EditData();
  JLayerArray out;
  out.m_DefLayer = m_layers.m_DefLayer;
  for (int r = 0; r < rowCount(); ++r) {
    JLayer l = size_t(r) < m_rowRecords.size() ? m_rowRecords[size_t(r)] : JLayer();
    l.LayerTag = CellText(r, 0);
    l.Name = CellText(r, 1);
    const std::string colour = CellText(r, 2);
    int value = 0;
    // A colour that is no number would become ByBlock, which no layer can have.
    if (!ParseColour(colour, value)) {
      plat::Ui().MessageBox(plat::CFormat("图层\"%s\"的颜色\"%s\"不是数字。", l.Name.c_str(),
                                          colour.c_str()),
                            "", plat::MB_OK | plat::MB_ICONWARNING);
      return 0;
    }
    // ByBlock (0), ByLayer (256) and numbers past the true colours belong to no layer.
    if (!IsLayerColour(value)) {
      plat::Ui().MessageBox(plat::CFormat("图层\"%s\"的颜色\"%s\"无效：图层颜色为1到255的颜色号。",
                                          l.Name.c_str(), colour.c_str()),
                            "", plat::MB_OK | plat::MB_ICONWARNING);
      return 0;
    }
    l.Color = value;
    l.LineType = CellText(r, 3);
    out.push_back(l);
  }
  static_cast<std::vector<JLayer>&>(m_layers) = out;
  m_rowRecords.assign(m_layers.begin(), m_layers.end());
  return 1;
}

CCadColorEdit::CCadColorEdit(QWidget* parent) : CListCtrlEdit(parent) { setReadOnly(true); }

void CCadColorEdit::paintEvent(QPaintEvent*) {
  m_sText = text().toStdString();
  m_crColor = unsigned(GetRGBByIndex(plat::CLeadingInt(m_sText), 0));
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setBrush(ColorOfRef(m_crColor));
  p.drawRect(QRect(QPoint(2, 3), QPoint(19, height() - 4)));
  p.drawText(QRect(23, 0, width() - 23, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void CCadColorEdit::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return CListCtrlEdit::mousePressEvent(e);
  CSetColorDlg dlg(this);
  dlg.m_nColorIndex = plat::CLeadingInt(text().toStdString());
  if (dlg.OpenDlgDoModal() == plat::IDOK) {
    setText(QString::number(dlg.m_nColorIndex));
    m_crColor = unsigned(GetRGBByIndex(dlg.m_nColorIndex, 0));
    update();
  }
}
