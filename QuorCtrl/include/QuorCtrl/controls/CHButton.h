#pragma once
// A push button drawn as a text link: text (and an optional icon) on a flat background,
// bold and underline always, never or while hovered, a hover colour, and a size fitted
// around its centre to the text at each drawing.
#include <QIcon>
#include <QPushButton>
#include <cstdint>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CHButton : public QPushButton {
 public:
  explicit CHButton(const QString& text = QString(), QWidget* parent = nullptr);

  void SetTextColor(std::uint32_t c);
  void SetBkColor(std::uint32_t c);
  void SetHoverTextColor(std::uint32_t c);
  void SetUnderline(unsigned mode);
  void SetBold(unsigned mode);
  void SetIcon(const QIcon& icon);
  void SetCursor(const QCursor& cursor);
  void SetToolTip(const QString& text, bool activate = true);
  bool IsHover() const { return m_bHover; }

  unsigned m_nUnderline = 1;
  unsigned m_nIconSize = 16;
  unsigned m_nBold = 0;
  std::uint32_t m_crHoverText = 0;
  std::uint32_t m_crBk;
  std::uint32_t m_crText = 0xFF0000;  // RGB(0, 0, 255)
  bool m_bIconSet = false, m_bHoverColorSet = false, m_bHover = false, m_bCursorSet = false;
  QIcon m_icon;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
};
