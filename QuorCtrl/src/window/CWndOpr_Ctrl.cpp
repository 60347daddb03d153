// Combo, list and tree helpers, font records, drawing helpers and CAD text values.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "QuorCtrl/window/CWndOpr.h"
#include "window/WindowText.h"

using wndtext::Lower;

// --- combo boxes, lists, trees ---

std::string CWndOpr::GetComboString(QComboBox* combo) {
  if (!combo) return std::string();
  // A selected item comes before the edit field, whose text counts only while no item is selected.
  // SetComboString fits this by clearing the index before it writes a text that is not in the
  // list.
  if (combo->currentIndex() >= 0) return combo->itemText(combo->currentIndex()).toStdString();
  return combo->isEditable() ? combo->currentText().toStdString() : std::string();
}

int CWndOpr::GetComboStringArray(QComboBox* combo, std::vector<std::string>& items) {
  items.clear();
  if (!combo) return 0;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return static_cast<int>(items.size());
}

int CWndOpr::SetComboString(QComboBox* combo, const std::string& text) {
  if (!combo) return -1;
  const QString t = QString::fromStdString(text);
  for (int i = 0; i < combo->count(); ++i) {
    if (combo->itemText(i) == t) {
      combo->setCurrentIndex(i);
      return i;
    }
  }
  // The order matters: setting the index to -1 empties the edit field, so the text has to be
  // written afterwards. The -1 returned means "not in the list", even when the field now shows the
  // text.
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText(t);
  return -1;
}

void CWndOpr::SetComboStringArray(QComboBox* combo, const std::vector<std::string>& items) {
  if (!combo) return;
  combo->clear();
  for (const std::string& s : items) combo->addItem(QString::fromStdString(s));
}

void CWndOpr::SetComboSelOKData(QComboBox* combo) {
  if (!combo || combo->currentIndex() < 0 || !combo->isEditable()) return;
  combo->setEditText(combo->itemText(combo->currentIndex()));
}

void CWndOpr::GetListSel(QAbstractItemView* list, std::vector<int>& rows) {
  rows.clear();
  if (!list || !list->selectionModel()) return;
  for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model gives no row order, and unique only drops neighbours, so the sort must
  // come first. In a tree, equal row numbers under different parents become one entry.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

void CWndOpr::ExpandTreeAllItems(QTreeWidget* tree, int code) {
  if (!tree) return;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) ExpandTreeItems(tree, tree->topLevelItem(i), code);
}

void CWndOpr::ExpandTreeItems(QTreeWidget* tree, QTreeWidgetItem* item, int code) {
  if (!tree || !item) return;
  // 1 collapses, 2 expands and 3 flips the item by its own state, so a mixed branch stays mixed.
  // Other codes walk the branch without changing it.
  switch (code) {
    case 1: item->setExpanded(false); break;
    case 2: item->setExpanded(true); break;
    case 3: item->setExpanded(!item->isExpanded()); break;
    default: break;
  }
  for (int i = 0; i < item->childCount(); ++i) ExpandTreeItems(tree, item->child(i), code);
}

void CWndOpr::TreeDelAllChild(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!tree) return;
  if (!item) {
    tree->clear();
    return;
  }
  // takeChildren detaches the items and hands over their ownership, so they have to be deleted
  // here.
  for (QTreeWidgetItem* c : item->takeChildren()) delete c;
}

QTreeWidgetItem* CWndOpr::TreeFindChild(QTreeWidget* tree, QTreeWidgetItem* item,
                                        const std::string& text) {
  if (!tree || !item) return nullptr;
  const QString t = QString::fromStdString(text);
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == t) return item->child(i);
  return nullptr;
}

void CWndOpr::TreeGetChild(std::vector<std::string>& texts, QTreeWidget* tree,
                           QTreeWidgetItem* item, int bAll) {
  // Texts are appended to what the caller already has, a parent before its descendants when bAll
  // is set.
  if (!tree || !item) return;
  for (int i = 0; i < item->childCount(); ++i) {
    texts.push_back(item->child(i)->text(0).toStdString());
    if (bAll) TreeGetChild(texts, tree, item->child(i), bAll);
  }
}

// --- fonts ---

int CWndOpr::GetAllFont(QPainter* dc, std::vector<std::string>& faces) {
  if (!dc) return 0;
  for (const QString& f : QFontDatabase::families())
    if (QFontDatabase::isScalable(f)) faces.push_back(f.toStdString());
  return 1;
}

