// The in-place editors of the typed cells, installed as the core's editor factory when
// the window library loads. Each editor ends once (Enter, Tab, Esc, a leaving arrow key
// or focus loss), hands its text to the grid and deletes itself.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>

#include "QuorCtrl/cad/CSetColorDlg.h"
#include "QuorGrid/grid/cells/CGridCellCheckCombo.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "platform/NumText.h"

namespace {

// Windows virtual-key codes, used both for the key that ended an edit and for nFirstChar, which
// holds either such a code or the character typed to open the editor. VK_LBUTTON there means the
// mouse opened it.
constexpr uint32_t VK_LBUTTON = 0x01, VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;

// Tab and Backtab both become VK_TAB; the direction is kept apart, by IsShifted. A result of 0
// means the key has no special role, and the editors pass it on to their Qt base class.
uint32_t VkOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

// The range holds the eight codes VkOf returns for PageUp, PageDown, End, Home and the four
// arrows.
bool IsNavKey(uint32_t vk) { return vk >= 33 && vk <= 40; }

// Another window taking the keyboard leaves the edit open, as when a person switches
// programs; it also keeps a closing window from ending edits into a grid that is going.
bool StaysOpen(const QFocusEvent* e) { return e->reason() == Qt::ActiveWindowFocusReason; }

// Qt reports Shift+Tab as Key_Backtab, so the key itself is tested as well as the modifier.
bool IsShifted(const QKeyEvent* e) { return e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier); }

// A COLORREF keeps red in its lowest byte, the reverse of the usual RGB order: 0x0000FF becomes
// QColor(255, 0, 0).
QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Gives null for a null grid and for a model that is not a widget; the factory then opens no
// editor.
CGridCtrl* GridWidget(CGridModel* grid) { return dynamic_cast<CGridCtrl*>(grid); }

// The common end of every editor.
struct EditorState {
  CGridModel* grid = nullptr;
  int row = -1, col = -1;
  // Stays 0 when the edit ends by focus loss or by a choice from a list, so the grid can tell
  // these from a leaving key.
  uint32_t lastKey = 0;
  bool shift = false;  // the ending key came with Shift (Shift+Tab goes back)
  // Set when a key rather than the mouse opened the editor: arrows then leave the cell. After a
  // mouse click they move the caret, and only Ctrl with an arrow leaves.
  bool exitOnArrows = false;
  bool ended = false;
};

// Ends the edit once: the text goes to the grid, which stores it (or refuses it).
template <class W>
void FinishEdit(W* w, EditorState& s, const std::string& text) {
  if (s.ended) return;
  // Set before the focus moves: setFocus below sends this editor a focus-out event at once, and
  // its handler would otherwise end the edit a second time.
  s.ended = true;
  CGridCtrl* g = GridWidget(s.grid);
  // The grid takes the keyboard back first: moving on with Tab may open the next
  // cell's editor, which then keeps the focus.
  if (g && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))) g->setFocus();
  w->hide();
  // The call often comes from one of the editor's own event handlers, so deletion has to wait for
  // the event loop. It also keeps s, a member of w, valid for the EndCellEdit call below.
  w->deleteLater();
  if (g) s.grid->EndCellEdit(s.row, s.col, text, s.lastKey, s.shift);
}

