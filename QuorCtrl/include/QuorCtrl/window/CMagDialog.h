#pragma once
// A resizing dialog that docks to one side of a partner dialog: it snaps to the
// partner's edge within 50 pixels while dragged, then slides only along that edge, and
// a partner dragged takes its docked dialogs along. All state is per dialog.
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/window/CResizingDialog.h"

class QUORCTRL_EXPORT CMagDialog : public CResizingDialog {
 public:
  // Side codes: 1 any side (allowed set only), 2 left of, 4 right of, 8 above,
  // 16 below the partner; 0 not docked.
  enum : uint32_t { kAny = 1, kLeft = 2, kRight = 4, kTop = 8, kBottom = 16 };
  static constexpr int kBand = 50;

  struct dk_window {
    QPointer<CMagDialog> pDlg;
    int bDocked = 0;
    uint32_t dwSide = 0;
    uint32_t dwAllowed = 1;
    int32_t nOffset = 0;
  };

  // The position record of a window about to move: flags as the Windows call uses
  // them (0x1 no size, 0x2 no move, 0x4 no z-order, 0x10 no activation, 0x200 no
  // owner z-order).
  struct WindowPos {
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned flags = 0;
  };

  explicit CMagDialog(unsigned nIDTemplate, QWidget* pParent = nullptr);
  ~CMagDialog() override;

  void EnableMagnetic(uint32_t dwSides, CMagDialog* pPartner);
  void AddMagneticDialog(CMagDialog* pDlg, int bDocked, uint32_t dwSide);
  // Hides the dialog, moves and sizes it, and shows it again.
  void MoveMagDialog(int x, int y, int cx, int cy, int bRepaint);

  CMagDialog* Partner() const { return m_pPartner; }
  uint32_t AllowedSides() const { return m_dwAllowed; }
  uint32_t CurrentSide() const { return m_dwSide; }
  int IsDocked() const { return m_bDocked; }
  int32_t OwnOffset() const { return m_nOffset; }
  const std::vector<dk_window>& Register() const { return m_register; }

  // The handlers of a drag step (rect: the proposed window rectangle in screen
  // coordinates), of a position about to change, of showing and of sizing. Moves of
  // the window run them in this order; derived dialogs may call them too.
  void OnMoving(unsigned fwSide, QRect& rect);
  void OnWindowPosChanging(WindowPos* pos);
  void OnShowWindow(bool bShow, unsigned nStatus);
  void OnSize(int nType, int cx, int cy) override;

 protected:
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void MoveMagDialog(const QRect& rect, int bRepaint, int bByMagnet);
  void DockMagneticDialog(CMagDialog* pDlg, uint32_t dwSide);
  void UnDockMagneticDialog(CMagDialog* pDlg);
  void UpdateMagPosition(CMagDialog* pDlg);
  void UpdateDockData(const dk_window& entry);

  QPointer<CMagDialog> m_pPartner;
  uint32_t m_dwAllowed = 0;
  uint32_t m_dwSide = 0;
  int m_bDocked = 0;
  int m_bMovedByMagnet = 0;
  int32_t m_nOffset = 0;
  std::vector<dk_window> m_register;
  bool m_bInMove = false;
};
