#pragma once
// The script-store window: one browser showing the store's pages, whose package links
// install, update, uninstall, open or save store packages. One non-modal store window
// exists at a time, registered as ("DlgScriptStore", "CAD").
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/CWndRegistry.h"

class CQcBrowser;

class QUORFRAMEUI_EXPORT CDlgScriptStore : public CResizingDialog, public CRegWnd {
 public:
  enum : unsigned { IDD = 103, IDC_BROWSER = 1002 };
  static constexpr const char* kRegKey1 = "DlgScriptStore";
  static constexpr const char* kRegKey2 = "CAD";
  static constexpr const char* kCaption = "QuorvidQuorcode商店 QCSTORE";

  explicit CDlgScriptStore(QWidget* parent = nullptr);
  ~CDlgScriptStore() override;

  // Shows the registered window, or makes, shows and registers a new one. Always 1.
  static int OpenDlgNoModal(QWidget* parent);
  static int OpenDlgDoModal();

  bool HasWindow() const override { return m_bHasWindow; }
  void DestroyWindow() override { close(); }

  CQcBrowser* m_browser = nullptr;

 protected:
  int OnInitDialog() override;
  void OnDestroy() override;
  // 200: the browser goes to the store page once the window exists.
  void OnTimer(int id);

 private:
  bool m_bHasWindow = true;
  bool m_bLeft = false;
};