int CWndOpr::HasFont(QPainter* dc, const std::string& face) {
  if (!dc) return 0;
  std::vector<std::string> faces;
  GetAllFont(dc, faces);
  const std::string want = Lower(face);
  // The result is a position in the list of scalable families, so 0 is a hit on the first one and
  // -1 means absent. A null painter gives 0 as well.
  for (size_t i = 0; i < faces.size(); ++i)
    if (Lower(faces[i]) == want) return static_cast<int>(i);
  return -1;
}

void CWndOpr::CharFormat2Logfont(CWndLogFont& lf, uint32_t& colour, const CWndCharFormat& cf) {
  // Heights change sign and scale by 15, and the division drops the remainder: a yHeight of 200
  // gives -13, which Logfont2CharFormat turns back into 195.
  lf.lfHeight = -(cf.yHeight / 15);
  lf.lfWeight = (cf.dwEffects & CWndCharFormat::kBold) ? 700 : 400;
  lf.lfItalic = (cf.dwEffects & CWndCharFormat::kItalic) ? 1 : 0;
  lf.lfUnderline = (cf.dwEffects & CWndCharFormat::kUnderline) ? 1 : 0;
  lf.lfStrikeOut = (cf.dwEffects & CWndCharFormat::kStrikeOut) ? 1 : 0;
  lf.lfCharSet = cf.bCharSet;
  lf.lfPitchAndFamily = cf.bPitchAndFamily;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfFaceName = cf.szFaceName;
  colour = cf.crTextColor;
}

void CWndOpr::Logfont2CharFormat(CWndCharFormat& cf, const CWndLogFont& lf, uint32_t colour) {
  cf.dwMask = 0xE800000F;
  cf.dwEffects |= CWndCharFormat::kProtected;
  // With the automatic colour left on, the colour set below would not be the one in force. Effect
  // bits not named in this method keep the values the caller passed in.
  cf.dwEffects &= ~CWndCharFormat::kAutoColor;
  auto setBit = [&cf](uint32_t bit, bool on) { cf.dwEffects = on ? (cf.dwEffects | bit) : (cf.dwEffects & ~bit); };
  setBit(CWndCharFormat::kBold, lf.lfWeight >= 700);
  setBit(CWndCharFormat::kItalic, lf.lfItalic != 0);
  setBit(CWndCharFormat::kUnderline, lf.lfUnderline != 0);
  setBit(CWndCharFormat::kStrikeOut, lf.lfStrikeOut != 0);
  cf.yHeight = -15 * lf.lfHeight;
  cf.crTextColor = colour;
  cf.bCharSet = lf.lfCharSet;
  cf.bPitchAndFamily = lf.lfPitchAndFamily;
  cf.szFaceName = lf.lfFaceName;
}

// --- drawing ---

void CWndOpr::GetWindowBitmap(QWidget* wnd, QPixmap& bmp) {
  if (!wnd) return;
  // The client area without the scroll bars, as the window prints itself.
  auto* area = qobject_cast<QAbstractScrollArea*>(wnd);
  QWidget* client = area ? area->viewport() : wnd;
  bmp = client->grab(client->rect());
}

int CWndOpr::TransitionColor(int a, int b, int i, double step) {
  // The step is a magnitude; the direction comes from comparing a and b. From 200 to 100 with a
  // step of 10, i = 5 gives 150.
  int v = b;
  // The small addition keeps 100 steps of 2.55 from ending at 254.
  if (a < b) v = a + static_cast<int>(i * step + 1e-9);
  else if (a > b) v = a - static_cast<int>(i * step + 1e-9);
  return v & 0xFF;
}

void CWndOpr::GradientFill(QPainter* dc, const CWndRect& rect, uint32_t endColour,
                           uint32_t startColour, int bVertical) {
  if (!dc) return;
  const int n = bVertical ? rect.Height() : rect.Width();
  if (n < 1) return;
  const int s[3] = {int(startColour & 0xFF), int((startColour >> 8) & 0xFF), int((startColour >> 16) & 0xFF)};
  const int e[3] = {int(endColour & 0xFF), int((endColour >> 8) & 0xFF), int((endColour >> 16) & 0xFF)};
  double step[3];
  for (int c = 0; c < 3; ++c) step[c] = std::abs(e[c] - s[c]) / static_cast<double>(n);
  dc->save();
  dc->setRenderHint(QPainter::Antialiasing, false);
  // The first line lies at the bottom or right edge, already one step away from the start colour,
  // and the last at the opposite edge in the end colour. Over a width of 4, a channel going from 0
  // to 100 takes 25, 50, 75 and 100 from right to left.
  for (int i = 1; i <= n; ++i) {
    const QColor col(TransitionColor(s[0], e[0], i, step[0]), TransitionColor(s[1], e[1], i, step[1]),
                     TransitionColor(s[2], e[2], i, step[2]));
    dc->setPen(QPen(col, 1));
    if (bVertical == 1) {
      const int y = rect.bottom - i;
      dc->drawLine(rect.left, y, rect.right - 1, y);
    } else {
      const int x = rect.right - i;
      dc->drawLine(x, rect.top, x, rect.bottom - 1);
    }
  }
  dc->restore();
}

