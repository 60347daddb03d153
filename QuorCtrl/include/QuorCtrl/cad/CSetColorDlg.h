#pragma once
// The modal dialog in which the user picks a CAD colour value: an index 1..255, ByBlock
// (0), ByLayer (256) or a true colour (257 + RGB). The caller sets m_nColorIndex and
// the three option flags, runs OpenDlgDoModal and reads m_nColorIndex back on IDOK.
#include <QDialog>
#include <cstdint>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/cad/CColorPane.h"

class QLabel;
class QLineEdit;
class QPushButton;

class QUORCTRL_EXPORT CSetColorDlg : public QDialog {
 public:
  explicit CSetColorDlg(QWidget* parent = nullptr);
  ~CSetColorDlg() override;

  // Runs the dialog modally: IDOK (1) or IDCANCEL (2).
  int OpenDlgDoModal();
  void DisplayColorIndex(int value);
  void DisplayColor(std::uint32_t rgb);

  int m_nColorIndex = 0;
  std::string m_sRGB;
  std::string m_sRGB16;
  int m_bShowByLayerBlock = 0;
  int m_bTrueColor = 1;
  int m_bLampMode = 0;

  // The dialog's controls, reachable for hosts and tests.
  CColorPreview* m_preview;     // 1109
  CQuickColorPane* m_quick;     // 1108
  CColorPane* m_grid;           // 1105
  QLabel* m_staticIndex;        // 1106
  QLabel* m_staticRGB;          // 1107
  QLineEdit* m_editIndex;       // 1104
  QLineEdit* m_editRGB;         // 1110
  QLineEdit* m_editRGB16;       // 1111
  QPushButton* m_btnByLayer;    // 7011
  QPushButton* m_btnByBlock;    // 7012
  QPushButton* m_btnTrueColor;  // 7013
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

  // Reads (save true) or writes the fields; false when the index text is no integer
  // (the person is told, the value stays).
  bool UpdateData(bool save = true);
  void OnInitDialog();
  void OnOK();

 protected:
  void showEvent(QShowEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void OnSpecialButton(int value, bool close);
  bool m_bInitDone = false;
};
