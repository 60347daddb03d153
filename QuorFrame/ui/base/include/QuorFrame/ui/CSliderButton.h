#pragma once
// One title button of the slider pane: it stands for one child view, keeps its title,
// style, check state and tip, and paints itself from two cached images (at rest and
// pressed) that are rebuilt only when its size, title or the system colours change.
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QPainter;

class QUORFRAMEUI_EXPORT CSliderButton {
 public:
  // Button style bits.
  enum : uint32_t { kAnimate = 0x1000, kGradient = 0x2000 };
  // Drawing flags: the pane's style bits with one state.
  enum : uint32_t { kVertical = 1, kKeepHeight = 2, kNormal = 16, kPressed = 32, kHot = 64 };

  CSliderButton();
  virtual ~CSliderButton();

  void ModifyButtonStyle(uint32_t dwRemove, uint32_t dwAdd);
  void SetButtonTitle(const std::string& title);
  std::string GetButtonTitle() const { return m_sTitle; }
  uint32_t GetButtonStyle() const { return m_dwStyle; }
  QWidget* GetParentWnd() const { return m_pWnd; }
  void SetParentWnd(QWidget* wnd) { m_pWnd = wnd; }

  // Used by the pane.
  void Draw(QPainter* dc, const QRect& rc, uint32_t dwFlags);
  void Size(const QRect& rc, uint32_t dwFlags);
  void OnSysColorChange() { m_bDirty = 1; }
  void UpdateBitmaps(QPainter* dc, uint32_t dwFlags);

  uint32_t m_dwStyle = kAnimate | kGradient;
  QPointer<QWidget> m_pWnd;
  std::string m_sTitle;
  int m_bDirty = 1;
  QRect m_rcButton;
  QPixmap m_bmpNormal;
  QPixmap m_bmpPressed;
  int m_nTag = 0;
  std::string m_sTip;  // the title is shown when empty
  int m_bChecked = 1;
};
