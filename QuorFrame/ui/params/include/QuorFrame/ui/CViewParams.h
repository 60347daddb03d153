#pragma once
// The view of the run frame that hosts a script's parameter dialog, filling the view.
// It also turns the frame's folder pane into a file browser: a double-clicked script is
// loaded into the dialog, an image menu opens in its own window, any other file goes to
// the suite's opener.
#include <QPointer>
#include <QWidget>
#include <string>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorFrame/CParamViewRules.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CDlgScriptParam;

// The run frame as the parameter view needs it; the frame implements it next to its
// IParamRunFrame side, and the view finds it through the dialog's owner frame.
class QUORFRAMEUI_EXPORT CViewParamsFrame {
 public:
  virtual ~CViewParamsFrame();
  // The frame's active folder pane after its last event; false when it has none.
  virtual bool GetTreeState(CParamViewRules::TreeState& state) = 0;
  virtual void SetTitle(const std::string& file) = 0;
  virtual void ShowMinimized() = 0;
};

class QUORFRAMEUI_EXPORT CViewParams : public QWidget, public CQRViewHooks {
 public:
  explicit CViewParams(QWidget* parent = nullptr);
  ~CViewParams() override;

  CDlgScriptParam* GetDialog() const { return m_pDialog.data(); }
  // Destroys and deletes the hosted dialog, then hosts dlg (none when null).
  void SetDialog(CDlgScriptParam* dlg);
  // Detaches the dialog from the run frame and destroys its window.
  void DelDialog();
  // The dialog's window covers the view.
  void SizeView();
  // The folder pane's selection changed or an item was double-clicked.
  void OnInitialUpdate() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void LoadScript(const std::string& path);
  QPointer<CDlgScriptParam> m_pDialog;
};
