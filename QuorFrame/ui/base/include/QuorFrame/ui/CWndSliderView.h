#pragma once
// A pane that stacks child views behind title buttons, one button per view: the buttons
// up to the active one sit at the top (or left), the others at the bottom (or right),
// and only the active view shows in the space between. A click makes a view active,
// optionally with a short slide; dragging a button onto another swaps them; optional
// check boxes carry an on/off state per view; a tip shows a title that does not fit.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CSliderButton;
class CTitleTip;

class QUORFRAMEUI_EXPORT CWndSliderView : public QWidget {
  Q_OBJECT

 public:
  // Pane style bits.
  enum : uint32_t { kVertical = 1, kKeepHeight = 2, kAnimate = 4, kCheckBoxes = 8 };
  static constexpr int kFirstViewID = 61101;
  // Makes a view as a child of the pane; null when it cannot be made.
  using ViewFactory = std::function<QWidget*(QWidget* parent)>;

  explicit CWndSliderView(QWidget* parent = nullptr);
  ~CWndSliderView() override;
  static QWidget* CreateObject(QWidget* parent) { return new CWndSliderView(parent); }

  // A button and, when create is given, its view (id GetViewID(n)); at nIndex, or at the
  // end when nIndex is out of range. The button's index, or -1 when the view was not made.
  int CreateView(const std::string& title, const ViewFactory& create, uint32_t dwStyle,
                 int nIndex);
  // Appends a button for an existing window (taken over as a child); dwStyle is unused.
  int CreateView(const std::string& title, QWidget* view, uint32_t dwStyle = 0);
  QWidget* GetView(int index) const;  // null for an index with no button
  int SetView(int index, QWidget* view);
  static int GetViewID(int n) { return kFirstViewID + n; }
  int GetViewCount() const { return static_cast<int>(m_arButton.size()); }
  CSliderButton* GetButton(int index) const;
  int GetActiveView() const { return m_nActive; }
  // Makes index active (an index with no button is ignored) and lays the views out;
  // returns the previous index. No notification: that is for the user's clicks.
  int SetActiveView(int nIndex, int bRedraw = 1);
  uint32_t GetBarStyle() const { return m_dwStyle; }
  void ModifyViewStyle(uint32_t dwRemove, uint32_t dwAdd, int bRedraw);
  int IsShowCheckBox() const { return (m_dwStyle & kCheckBoxes) != 0; }
  // Removes a button and closes its view; 0 for an empty pane, a bad index or a button
  // without a view.
  int RemoveView(int index);
  // Deletes every button; the views stay.
  void DeleteAllButton();
  void RecalcLayout(int bRepaint = 1);
  void InvalidateButton(int index);
  int ButtonHitTest(const QPoint& pt) const;
  QRect GetButtonRect(int index) const;
  QRect GetButtonRect(int index, const QRect& rcClient) const;
  QRect GetInsideRect(int index) const;
  QRect GetCheckPlacement(int index) const;
  // Paints every button at rest (the window's print-client answer).
  void OnPrintClient(QPainter* dc);
  // The tip text of a button and whether it is wanted under the tip mode.
  std::string TipText(int index) const;
  bool TipWanted(int index) const;
  CTitleTip* GetTitleTip() const { return m_pTitleTip; }
  // Frames drawn by the last slide (at most five).
  int LastAnimationFrames() const { return m_nAnimFrames; }

  int m_nTipMode = 2;  // 0 never, 2 when the title does not fit, other values always
  int m_nButtonSize = 24;
  // Told the new index after a click has made another view active.
  std::function<void(int)> m_onActiveChanged;
  std::vector<CSliderButton*> m_arButton;  // owned
  uint32_t m_dwStyle = kVertical | kAnimate;
  int m_nActive = 0;
  int m_nHot = -1;
  int m_bMouseDown = 0;
  int m_bDragging = 0;
  int m_nHover = 0;

 protected:
  void ViewAnimation(int nNew, int nOld);
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void SetViewParent(QWidget* view, int n);
  void UpdateCursor(int hit);
  uint32_t StateOf(int i, int h) const;

  CTitleTip* m_pTitleTip = nullptr;
  int m_nAnimFrames = 0;
  QPoint m_ptMouse{-1, -1};  // last pointer position, (-1, -1) when outside
};
