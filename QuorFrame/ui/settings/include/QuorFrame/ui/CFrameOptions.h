#pragma once
// The options frame: a tree of option pages on the left, the selected page on the
// right and the binding bar along the bottom. There is at most one; the frame settings
// object keeps it in m_pFrameOptions. Pages are built by the registry functions named
// in the option binding's records and added with AddView.
#include <QFrame>
#include <QIcon>
#include <string>

#include "QuorCtrl/frame/CTabSDIFrameWnd.h"
#include "QuorFrame/COptionBinding.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CCmdTreeCtrl;
class CDlgOptionsOpr;
class CViewCmdTree;
class CViewOptions;
class QTreeWidgetItem;
class ST_SplitterWnd;

class QUORFRAMEUI_EXPORT CFrameOptions : public CTabSDIFrameWnd {
 public:
  static constexpr const char* kTitle = "初始设置[图层、字体、标注样式请使用院标]";
  static constexpr const char* kSelectFunction = "*QROptionsTreeSelectOk";
  static constexpr int kMinWidth = 600;

  explicit CFrameOptions(QWidget* parent = nullptr);
  ~CFrameOptions() override;

  // Creates the frame when pFrame is null, else shows the existing one restored.
  static void CreateFrame(CFrameOptions*& pFrame, QWidget* pParent);
  // Creates and initialises the frame window for pFrame (made here when null; a caller
  // with its own frame class puts its object there first). pFrame is null on failure.
  static void LoadInitFrame(CFrameOptions*& pFrame, QWidget* pParent);

  // A page below hParent (null: top level); null when the frame has no tree.
  QTreeWidgetItem* AddView(QTreeWidgetItem* hParent, const std::string& sText,
                           const std::string& sKey, int nImage, CViewOptions* pView);
  // The new image's index, -1 when refused or there is no tree.
  int AddImage(const QIcon& icon);
  // Selects and shows the page with that tree text (the first page for an empty
  // text). 1 when the text is empty or a page was selected.
  int TreeSelect(const std::string& sText);
  // Removes the page with that tree text below hParent. 1 when one was removed.
  int DeleteTreeByKey(const std::string& sText, QTreeWidgetItem* hParent);
  // The binding into the bar and the tree's check marks, and back.
  void UpdateViewFromData(COptionBinding& binding, int bTreeOnly);
  void UpdateDataFromView(COptionBinding& binding, int bTreeOnly);

  CCmdTreeCtrl* GetTree() const;
  // The page shown on the right.
  QWidget* GetCurPage() const;
  // The function run when the tree's selection changes: shows the selected page.
  static void OnTreeSelectOk();
  int onAcadKeepFocus() { return 1; }

  ST_SplitterWnd* m_pSplitter = nullptr;
  CViewCmdTree* m_pTreeView = nullptr;
  QFrame* m_pReBar = nullptr;
  CDlgOptionsOpr* m_pDlgOpr = nullptr;
  COptionBinding m_binding;

 protected:
  int OnCreate();
  int OnCreateClient();
  // Saves the binding, placement and selected page; destroys the pages.
  void OnDestroy();
  void closeEvent(QCloseEvent* e) override;

 private:
  bool m_bDestroyed = false;
};
