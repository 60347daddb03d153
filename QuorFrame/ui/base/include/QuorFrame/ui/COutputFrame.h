#pragma once
// An output window: a tab view of output views, registered under a name in the window
// registry so that a run whose window has that name writes its echo output there.
#include <QTabWidget>

#include <string>
#include <vector>

#include "QuorFrame/IOutputWindow.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class IOutView;

class QUORFRAMEUI_EXPORT COutputFrame : public QTabWidget,
                                        public IScriptVarWnd,
                                        public IOutFrame,
                                        public IOutTabView {
 public:
  explicit COutputFrame(QWidget* parent = nullptr);
  ~COutputFrame() override;

  // Adds a tab; view is the widget's output side (the widget itself for a rich view).
  void AddOutView(QWidget* widget, IOutView* view, const QString& title);
  // Registers the frame under name (removing an earlier registration of this frame).
  void Register(const std::string& name);

  bool HasWindow() const override { return true; }
  void DestroyWindow() override { close(); }
  int ScriptWndType() const override { return kRunFrame; }
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
  void OnShown(bool show) override { setVisible(show); }

  IOutTabView* GetOutTabView() override { return this; }
  int GetViewCount() const override { return static_cast<int>(m_views.size()); }
  IOutView* GetView(int pos) override;
  void SetCurView(int pos) override;

 private:
  std::vector<IOutView*> m_views;
  std::string m_sName;
};
