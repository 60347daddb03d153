#pragma once
// One page of the options frame. A page either is the editor itself (table pages derive
// from it and override the page operations) or hosts a dialog page and forwards each
// operation to it. m_sKey names the section the page keeps its data under; a page with
// m_bBinding set is bound to the standard configuration file and is never written.
#include <QWidget>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/BillRecord.h"

class CDlgOptions;
class QMenu;
class QScrollArea;

class QUORFRAMEUI_EXPORT CViewOptions : public QWidget {
 public:
  // The CAD host's keep-focus query (WM_USER + 0x6D01): 1 keeps the focus here.
  int onAcadKeepFocus() const { return 1; }

  explicit CViewOptions(QWidget* parent = nullptr);
  ~CViewOptions() override;

  // Without a dialog page the void operations do nothing and the int ones answer 1; the
  // dialog page's own answer is not passed on.
  virtual int OnApply();
  virtual void OnReset();
  virtual void OnOK();
  virtual void OnCancel();
  virtual int OnSetActive();
  virtual int OnKillActive();
  virtual int OnQueryCancel();
  virtual void SaveFile(const std::string& sPrefix, const std::string& sFile);
  virtual void LoadFile(const std::string& sPrefix, const std::string& sFile);
  // The page reloads its working copy from its table and redraws.
  virtual void OnInitialUpdate();

  // Destroys the current dialog page, then hosts pDlg (which may be null).
  void SetDialog(CDlgOptions* pDlg);
  CDlgOptions* GetDialog() const { return m_pDialog; }
  void SetView(QWidget* pView);
  // The child view and the dialog page cover the whole page; a dialog page larger than
  // the page scrolls.
  void SizeView();
  // Runs right-button menu entry n with this page as the current option view.
  void OnClickRMenu(int n);
  // The right-button menu: the first ten entries, each followed by a separator when its
  // information is not empty. False when there are no entries.
  bool BuildRMenu(QMenu& menu);

  QWidget* m_pView = nullptr;
  CDlgOptions* m_pDialog = nullptr;
  std::string m_sKey;
  int m_bBinding = 0;
  void* m_pTable = nullptr;
  // Right-button menu: name = caption, value = registry function, info not empty = a
  // separator follows.
  BillRecord m_arRMenu;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  QScrollArea* m_pScroll = nullptr;
  void contextMenuEvent(QContextMenuEvent* e) override;
};
