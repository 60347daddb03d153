#pragma once
// The preview pane of a run-time script window: a tabbed view with one view per tab (a
// 2-D drawing, a 3-D image, rich text, a table, a web page or a picture). Which views
// exist follows from the pane's variable text or the script's actions; style items of
// the script fill and drive them afterwards.
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"

class CDlgScriptWindow;
class CJTabView;
class CViewDrawBase;
class CViewImage;
class CViewPicture;
class CViewTable;
class CViewWord;
class QWidget;

class QUORFRAMEUI_EXPORT CScWndPreview : public CDlgScriptWnd {
 public:
  static constexpr int kTabViewId = 52301;
  static constexpr int kFirstViewId = 52502;

  explicit CScWndPreview(CDlgScriptWindow* pParent = nullptr);
  ~CScWndPreview() override;

  void SetStyle(BillItem& item) override;
  void GetStyle(BillItem& item) override;
  int UpdateViewFromData() override { return 1; }
  int UpdateDataFromView() override { return 1; }
  // An empty option text takes the default layout text; no option has an effect.
  void SetOption() override;
  // Builds the descriptions again; once the views exist they are made again too.
  void SetVariable() override;

  // The view creators: each makes the view of a description and adds its tab.
  CViewDrawBase* CreateViewDraw2D(BillItem& d, uint16_t nID, QRect rc);
  CViewImage* CreateViewDraw3D(BillItem& d, uint16_t nID, QRect rc);
  CViewWord* CreateViewWord(BillItem& d, uint16_t nID, QRect rc);
  CViewTable* CreateViewTable(BillItem& d, uint16_t nID, QRect rc);
  QWidget* CreateViewBrowser(BillItem& d, uint16_t nID, QRect rc);
  CViewPicture* CreateViewPicture(BillItem& d, uint16_t nID, QRect rc);

  // The web view is the store's window code, above the panes: it hands in how to make one
  // and give it an address when the library loads. Without them a web item makes no view.
  struct WebViewHooks {
    QWidget* (*create)(QWidget* parent) = nullptr;
    void (*setUrl)(QWidget* view, const std::string& url) = nullptr;
  };
  static void SetWebViewHooks(const WebViewHooks& hooks);

  int IsType(const BillItem& d, const std::string& sKind) const;
  // The description at nPos when it is of the kind, else the first of the kind; -1.
  int FindView(int nPos, const std::string& sKind) const;
  // The view a description made (null when it made none) and its tab (-1).
  QWidget* GetView(int nDesc) const;
  int GetViewTab(int nDesc) const;
  // The view of the kind at or after a position, as the window's runs address it.
  QWidget* FindViewWidget(int nPos, const std::string& sKind) const;
  // Brings that view's tab forward, so output sent to a hidden tab is seen.
  void ShowViewTab(int nPos, const std::string& sKind);

  BillRecord m_recView;
  CJTabView* m_pTabView = nullptr;

 protected:
  int OnInitDialog() override;

 private:
  struct Made {
    QWidget* view = nullptr;
    int tab = -1;
  };
  void CreateViews();
  void DropViews();
  QWidget* AddTab(BillItem& d, QWidget* view);
  void SetDrawStyle(int key, BillItem& item, QWidget* view);
  void SetWordStyle(int key, BillItem& item, CViewWord* view);
  void SetTableStyle(int key, BillItem& item, CViewTable* view);
  void GetTableStyle(int key, BillItem& item, CViewTable* view);

  std::vector<Made> m_aMade;  // one per description, once the views exist
};
