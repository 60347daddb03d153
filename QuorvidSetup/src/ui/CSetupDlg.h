#pragma once
// QuorvidSetup's settings window: the installed version and the update button, the
// add-in switches of the other design hosts, and the button that starts QuorCADSetup.
#include <QDialog>
#include <memory>

#include "CSetupLoginDlg.h"

#include "QuorvidSetup/SetupAddins.h"
#include "QuorvidSetup/SetupUpdate.h"

class CSetupTreeList;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;

class CSetupDlg : public QDialog {
  Q_OBJECT
 public:
  CSetupDlg(const std::string& installFolder, JHostProductArray& hosts, QWidget* parent = nullptr);
  void FillHostList();
  void ReadHostChecks();
  SetupUpdateResult OnCheckUpdate();
  CSetupTreeList* HostList() const { return m_pHosts; }
  QLabel* VersionLine() const { return m_pVersion; }
  // The program copied into a new install (the running one unless a test says).
  void SetProgramFile(const std::string& file) { m_sProgramFile = file; }
  // The folder button: a folder chosen for a new install goes into the field; false
  // when none was chosen.
  bool BrowseFolder();

 public slots:
  void accept() override;

 private:
  std::string m_sInstallFolder;
  JHostProductArray& m_hosts;
  CSetupTreeList* m_pHosts = nullptr;
  QComboBox* m_pBitness = nullptr;
  QLabel* m_pVersion = nullptr;
  QLineEdit* m_pFolder = nullptr;
  QCheckBox* m_pMakeFolder = nullptr;
  bool m_bInstalled = true;
  std::string m_sProgramFile;
  // The update server's login is asked for in a window while this one is open.
  std::unique_ptr<CSetupLoginDlg::Scope> m_pLogin;
};
