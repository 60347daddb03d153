#pragma once
// QuorCADSetup's main dialog: the host's releases and profiles (which load the suite,
// which one starts by default), the modules of the load list, and the script file
// switches. Nothing reaches the registry from here: OK saves the load list and hands the
// choices back to the start-up, which registers.
#include <QDialog>
#include <string>
#include <vector>

#include "QuorCADSetup/CadSetupStart.h"

class CCADSetupGlobeInfo;
class CSetupTreeList;
class CEditCheckListBox;
class QCheckBox;
class QRadioButton;

// One entry of the plug-in menu's "add" part: what the file dialog offers, the folder
// of the install root the files go to, and their kind (0 modules with their runtime
// libraries, 1 assemblies, 2 scripts; -1 this host's own modules, beside the loader).
struct PluginAddItem {
  const char* text;
  const char* filter;
  const char* folder;
  int kind;
};
const std::vector<PluginAddItem>& PluginAddItems();

class CCADSetupDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kDefaultMark = "默认启动";
  CCADSetupDlg(CCADSetupGlobeInfo& g, QWidget* parent = nullptr);
  CadSetupChoice Choice() const;
  CSetupTreeList* VersionList() const { return m_pVersions; }
  CEditCheckListBox* PluginList() const { return m_pPlugins; }

  void FillVersionList();
  void FillPluginList();
  // Version list all / none: every row ticked or cleared, the first product the default.
  void SelectAllVersions(bool on);
  // Copies the rows back into the product data and the plug-in rows into the load list.
  void ReadVersionList();
  void ReadPluginList();
  // Copies the files chosen for the add entry (PluginAddItems) into the install and
  // lists them, before the row given (-1: at the end).
  void AddPlugins(int beforeRow, int item = 0);
  // Help: the help file when there is one, else where to get it.
  void ShowHelp();
  std::string WebSite() const;
  // Removes the load-list line the plug-in row shows, after asking.
  void DeletePlugin(int row);

 public slots:
  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CCADSetupGlobeInfo& m_g;
  CSetupTreeList* m_pVersions = nullptr;
  CEditCheckListBox* m_pPlugins = nullptr;
  QCheckBox *m_pMni = nullptr, *m_pQcf = nullptr, *m_pOutside = nullptr, *m_pFonts = nullptr, *m_pStart = nullptr;
  QRadioButton *m_pRunWindow = nullptr, *m_pEditor = nullptr;
};

// Runs the dialog modally; the runner RunCadSetup takes.
bool RunCadSetupDialog(CCADSetupGlobeInfo& g, CadSetupChoice& choice);
