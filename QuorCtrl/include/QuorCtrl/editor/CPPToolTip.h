#pragma once
// The floating help tip of the script editor: a frameless pop-up that lays out and
// draws an HTML text with the HTML drawer. The text is treated as untrusted: links are
// drawn but never followed from the tip, images load only from the image folder, and no
// library is ever loaded for it.
#include <QWidget>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/html/CPPHtmlDrawer.h"

class QUORCTRL_EXPORT CPPToolTip : public QWidget {
 public:
  // Placement codes of SetDirection: where the tip lies relative to its anchor.
  enum Direction { LEFT_TOP = 0, RIGHT_TOP = 1, LEFT_BOTTOM = 2, RIGHT_BOTTOM = 3 };

  CPPToolTip();
  ~CPPToolTip() override;
  // The anchor widget gives the coordinates of ShowHelpTooltip's point.
  bool Create(QWidget* pParent, bool bBalloon = true);
  void SetDirection(int nDirection) { m_nDirection = nDirection; }
  int GetDirection() const { return m_nDirection; }
  // Shows the HTML text with its top-left corner at the anchor point (in the parent's
  // coordinates); an icon is not drawn.
  void ShowHelpTooltip(const QPoint* pt, const std::string& sText, const void* hIcon = nullptr);
  void HideTooltip();
  // The text shown now (empty when hidden).
  const std::string& GetText() const { return m_sText; }
  QPoint GetAnchor() const { return m_ptAnchor; }
  CPPHtmlDrawer* GetHtmlDrawer() { return &m_drawer; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QWidget* m_pParent = nullptr;
  CPPHtmlDrawer m_drawer;
  std::string m_sText;
  QPoint m_ptAnchor;
  int m_nDirection = LEFT_BOTTOM;
  QSize m_szText;
};