void SendFirstChar(QWidget* target, uint32_t nChar) {
  // Control codes and DEL are not text. An opening key such as Backspace (0x08) therefore types
  // nothing if it gets this far.
  if (nChar < 0x20 || nChar == 0x7F) return;
  const QString text = QString(QChar(static_cast<char16_t>(nChar)));
  // The key code is 0 because only the text matters: for nChar 0x61 the target receives a key
  // press carrying "a" and inserts it as if typed.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

QPixmap Swatch(COLORREF c) {
  QPixmap pm(17, 10);
  pm.fill(ToQColor(c));
  QPainter p(&pm);
  p.setPen(Qt::black);
  // A one-pixel outline covers one pixel more than the size given, so 16 by 9 just fills the 17 by
  // 10 pixmap.
  p.drawRect(0, 0, 16, 9);
  return pm;
}

// ---- list editor ----

class CInPlaceList : public QComboBox, public CCellEditor {
 public:
  CInPlaceList(QWidget* parent, const CListEditorArgs& a, CGridModel* grid) : QComboBox(parent), m_args(a) {
    m_s.grid = grid;
    m_s.row = a.nRow;
    m_s.col = a.nCol;
    m_s.exitOnArrows = a.nFirstChar != VK_LBUTTON;
    setObjectName(QStringLiteral("CInPlaceList"));
    setProperty(kCellEditorProperty, true);
    // An edit field exists only if the two low style bits are not both set, the list is not a font
    // list and nListMode is 0. A style of 5 leaves 1 after the mask and is editable; 7 leaves 3
    // and is not.
    const bool editable = (a.dwStyle & 3) != 3 && !a.bFontList && a.nListMode == 0;
    setEditable(editable);
    setMaxVisibleItems(20);
    setGeometry(a.rect);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(a.crFore));
    pal.setColor(QPalette::Base, ToQColor(a.crBack == CLR_DEFAULT ? 0xFFFFFF : a.crBack));
    setPalette(pal);
    if (a.bFontList)
      FillFonts();
    else
      for (const auto& item : a.items) AddItem(item);
    FitDropWidth();
    // Has to follow the filling of the list, which it searches, and setEditable, which decides
    // where an unlisted text is kept.
    SelectText(a.initText);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnSelEndOk(i); });
    show();
    setFocus();
    if (editable && lineEdit()) {
      lineEdit()->installEventFilter(this);
      const uint32_t c = a.nFirstChar;
      if (c == VK_LBUTTON || c == VK_RETURN) {
        lineEdit()->end(false);
      } else if (c == VK_BACK) {
        lineEdit()->end(false);
        // A Backspace that opens the editor also does its work: "abc" starts out as "ab".
        QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(lineEdit(), &bs);
      } else {
        // With everything selected, the first typed character replaces the old text; a navigation
        // key just leaves the selection standing.
        lineEdit()->selectAll();
        if (!IsNavKey(c)) SendFirstChar(lineEdit(), c);
      }
    }
    // The drop-down opens on the next turn of the event loop, once construction is over. By then
    // the editor may be ended or deleted, hence the QPointer and the test of ended.
    if (a.bDropDownNow || a.nListMode == 1 || a.bFontList) QTimer::singleShot(0, this, [self = QPointer<CInPlaceList>(this)] {
      if (self && !self->m_s.ended) self->showPopup();
    });
  }

  void End() override { FinishEdit(this, m_s, CurrentText()); }
  EditorState m_s;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (lineEdit() && o == lineEdit() && e->type() == QEvent::FocusOut) {
      // Where the focus went is known only after the event is finished, so the decision waits one
      // turn. Focus in the combo itself or an open drop-down keeps the edit alive.
      QTimer::singleShot(0, this, [self = QPointer<CInPlaceList>(this)] {
        if (self && !self->hasFocus() && !self->view()->isVisible() && !self->m_s.ended) self->End();
      });
    }
    return QComboBox::eventFilter(o, e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const uint32_t vk = VkOf(e->key());
    // While the drop-down is open these keys walk through its items, so they leave the cell only
    // when it is closed.
    if (IsNavKey(vk) && (m_s.exitOnArrows || (e->modifiers() & Qt::ControlModifier)) && !view()->isVisible()) {
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    if (vk == VK_ESCAPE) {
      // End reads CurrentText, so the opening text has to be put back first; the grid then
      // receives the text it started from.
      SetText(m_args.initText);
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    if (vk == VK_TAB || vk == VK_RETURN) {
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    QComboBox::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QComboBox::focusOutEvent(e);
    if (StaysOpen(e)) return;
    // Opening the drop-down or moving into a child widget also takes the focus from the combo. The
    // delayed test lets both pass and ends the edit only when the focus is really elsewhere.
    QTimer::singleShot(0, this, [self = QPointer<CInPlaceList>(this)] {
      if (!self || self->m_s.ended || self->view()->isVisible()) return;
      QWidget* f = QApplication::focusWidget();
      if (f && (f == self || self->isAncestorOf(f))) return;
      self->End();
    });
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    // A list without an edit field ends when its drop-down closes without a choice.
    QTimer::singleShot(0, this, [self = QPointer<CInPlaceList>(this)] {
      // Qt hides the drop-down before it emits activated. Waiting one turn lets OnSelEndOk store
      // the choice and set ended first, so that a choice is not mistaken for a dismissal.
      if (self && !self->m_s.ended && !self->hasFocus() && !self->isEditable()) self->End();
    });
  }

 private:
  void AddItem(const std::string& item) {
    const QString text = QString::fromStdString(item);
    // In colour mode an item is a colour index as text. The user sees a swatch and a name, while
    // the item data keeps the text itself, so "3" goes back to the grid as "3" and not as its
    // name. The entry for more colours has no index and is added plainly.
    if (m_args.nListMode == 1 && item != kMoreColoursItem) {
      const int index = static_cast<int>(plat::CAtof(item.c_str()));
      addItem(QIcon(Swatch(static_cast<COLORREF>(GetRGBByIndex(index, 0)))),
              QString::fromStdString(CGridCellCombo::ColourIndexName(index, m_args.bLampColor)), text);
    } else {
      addItem(text, text);
    }
  }
  void FillFonts() {
    clear();
    const int kind = m_args.nFontKind;
    // Kinds 1 and 4 list the shx fonts alone, kind 0 lists them ahead of the system families, and
    // other kinds list the system families alone.
    if (kind == 0 || kind == 1 || kind == 4)
      for (const auto& shx : m_args.shxFonts) addItem(QString::fromStdString(shx), QString::fromStdString(shx));
    if (kind != 1 && kind != 4) {
      QStringList families = QFontDatabase::families();
      families.sort(Qt::CaseInsensitive);
      for (const QString& f : families)
        if (QFontDatabase::isSmoothlyScalable(f)) {
          addItem(f, f);
          // Each family name is drawn in its own font.
          setItemData(count() - 1, QFont(f), Qt::FontRole);
        }
    }
  }
  void FitDropWidth() {
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    // Room for the widest item, a scroll bar and one digit, at most 200 pixels: 150 + 16 + 7 gives
    // 173, while an item 300 wide gives 200. The width is a minimum and is only ever raised.
    const int w = std::min(200, widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + fm.horizontalAdvance(QLatin1Char('0')));
    if (w > view()->minimumWidth()) view()->setMinimumWidth(w);
  }
  void SelectText(const std::string& text) {
    // The search goes by item data, not by the label, so a colour index is found although the list
    // shows its name.
    const int i = findData(QString::fromStdString(text));
    if (i >= 0) {
      setCurrentIndex(i);
    } else if (m_args.bFontList) {
      setCurrentIndex(-1);
      const int t = findData(QStringLiteral("Tahoma"));
      if (t >= 0) setCurrentIndex(t);
      // Counts only if Tahoma is not in the list either: the index then stays -1 and CurrentText
      // falls back on this text.
      m_override = "Tahoma";
    } else {
      setCurrentIndex(-1);
      // A text that is not among the items is kept, so ending without a choice gives it back
      // unchanged.
      SetText(text);
    }
  }
  // With an edit field the text is simply shown there. Without one nothing can show it, so it is
  // remembered and m_useOverride makes CurrentText prefer it to the selected item.
  void SetText(const std::string& text) {
    m_override = text;
    if (isEditable()) setEditText(QString::fromStdString(text));
    m_useOverride = !isEditable();
  }
  // The edit field comes first, then a remembered text, then the data of the selected item. With
  // nothing selected the remembered text is used too, which avoids reading item -1.
  std::string CurrentText() const {
    if (isEditable()) return currentText().toStdString();
    if (m_useOverride || currentIndex() < 0) return m_override;
    return itemData(currentIndex()).toString().toStdString();
  }
  void OnSelEndOk(int i) {
    const std::string chosen = itemData(i).toString().toStdString();
    if (chosen == kMoreColoursItem && m_args.nListMode == 1) {
      CSetColorDlg dlg(this);
      // The dialog starts from the colour the cell had when the edit began, not from the entry
      // just picked.
      dlg.m_nColorIndex = static_cast<int>(plat::CAtof(m_args.initText.c_str()));
      dlg.m_bLampMode = m_args.bLampColor ? 1 : 0;
      // A cell that no longer exists leaves the dialog's own setting in place.
      if (CGridCellBase* cell = m_s.grid->GetCell(m_s.row, m_s.col))
        dlg.m_bShowByLayerBlock = static_cast<int>(plat::CAtof(cell->GetFormula().m_sFormula.c_str()));
      if (dlg.OpenDlgDoModal() == 1) {
        SetText(CStringOpr::TrimZero(plat::CFormat("%d", dlg.m_nColorIndex)));
        End();
      } else {
        // Cancelling restores the opening text but does not end the edit, so another colour can
        // still be picked.
        SetText(m_args.initText);
      }
      return;
    }
    // Clears a text remembered earlier, from SelectText or a cancelled dialog, which would
    // otherwise win over the new choice.
    m_useOverride = false;
    if (isEditable()) setEditText(QString::fromStdString(chosen));
    End();
  }
  CListEditorArgs m_args;
  // The text to return when no item stands for it; see CurrentText for when it applies.
  std::string m_override;
  bool m_useOverride = false;
};

// ---- check list ----

class CInPlaceCheckList : public QComboBox, public CCellEditor {
 public:
  CInPlaceCheckList(QWidget* parent, const CListEditorArgs& a, CGridModel* grid) : QComboBox(parent), m_init(a.initText) {
    m_s.grid = grid;
    m_s.row = a.nRow;
    m_s.col = a.nCol;
    setObjectName(QStringLiteral("CInPlaceCheckList"));
    setProperty(kCellEditorProperty, true);
    setMaxVisibleItems(4);
    setGeometry(a.rect);
    auto* model = new QStandardItemModel(this);
    for (const auto& item : a.items) {
      auto* it = new QStandardItem(QString::fromStdString(item));
      // Without the selectable flag a click cannot pick a row as a combo's value; a row can only
      // be ticked.
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      it->setData(Qt::Unchecked, Qt::CheckStateRole);
      model->appendRow(it);
    }
    setModel(model);
    const QFontMetrics fm(font());
    int widest = 0;
    for (const auto& item : a.items) widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(item)));
    view()->setMinimumWidth(std::min(200, widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + fm.horizontalAdvance(QLatin1Char('0'))));
    // Mouse events of an item view arrive at its viewport and key events at the view itself, so
    // eventFilter has to watch both.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    show();
    setFocus();
    QTimer::singleShot(0, this, [self = QPointer<CInPlaceCheckList>(this)] {
      if (self && !self->m_s.ended) self->showPopup();
    });
  }
  // Builds two lists of equal length, item texts and 0 or 1 flags, for JoinChecked: with A ticked
  // and B not, they are {A, B} and {1, 0}.
  std::string JoinedText() const {
    std::vector<std::string> items;
    std::vector<int> checks;
    for (int i = 0; i < count(); ++i) {
      items.push_back(itemText(i).toStdString());
      checks.push_back(itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0);
    }
    return CGridCellCheckCombo::JoinChecked(items, checks);
  }
  void Toggle(int i) {
    // A click below the last item gives an invalid index, whose row is -1, and is ignored here.
    if (i < 0 || i >= count()) return;
    const bool on = itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked;
    setItemData(i, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    // The closed field draws the joined text, so it needs a repaint after each tick.
    update();
  }
  void End() override { FinishEdit(this, m_s, m_escaped ? m_init : JoinedText()); }
  EditorState m_s;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == view()->viewport()) {
      if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        // A double-click stands in for the second press of two quick clicks, so it toggles as well
        // and no click is lost. Returning true keeps the combo from treating the press as a
        // choice.
        Toggle(view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row());
        return true;
      }
      // The list stays open while items are ticked.
      if (e->type() == QEvent::MouseButtonRelease) return true;
    }
    if (o == view() && e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Space) {
        Toggle(view()->currentIndex().row());
        return true;
      }
      const uint32_t vk = VkOf(k->key());
      if (vk == VK_ESCAPE || vk == VK_TAB || vk == VK_RETURN) {
        // Has to be set before End, which uses it to choose between the opening text and the
        // ticked items.
        m_escaped = vk == VK_ESCAPE;
        m_s.lastKey = vk;
        m_s.shift = IsShifted(k);
        QComboBox::hidePopup();
        End();
        return true;
      }
    }
    return QComboBox::eventFilter(o, e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const uint32_t vk = VkOf(e->key());
    // With the drop-down closed, navigation keys leave the cell only together with Ctrl, however
    // the editor was opened; exitOnArrows plays no part in this class.
    if (vk == VK_ESCAPE || vk == VK_TAB || vk == VK_RETURN || (IsNavKey(vk) && (e->modifiers() & Qt::ControlModifier))) {
      m_escaped = vk == VK_ESCAPE;
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    QComboBox::keyPressEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    // The closed field shows the ticked items.
    QPainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // A combo paints its current item by default. Here the value is the set of ticks, so the
    // option's text is replaced before the style draws it.
    opt.currentText = QString::fromStdString(JoinedText());
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
    style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, this);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QComboBox::focusOutEvent(e);
    if (StaysOpen(e)) return;
    QTimer::singleShot(0, this, [self = QPointer<CInPlaceCheckList>(this)] {
      // The open drop-down holds the focus while items are ticked, so its visibility has to be
      // tested before the focus widget.
      if (!self || self->m_s.ended || self->view()->isVisible()) return;
      QWidget* f = QApplication::focusWidget();
      if (f && (f == self || self->isAncestorOf(f))) return;
      self->End();
    });
  }

 private:
  // The text handed back unchanged when the edit ends with Esc.
  std::string m_init;
  bool m_escaped = false;
};

