#include "QuorCtrl/cad/CFontCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>
#include <cctype>

#include "CadTableCells.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// "%f" without trailing zeros and point: 3 -> "3", 0.7 -> "0.7".
std::string NumberText(double v) {
  std::string s = plat::CFormat("%f", v);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

CFontCtrl::CFontCtrl(QWidget* parent) : QTableWidget(parent) {
  m_language = STDGlobeInfo()->m_language;
  cadtable::SetUpTable(*this, m_nItemHeight);
}

CFontCtrl::~CFontCtrl() = default;

void CFontCtrl::CreateEditors() {
  if (!m_pFontCombo) {
    m_pFontCombo = new CFontPreviewCombo(viewport());
    m_pFontCombo->m_nPreviewStyle = 0;
    m_pFontCombo->setFont(font());
    m_pFontCombo->hide();
    m_bEditing = 0;
  }
  m_pFontCombo->m_arShxFont = m_arShxFont;
  m_pFontCombo->m_arBigFont = m_arBigFont;
  m_pFontCombo->Init();
  if (!m_pEdit) m_pEdit = cadtable::MakeCellEdit(*this, [this](int code) { OnEditNotify(code); });
}

void CFontCtrl::SetColumnWidths() {
  const int w = width();
  const int widths[6] = {96 * w / 600, 96 * w / 600, 2 * w / 9, 2 * w / 9, w / 10, 103 * w / 800};
  for (int c = 0; c < columnCount() && c < 6; ++c) setColumnWidth(c, widths[c]);
}

void CFontCtrl::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  SetColumnWidths();
}

void CFontCtrl::OninitList() {
  CreateEditors();
  clear();
  setRowCount(0);
  static const char* kTitles[6] = {"IDS_FONT_ITEM_NAME", "IDS_FONT_STYLE_NAME", "IDS_FONT_NAME",
                                   "IDS_FONT_BIG_NAME", "IDS_FONT_HEIGHT", "IDS_FONT_WFACTOR"};
  setColumnCount(6);
  QStringList titles;
  for (const char* k : kTitles) titles << QString::fromStdString(m_language.LoadString(k));
  setHorizontalHeaderLabels(titles);
  SetColumnWidths();
  m_arEditCol.clear();
  m_arEditType.clear();
  SetEditColumn(1, TYPE_TEXT);
  SetEditColumn(2, TYPE_TEXT);
  SetEditColumn(3, TYPE_TEXT);
  SetEditColumn(4, TYPE_DOUBLE);
  SetEditColumn(5, TYPE_DOUBLE);
  m_rowSource.assign(m_fonts.begin(), m_fonts.end());
  setRowCount(int(m_fonts.size()));
  for (int r = 0; r < int(m_fonts.size()); ++r) {
    const JFont& f = m_fonts[size_t(r)];
    const std::string texts[6] = {f.TextTag, f.StyleName, f.FontName, f.BigFontName,
                                  NumberText(f.Height), NumberText(f.WidthFactor)};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(texts[c]));
      item->setTextAlignment(Qt::AlignCenter);
      setItem(r, c, item);
    }
  }
  if (rowCount() > 0) setCurrentCell(0, 0);
}

void CFontCtrl::SetEditColumn(int column, TYPE type) {
  if (column < 0 || column >= columnCount()) return;
  if (std::find(m_arEditCol.begin(), m_arEditCol.end(), column) != m_arEditCol.end()) return;
  m_arEditCol.push_back(column);
  m_arEditType.push_back(type);
}

int CFontCtrl::EditType(int col) const {
  for (size_t i = 0; i < m_arEditCol.size(); ++i)
    if (m_arEditCol[i] == col) return m_arEditType[i];
  return -1;
}

QWidget* CFontCtrl::EditorOf(int col) const {
  if (col == 2 || col == 3) return m_pFontCombo;
  return m_pEdit;
}

void CFontCtrl::SetItemHeight(int height) {
  m_nItemHeight = height;
  cadtable::SetRowHeight(*this, height);
}

std::string CFontCtrl::CellText(int row, int col) const {
  return cadtable::CellText(*this, row, col);
}

void CFontCtrl::SetCellText(int row, int col, const std::string& text) {
  cadtable::SetCellText(*this, row, col, text);
}

bool CFontCtrl::IsIntegerText(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(t[i])) || (i == 0 && t[i] == '-'))) return false;
  return true;
}

bool CFontCtrl::IsDecimalText(const std::string& t) {
  if (t.empty()) return true;
  if (t.compare(0, 2, "-.") == 0) return false;
  int points = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (std::isdigit(c)) continue;
    if (i == 0 && c == '-') continue;
    if (i > 0 && c == '.' && ++points == 1) continue;
    return false;
  }
  return true;
}

bool CFontCtrl::IsBigFontPlaceholder(const std::string& text) const {
  return !text.empty() && (text == m_language.LoadString("IDS_B_BIG_FONT_INFO") ||
                           text == m_language.LoadString("IDS_B_BIG_FONT_INFO_SEL"));
}

