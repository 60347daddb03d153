#pragma once
// One tab of the project bar's command group: the tool bars of one tool-bar group as top
// items and their buttons as leaves. A double click on a leaf hands the button's command
// to the running CAD host; a click or a keyboard move runs nothing.
#include <QWidget>
#include <map>
#include <string>

#include "QuorStd/CJToolBarParam.h"

class CCmdTreeCtrl;
class QTreeWidgetItem;

namespace quorvid {

class CViewAcCmdTree : public QWidget {
 public:
  // Images of the tree's image list a tool bar and a button show without an icon of
  // their own.
  static constexpr int kToolBarImage = 0;
  static constexpr int kButtonImage = 1;
  static constexpr const char* kRunCommand = "PLATFORM_RUN_ACCMD";

  explicit CViewAcCmdTree(QWidget* parent = nullptr);
  // Fills the tree from the group's tool bars, each expanded.
  void OnInitialUpdate();
  CJToolBarParam m_toolbars;
  CCmdTreeCtrl* Tree() const { return m_tree; }
  // Icon files read by the last fill.
  int IconFilesRead() const { return m_nIconReads; }

  // Runs a leaf's command string: the registry function before the first ">", with
  // everything after it, ">" and all, as its one parameter.
  static bool RunLeafCommand(const std::string& command);
  // Makes "PLATFORM_RUN_ACCMD" of this program hand its line to the CAD host.
  static void InstallHostCommandRunner();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int IconOf(const std::string& name, int fallback, std::map<std::string, int>& cache);
  CCmdTreeCtrl* m_tree = nullptr;
  int m_nIconReads = 0;
};

}  // namespace quorvid