// ---- text editor (numeric, tree, button cells) ----

class CInPlaceCellEdit : public QLineEdit, public CCellEditor {
 public:
  CInPlaceCellEdit(QWidget* parent, CGridModel* grid, int row, int col, const QRect& rect, const std::string& text,
                   uint32_t nFirstChar, bool digits, int align)
      : QLineEdit(parent), m_init(text) {
    m_s.grid = grid;
    m_s.row = row;
    m_s.col = col;
    m_s.exitOnArrows = nFirstChar != VK_LBUTTON;
    setObjectName(QStringLiteral("CInPlaceCellEdit"));
    setProperty(kCellEditorProperty, true);
    // The pattern accepts an empty field but no sign or decimal point, so "-5" and "1.5" cannot be
    // typed. Set before the opening character is sent, which thus goes through the same check.
    if (digits) setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // 2 means right, 1 centred and other values left; CInPlaceRichEdit reads align in the same
    // way.
    setAlignment(align == 2 ? Qt::AlignRight : align == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
    setFrame(false);
    setGeometry(rect);
    setText(QString::fromStdString(text));
    show();
    setFocus();
    if (nFirstChar == VK_LBUTTON || nFirstChar == VK_RETURN) {
      end(false);
    } else if (nFirstChar == VK_BACK) {
      end(false);
      backspace();
    } else {
      // The opening character overwrites the selected text, so typing on a cell starts it afresh,
      // while a mouse click or Enter above puts the caret at the end and keeps the text.
      selectAll();
      if (!IsNavKey(nFirstChar)) SendFirstChar(this, nFirstChar);
    }
  }
  void End() override { FinishEdit(this, m_s, text().toStdString()); }
  EditorState m_s;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const uint32_t vk = VkOf(e->key());
    // Runs before the shared exit below, because End sends whatever the field holds.
    if (vk == VK_ESCAPE) setText(QString::fromStdString(m_init));
    if (vk == VK_ESCAPE || vk == VK_TAB || vk == VK_RETURN ||
        (IsNavKey(vk) && (m_s.exitOnArrows || (e->modifiers() & Qt::ControlModifier)))) {
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (StaysOpen(e)) return;
    // Ends at once, without the delay of the combo editors: there is no drop-down or child editor
    // that the focus could have moved into.
    if (!m_s.ended) End();
  }

 private:
  std::string m_init;
};

// ---- date and time ----

class CInPlaceDateTime : public QDateTimeEdit, public CCellEditor {
 public:
  CInPlaceDateTime(QWidget* parent, CGridModel* grid, int row, int col, const QRect& rect, uint32_t style,
                   int64_t* pTime, uint32_t nFirstChar)
      : QDateTimeEdit(parent), m_pTime(pTime), m_style(style) {
    // The text is saved beside the time because Esc has to give back what the cell showed, which
    // need not be a date at all.
    if (grid) m_init = grid->GetItemText(row, col, 1);
    m_s.grid = grid;
    m_s.row = row;
    m_s.col = col;
    setObjectName(QStringLiteral("CInPlaceDateTime"));
    setProperty(kCellEditorProperty, true);
    // Style 9 edits a time of day, other styles a date; the same format shapes the text handed to
    // the grid.
    setDisplayFormat(style == 9 ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    setDateTime(QDateTime::fromSecsSinceEpoch(*pTime));
    setGeometry(rect);
    show();
    setFocus();
    // After the mouse, Enter or a navigation key nothing is typed. Another opening character goes
    // to the picker as the first key press.
    if (nFirstChar != VK_LBUTTON && nFirstChar != VK_RETURN && !IsNavKey(nFirstChar)) SendFirstChar(this, nFirstChar);
  }
  void End() override {
    // FinishEdit has the same guard, but it comes too late for this class: a second call would
    // already have written *m_pTime.
    if (m_s.ended) return;
    // Esc leaves the cell as it was: a date cell made from a text holds no date yet, and
    // the picker's stand-in must not become one.
    if (m_s.lastKey == VK_ESCAPE) {
      FinishEdit(this, m_s, m_init);
      return;
    }
    // The picker's time goes into the cell, its text to the grid.
    *m_pTime = dateTime().toSecsSinceEpoch();
    FinishEdit(this, m_s, CGridCellDateTime_Format());
  }
  EditorState m_s;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const uint32_t vk = VkOf(e->key());
    if (vk == VK_ESCAPE || vk == VK_TAB || vk == VK_RETURN ||
        (IsNavKey(vk) && (m_s.exitOnArrows || (e->modifiers() & Qt::ControlModifier)))) {
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    QDateTimeEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QDateTimeEdit::focusOutEvent(e);
    if (StaysOpen(e)) return;
    // The field a user types in is a child of this widget, so focus inside it must not end the
    // edit; the test waits until the focus has settled.
    QTimer::singleShot(0, this, [self = QPointer<CInPlaceDateTime>(this)] {
      if (!self || self->m_s.ended) return;
      QWidget* f = QApplication::focusWidget();
      if (f && (f == self || self->isAncestorOf(f))) return;
      self->End();
    });
  }

 private:
  // The text exactly as displayed, hence in the format chosen in the constructor.
  std::string CGridCellDateTime_Format() const { return text().toStdString(); }
  std::string m_init;  // the cell's text when the edit began
  // Points at storage outside the editor, read when it opens and written in End, so the target has
  // to outlive the edit.
  int64_t* m_pTime;
  uint32_t m_style;
};

// ---- rich text ----

class CInPlaceRichEdit : public QTextEdit, public CCellEditor {
 public:
  CInPlaceRichEdit(QWidget* parent, CGridModel* grid, int row, int col, const QRect& rect, const std::string& rtf,
                   uint32_t nFirstChar, int align)
      : QTextEdit(parent), m_init(rtf), m_rect(rect.adjusted(1, 1, -1, -1)) {
    m_s.grid = grid;
    m_s.row = row;
    m_s.col = col;
    // The same rule as in the other editors: a key that opened the cell makes the arrows leave it.
    m_s.exitOnArrows = nFirstChar != VK_LBUTTON;
    setObjectName(QStringLiteral("CInPlaceRichEdit"));
    setProperty(kCellEditorProperty, true);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    setGeometry(m_rect);
    document()->setDocumentMargin(0);
    CGridCellRich::SetRTF(document(), rtf);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(align == 2 ? Qt::AlignRight : align == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
    // Merging alters the alignment alone and keeps the other paragraph formatting. It has to
    // follow SetRTF, since it works on the blocks already loaded.
    all.mergeBlockFormat(bf);
    show();
    setFocus();
    QTextCursor c(document());
    // Mouse, Enter and Backspace keep the text and put the caret at its end; Backspace then
    // deletes the last character.
    if (nFirstChar == VK_LBUTTON || nFirstChar == VK_RETURN || nFirstChar == VK_BACK) {
      c.movePosition(QTextCursor::End);
      setTextCursor(c);
      if (nFirstChar == VK_BACK) textCursor().deletePreviousChar();
    } else {
      // For other opening keys the whole document is selected, so typed text replaces it.
      c.select(QTextCursor::Document);
      setTextCursor(c);
      if (nFirstChar != VK_TAB && nFirstChar != 0x20 && !IsNavKey(nFirstChar)) SendFirstChar(viewport(), nFirstChar);
      if (nFirstChar >= 0x21 && !IsNavKey(nFirstChar)) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(static_cast<char16_t>(nFirstChar))));
        QTextEdit::keyPressEvent(&press);
      }
    }
  }
  void End() override {
    // Returns before GetRTF, so a second call does not build the whole text for nothing.
    if (m_s.ended) return;
    FinishEdit(this, m_s, CGridCellRich::GetRTF(document()));
  }
  // The bits add up: 5 sets bold and underline. Merging only sets attributes and never clears
  // them, so 0 changes nothing and a second call with the same bit does not switch it off.
  void SetEffect(int e) override {
    QTextCharFormat f;
    if (e & 1) f.setFontWeight(QFont::Bold);
    if (e & 2) f.setFontItalic(true);
    if (e & 4) f.setFontUnderline(true);
    textCursor().mergeCharFormat(f);
  }
  EditorState m_s;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const uint32_t vk = VkOf(e->key());
    if (vk == VK_ESCAPE) {
      // The document is reloaded because End always sends what the document holds, not m_init
      // itself.
      CGridCellRich::SetRTF(document(), m_init);
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    // Return ends the edit whatever modifier is held, so no line break can be typed with it.
    if (vk == VK_TAB || vk == VK_RETURN ||
        (IsNavKey(vk) && (m_s.exitOnArrows || (e->modifiers() & Qt::ControlModifier)))) {
      m_s.lastKey = vk;
      m_s.shift = IsShifted(e);
      End();
      return;
    }
    QTextEdit::keyPressEvent(e);
    // The editor widens to its text, up to the grid's right edge.
    const int need = fontMetrics().horizontalAdvance(toPlainText() + QStringLiteral("  "));
    if (need > m_rect.width() && parentWidget()) {
      QRect r = m_rect;
      // Measured from m_rect and not from the present geometry, so the left edge stays put and
      // widths do not pile up. With left 50, need 160 and a parent that ends at 180, the right
      // edge is 180 rather than 210.
      r.setRight(std::min(r.left() + need, parentWidget()->rect().right()));
      setGeometry(r);
    }
  }
  void focusOutEvent(QFocusEvent* e) override {
    QTextEdit::focusOutEvent(e);
    if (StaysOpen(e)) return;
    // FinishEdit moves the focus to the grid and so comes back here; ended is already set by then.
    if (!m_s.ended) End();
  }