void CFontCtrl::StartEdit(int row, int col) {
  if (!m_pEdit || row < 0 || row >= rowCount()) return;
  if (EditType(col) < 0) return;
  if (col == 3 && CellText(row, 3) == m_language.LoadString("IDS_B_BIG_FONT_INFO")) return;
  m_nEditCol = col;
  m_pEdit->hide();
  m_pFontCombo->hide();
  setCurrentCell(row, col);
  QRect r = visualRect(model()->index(row, col));
  r.setRight(r.right() - 3);
  r.setBottom(r.bottom() - 2);
  const QString cell = QString::fromStdString(CellText(row, col));
  if (col == 2 || col == 3) {
    m_pFontCombo->m_bBigFontList = col == 3 ? 1 : 0;
    m_pFontCombo->Init();
    int found = m_pFontCombo->findText(cell, Qt::MatchFixedString);
    if (found < 0 && !cell.isEmpty()) {
      // Drawings from other machines name fonts that are not here: the name stays chosen.
      m_pFontCombo->insertItem(0, cell, 0);
      found = 0;
    }
    m_pFontCombo->setCurrentIndex(found);
    m_pFontCombo->setGeometry(r);
    m_pFontCombo->show();
    m_pFontCombo->setFocus();
  } else {
    m_pEdit->setGeometry(r);
    m_pEdit->setText(cell);
    m_pEdit->selectAll();
    m_pEdit->show();
    m_pEdit->setFocus();
  }
  m_bEditing = 1;
}

int CFontCtrl::EditData() {
  if (m_nEditCol < 1 || m_nEditCol > 5) return 1;
  QWidget* editor = EditorOf(m_nEditCol);
  const int type = EditType(m_nEditCol);
  if (!editor || !editor->isVisible() || type < 0) {
    if (editor) editor->hide();
    m_bEditing = 0;
    m_nEditCol = -1;
    return 1;
  }
  const int row = currentRow();
  const int col = m_nEditCol;
  std::string text = col == 2 || col == 3 ? m_pFontCombo->currentText().toStdString()
                                          : m_pEdit->text().toStdString();
  // Font files are found whatever their case: "TXT.SHX" shown as "txt.shx" is no change.
  const bool fontCol = col == 2 || col == 3;
  const bool changed = row >= 0 && (fontCol ? QString::fromStdString(text).compare(
                                                  QString::fromStdString(CellText(row, col)),
                                                  Qt::CaseInsensitive) != 0
                                            : text != CellText(row, col));
  if (changed) {
    if (type == TYPE_INT || type == TYPE_DOUBLE) text = Trim(text);
    const bool ok = type == TYPE_INT ? IsIntegerText(text)
                    : type == TYPE_DOUBLE ? IsDecimalText(text) : true;
    if (!ok) {
      m_bCommitting = true;
      plat::Ui().MessageBox("Please input number!", "", plat::MB_OK);
      m_bCommitting = false;
      editor->setFocus();
      return 0;
    }
    SetCellText(row, col, text);
    if (onCellChanged) onCellChanged(row, col, text);
  }
  editor->hide();
  if (col == 2 && changed) {
    const std::string none = m_language.LoadString("IDS_B_BIG_FONT_INFO");
    if (!m_pFontCombo->getSelBigFont())
      SetCellText(row, 3, none);
    else if (CellText(row, 3) == none)
      SetCellText(row, 3, m_language.LoadString("IDS_B_BIG_FONT_INFO_SEL"));
  }
  m_nEditCol = -1;
  m_bEditing = 0;
  setFocus();
  return 1;
}

void CFontCtrl::OnEditNotify(int code) {
  if (code == CListCtrlEdit::kFocusLost) {
    if (m_bCommitting) return;
    if (m_pEdit) m_pEdit->hide();
    m_nEditCol = -1;
    m_bEditing = 0;
    return;
  }
  const int col = m_nEditCol;
  const int row = currentRow();
  if (!EditData()) return;
  cadtable::EditOn(code, row, col, rowCount(), [this](int r, int c) { StartEdit(r, c); });
}

void CFontCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    if (EditData()) QTableWidget::mousePressEvent(e);
    return;
  }
  if (!EditData()) return;
  QTableWidget::mousePressEvent(e);
  const QPoint pt = e->position().toPoint();
  const int row = rowAt(pt.y());
  if (row < 0) return;
  const int col = columnAt(pt.x());
  if (col < 0) return;
  StartEdit(row, col);
  viewport()->update();
}

int CFontCtrl::UpdateParam() {
  if (!EditData()) return 0;
  JFontArray out;
  for (int r = 0; r < rowCount(); ++r) {
    // The row's own record: style fields the list does not show (bByUser, sByName)
    // are kept.
    JFont f = size_t(r) < m_rowSource.size() ? m_rowSource[size_t(r)] : JFont();
    f.TextTag = CellText(r, 0);
    f.StyleName = CellText(r, 1);
    f.FontName = CellText(r, 2);
    const std::string big = CellText(r, 3);
    // A placeholder is no font file: the host would go looking for it.
    f.BigFontName = IsBigFontPlaceholder(big) ? std::string() : big;
    f.ValidData();
    // Sizes shown rounded read back only when the person changed them.
    const bool hasSource = size_t(r) < m_rowSource.size();
    if (!hasSource || CellText(r, 4) != NumberText(f.Height))
      f.Height = plat::CAtof(CellText(r, 4).c_str());
    if (!hasSource || CellText(r, 5) != NumberText(f.WidthFactor))
      f.WidthFactor = plat::CAtof(CellText(r, 5).c_str());
    out.push_back(f);
  }
  m_fonts = out;
  return 1;
}
