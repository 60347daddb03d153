#pragma once
// The folder pane of the script editor (and of the run frame, under its own section):
// a label tool bar over a slider pane whose buttons are labels, each a title over a
// directory tree rooted at a start folder. The user switches labels with the buttons,
// opens a script by double-clicking it, and makes, re-roots and removes labels with the
// tool bar; the set, the trees' current files and the active label are kept in the
// frame settings file. The hosting frame docks it in its "文件管理器" bar.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/CSideLabels.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CViewDirTree;
class CWndSliderView;
class QAction;
class QToolBar;

class QUORFRAMEUI_EXPORT CScriptLabelPane : public QWidget {
 public:
  enum : int {
    IDC_BAR_FILES = 59685,
    IDC_SLIDER = 59659,
    IDR_TOOLBAR_LABEL = 1078,
    IDC_TOOLBAR_LABEL = 59401,
    ID_SHOW_TREE = 43019,
    ID_EXPLORER = 43015,
    ID_REFRESH = 43016,
    ID_OPEN_LABEL = 43068,
    ID_NEW_LABEL = 43027,
    ID_DEL_LABEL = 43028,
    ID_SET_LABEL = 43029,
  };
  static constexpr const char* kBarTitle = "文件管理器";
  static constexpr const char* kOpenFunc = "QC_FrameScript_OpenFile";
  static constexpr const char* kVisitWebText = "访问 QCSTORE QuorvidQuorcode商店";
  // The extensions every tree of the pane lists, in order.
  static const std::vector<std::string>& FileExts();

  // wndKey is the frame's window-registry key, handed to "QC_FrameScript_OpenFile" on a
  // double click; section is where the labels are kept.
  explicit CScriptLabelPane(const std::string& wndKey, QWidget* parent = nullptr,
                            const std::string& section = CSideLabels::kSection);
  ~CScriptLabelPane() override;  // saves the labels

  // The active label's tree, or null.
  CViewDirTree* GetViewLeft() const;
  // A new label (bNew) or the active one re-rooted and retitled; its index, -1 when the
  // pane refused the view, 0 when no tree is reached.
  int SetLeftView(const std::string& title, const std::string& path, int bNew);
  // Gives an empty pane the labels of the defaults file, else the built-in ones.
  void InitLabel();
  // The stored labels, then InitLabel, then the stored active label.
  void RestoreState();
  void SaveSliderState() const;
  std::vector<CSideLabel> Labels() const;

  bool OnCommand(int id);
  void OnOpenLabel();
  void OnNewLabel();
  void OnDelLabel();
  void OnSetLabel();
  void OnScriptparamExplorer();
  void OnScriptparamReflash();
  QAction* Action(int id) const;

  CWndSliderView* m_pSliderView = nullptr;
  QToolBar* m_wndToolBarLabel = nullptr;
  std::string m_sWndKey;
  std::string m_sSection;
  std::string m_sSettFile;
  // Run with (m_sWndKey, path) on a double click in a tree; the run frame names its own.
  std::string m_sOpenFunc = kOpenFunc;
  // Run by the trees' store link (the store window by default).
  std::function<void()> m_pfnVisitWeb;
  // Run by "打开/关闭目录窗口": the frame shows or hides its folder bar.
  std::function<void()> m_onToggleBar;

 protected:
  bool event(QEvent* e) override;

 private:
  int AddLabel(const CSideLabel& label);
  // The folder of the tree's selection (a file's folder), "" with nothing selected.
  std::string SelectedFolder(CViewDirTree* tree) const;
  bool Ask(const std::string& text) const;
};
