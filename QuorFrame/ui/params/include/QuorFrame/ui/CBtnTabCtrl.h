#pragma once
// A row of action buttons drawn as tabs: a click leaves no tab selected but tells the
// parent which tab was hit, with the row's own message number, so that the owner runs
// the matching action. With the owner-draw style every tab is a flat framed button;
// otherwise each is drawn as a raised push button. Selection and focus are never shown.
#include <QTabBar>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CBtnTabCtrl : public QTabBar {
  Q_OBJECT

 public:
  // Left click (the default of m_nClickMsg), right click and double click.
  static constexpr int kClickMsg = 1125;
  static constexpr int kRButtonMsg = 1126;
  static constexpr int kDblClkMsg = 1127;

  explicit CBtnTabCtrl(QWidget* parent = nullptr);
  ~CBtnTabCtrl() override;

  // The owner-draw style: flat framed tabs drawn by DrawItem.
  void SetOwnerDrawFixed(bool on);
  bool IsOwnerDrawFixed() const { return m_bOwnerDraw; }

  // The item size the owner gives: every tab is that high; its width is kept, while a
  // tab stays as wide as its text (the strip has no fixed-width style). An empty size
  // leaves the style's own tab sizes.
  void SetItemSize(const QSize& size);
  QSize GetItemSize() const { return m_szItem; }

  // The tab under a point in the control's coordinates, -1 for none.
  int HitTest(const QPoint& point) const;

  void OnLButtonDown(const QPoint& point);
  void OnRButtonDown(const QPoint& point);
  void OnLButtonDblClk(const QPoint& point);

  // Message sent by a left click; owners with several rows give each its own.
  int m_nClickMsg = kClickMsg;

 Q_SIGNALS:
  // index: the tab hit, -1 for none; point in the control's coordinates.
  void tabMessage(int message, int index, QPoint point);

 protected:
  // Draws one owner-drawn tab: a one-pixel shadow frame, button face inside, the text
  // centred without mnemonic prefixes (grey when the tab is disabled).
  virtual void DrawItem(QPainter& painter, int index);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;

 private:
  void Notify(int message, const QPoint& point);
  bool m_bOwnerDraw = false;
  QSize m_szItem;
};

// The shortcut letters of rows of action buttons (row after row, at most 3 rows of 5);
// appended to letters.
QUORFRAMEUI_EXPORT void GetActionKeyLetters(std::vector<std::string>& letters, int columns,
                                            int rows);