 private:
  std::string m_init;
  // The cell's rectangle less one pixel on each side, 100 by 20 becoming 98 by 18. It stays fixed
  // while the widget widens, as the base for each new width.
  QRect m_rect;
};

// Creates the editors as children of the grid's viewport, so rectangles are in viewport
// coordinates and an editor still open goes when the viewport is destroyed. The pointer returned
// is not for the caller to delete, as each editor schedules its own deletion in FinishEdit.
class CWidgetEditorFactory : public CCellEditorFactory {
 public:
  CCellEditor* OpenList(CGridModel* grid, const CListEditorArgs& args) override {
    CGridCtrl* g = GridWidget(grid);
    return g ? new CInPlaceList(g->viewport(), args, grid) : nullptr;
  }
  CCellEditor* OpenCheckList(CGridModel* grid, const CListEditorArgs& args) override {
    CGridCtrl* g = GridWidget(grid);
    return g ? new CInPlaceCheckList(g->viewport(), args, grid) : nullptr;
  }
  CCellEditor* OpenText(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t, const std::string& text,
                    uint32_t nFirstChar, bool bDigitsOnly, int nAlign) override {
    CGridCtrl* g = GridWidget(grid);
    return g ? new CInPlaceCellEdit(g->viewport(), grid, nRow, nCol, rect, text, nFirstChar, bDigitsOnly, nAlign) : nullptr;
  }
  CCellEditor* OpenDateTime(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t, uint32_t dwStyle,
                        int64_t* pTime, COLORREF, COLORREF, uint32_t nFirstChar) override {
    CGridCtrl* g = GridWidget(grid);
    return g ? new CInPlaceDateTime(g->viewport(), grid, nRow, nCol, rect, dwStyle, pTime, nFirstChar) : nullptr;
  }
  CCellEditor* OpenRich(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t, const std::string& rtf,
                    uint32_t nFirstChar, int nAlign) override {
    CGridCtrl* g = GridWidget(grid);
    return g ? new CInPlaceRichEdit(g->viewport(), grid, nRow, nCol, rect, rtf, nFirstChar, nAlign) : nullptr;
  }
};

// Ties the registration to the lifetime of one static object: the address installed is that of its
// own member, so the object must not be copied or made as a local.
struct InstallFactory {
  CWidgetEditorFactory factory;
  InstallFactory() { CCellEditorFactory::Install(&factory); }
  ~InstallFactory() {
    // Withdraws only its own factory; one that was installed later is left in place.
    if (CCellEditorFactory::Get() == &factory) CCellEditorFactory::Install(nullptr);
  }
};
// Constructed while the library's static objects are initialised, which is what registers the
// factory; nothing else refers to it by name.
const InstallFactory installFactory;

}  // namespace