int CWndOpr::DrawVerticalText(QPainter* dc, const CWndRect& rect, const std::string& text, int flags) {
  if (!dc) return 0;
  QFont font = dc->font();
  font.setFamily("Tahoma");
  const QFontMetrics fm(font);
  const QString t = QString::fromStdString(text);
  const int w = fm.horizontalAdvance(t);
  const int h = fm.height();
  const int rh = rect.Height();
  // The text reads upwards: along the rectangle's height, one line across its width.
  const int dx = (rect.Width() - h) / 2;
  int start;  // distance of the text's start from the bottom
  // Flag 1 centres and wins over 2, which moves the text to the top; with neither it starts at the
  // bottom. For a height of 100 and a text 60 long, start is 20, 40 or 0. A longer text counts as
  // filling the height and is elided.
  if (flags & 1) start = (rh - std::min(w, rh)) / 2;
  else if (flags & 2) start = rh - std::min(w, rh);
  else start = 0;
  const QString shown = fm.elidedText(t, Qt::ElideRight, std::max(rh, 0));
  dc->save();
  dc->setFont(font);
  dc->setClipRect(rect.ToQRect());
  // The origin is moved before the turn, while the axes are still the caller's; the clip above is
  // set in those too. After the turn x runs up the rectangle and y to the right, so the text box
  // is rh long and h high.
  dc->translate(rect.left + dx, rect.bottom - start);
  dc->rotate(-90);
  dc->drawText(QRect(0, 0, std::max(rh, 0), h), Qt::AlignLeft | Qt::AlignBottom, shown);
  dc->restore();
  return 1;
}

// --- CAD text and other values ---

int CWndOpr::TurnCADTextHeight2Dlg(double height, double f1, double f2) {
  // Rounds half away from zero for negative heights too.
  return static_cast<int>(std::lround(height * f1 * f2));
}

// The inverse up to the rounding: with factors 2 and 3, a height of 2.6 becomes 16 and comes back
// as about 2.67. Neither factor may be zero.
double CWndOpr::TurnDlgTextHeight2CAD(int value, double f1, double f2) { return value / (f1 * f2); }

int CWndOpr::TurnCadAlignToDlg(int h, int v) {
  const int hp = h == 0 ? 0 : h == 1 ? 1 : 2;
  const int vp = v == 0 ? 0 : v == 1 ? 4 : 8;
  // The horizontal part is 0, 1 or 2 and the vertical part 0, 4 or 8, so a sum names one pair: h =
  // 2 and v = 1 give 6.
  return hp + vp;
}

void CWndOpr::TurnDlgAlignToCad(int flags, int& h, int& v) {
  switch (flags) {
    case 0: h = 0; v = 0; break;
    case 1: h = 1; v = 0; break;
    case 2: h = 2; v = 0; break;
    case 4: h = 0; v = 1; break;
    case 6: h = 2; v = 1; break;
    case 8: h = 0; v = 2; break;
    case 9: h = 1; v = 2; break;
    case 10: h = 2; v = 2; break;
    // This is the branch for 5, centred both ways (1 + 4), and unknown values fall back to the
    // same alignment.
    default: h = 1; v = 1; break;
  }
}

int CWndOpr::Variant2ByteArray(QVariant& v, QByteArray& bytes) {
  // The variant is used up whatever the outcome, while bytes changes only on success. A list is
  // gathered in a separate array first, so {65, 300} returns 0 and leaves no half-filled result.
  int result = 0;
  if (v.isValid() && !v.isNull()) {
    if (v.typeId() == QMetaType::QByteArray) {
      bytes = v.toByteArray();
      result = 1;
    } else if (v.typeId() == QMetaType::QVariantList) {
      // An array of numbers: each element must fit a byte.
      QByteArray out;
      bool ok = true;
      for (const QVariant& e : v.toList()) {
        bool isInt = false;
        const int b = e.toInt(&isInt);
        if (!isInt || b < 0 || b > 255) {
          ok = false;
          break;
        }
        out.append(static_cast<char>(b));
      }
      if (ok) {
        bytes = out;
        result = 1;
      }
    }
  }
  v = QVariant();
  return result;
}

// All bits of the mask must be set: value 1 with mask 3 is false. A zero mask is true for any
// value.
bool CWndOpr::HasFlag(uint32_t value, uint32_t mask) { return (value & mask) == mask; }
