#pragma once
// The modal dialog in which the user picks a CAD line type from a list, optionally
// read from a .lin file. The caller sets m_layer (current line type and file) and
// m_lineTypes, runs OpenDlgDoModal and reads m_layer back on IDOK. OK stays disabled
// until a row is chosen, so an empty line type never comes back.
#include <QDialog>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorStd/JLayerArray.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class QUORCTRL_EXPORT CSelLinetypeDlg : public QDialog {
 public:
  explicit CSelLinetypeDlg(QWidget* parent = nullptr);
  ~CSelLinetypeDlg() override;

  int OpenDlgDoModal();
  void OnInitDialog();
  void OnOK();

  std::string m_sLineType;
  std::string m_sLineView;
  JLayer m_layer;
  JLayerArray m_lineTypes;

  // The file selector (path field and its button), the list and the two statics.
  QLineEdit* m_editFile;
  QPushButton* m_btnFile;
  QTreeWidget* m_list;  // 245
  QLabel* m_staticType;  // 223
  QLabel* m_staticView;  // 246
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void OnRowChanged();
};
