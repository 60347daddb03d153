#pragma once
// The dialog base of the suite: the suite's icon, a size grip, controls anchored so that
// they move or grow with the dialog, a minimum size equal to the size at creation, and
// the placement remembered in a settings file.
#include <QDialog>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QSizeGrip;

class QUORCTRL_EXPORT CResizingDialog : public QDialog {
 public:
  // Anchoring flags of SetControlInfo.
  enum : uint16_t {
    kMoveX = 0x01,
    kMoveY = 0x02,
    kSizeX = 0x04,
    kSizeY = 0x08,
    kHalfSizeX = 0x10,
    kHalfSizeY = 0x20,
  };
  static constexpr int kSizeGripId = 50;

  explicit CResizingDialog(unsigned nIDTemplate, QWidget* pParent = nullptr);
  ~CResizingDialog() override;

  // Controls are found by the id they were given with SetDlgCtrlID.
  static void SetDlgCtrlID(QWidget* ctrl, int id);
  static int GetDlgCtrlID(const QWidget* ctrl);
  QWidget* GetDlgItem(int id) const;

  // Registers the control with the anchoring flags; flags 0 register nothing.
  void SetControlInfo(uint16_t nID, uint16_t nFlags);
  void LoadWindowPlace();
  void SaveWindowPlace();
  void ClearSaveWindowPlace();
  int GetRememberSize() const { return m_bRememberSize; }
  void SetRememberSize(int bRemember) { m_bRememberSize = bRemember; }

  QRect m_rcInitClient;
  QRect m_rcClient;
  QSizeGrip* m_wndSizeGrip = nullptr;
  int m_bShowSizeGrip = 1;
  QSize m_szMinClient{0, 0};
  int m_bRememberSize = 1;
  std::string m_sDlgName;
  std::string m_sSettFile;
  QSize m_szMinTrack{0, 0};
  QSize m_szLastClient{0, 0};
  int m_bLaidOut = 0;
  std::vector<uint32_t> m_arrCtrlInfo;  // low word id, high word flags
  unsigned m_nTemplateID = 0;

  void done(int r) override;

 protected:
  // Runs once each time the dialog opens, before it is first painted.
  virtual int OnInitDialog();
  virtual void OnDestroy();
  // The relayout of one size change; cx and cy are the new client size.
  virtual void OnSize(int nType, int cx, int cy);

  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Where a control stood at a client size; its place at another size is worked out
  // from there, so that a size it could not take (a pane squeezed below nothing while its
  // tab is in the back) leaves no drift behind. Taken again when something else moved it.
  struct Anchor {
    QRect base;
    QSize baseClient;
    QRect left;  // where the last layout left it
  };
  std::map<int, Anchor> m_anchors;
  bool m_bInitialised = false;
};
