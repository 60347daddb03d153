#pragma once
// The external-reference dialog "参照管理": the references of the drawing shown in a 3-D
// view, edited as a copy in a grid, the selected one previewed in a 3-D control of its
// own; Apply and OK write the copy back into the view's drawing. It watches the view:
// once the view is gone it closes, so nothing ever reaches a view that no longer exists.
#include <QPointer>
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorStd/CWndRegistry.h"
#include "QuorView/JXRef.h"

class CGLView;
class CGridCtrl;
class CQuor3DCtrl;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class QUORFRAMEUI_EXPORT CDlgXRef : public CResizingDialog, public CGridOwner, public CRegWnd {
 public:
  // The CAD host's keep-focus query (WM_USER + 0x6D01): 1 keeps the focus here.
  int onAcadKeepFocus() const { return 1; }

  enum {
    IDD = 1203,
    IDC_PREVIEW_CTRL = 282,
    IDC_GRID = 51018,
    IDC_INFO = 2089,
    IDC_PREVIEW = 2087,
    IDC_CLEAR = 127,
    IDC_DELETE = 230,
    IDC_INSERT = 233,
    IDC_UP = 245,
    IDC_DOWN = 252,
    IDC_COUNT = 503,
    IDC_LOCATE = 234,
    IDC_APPLY = 202,
  };
  static constexpr const char* kRegKey = "CDlgXRef";
  static constexpr const char* kSection = "DlgXRef";
  static constexpr const char* kPreviewKey = "bPreview";

  explicit CDlgXRef(QWidget* parent = nullptr);
  ~CDlgXRef() override;

  // Targets the view (its drawing's references are copied into the working list); null
  // drops the target. A view no live 3-D control shows is refused (false) and the
  // target stays.
  bool SetView(CGLView* view);
  // The target while its control lives and still shows it, else null.
  CGLView* GetView() const;
  void ShowReferences(JXRefArray& list);
  void ReadReferences(JXRefArray& list);
  // Writes the working list into the target's drawing (nothing without a target).
  void ApplyReferences();

  // The commands.
  void OnClear();
  void OnDelete();
  void OnInsert();
  void OnMove(int step);
  void OnLocate();
  void OnOK();
  // The preview of a grid row (the grid's click, end of edit and selection change).
  void OnGridPreview(int row, int col);

  CGridCtrl* GetGrid() const { return m_grid; }
  CQuor3DCtrl* GetPreviewCtrl() const { return m_ctrlPreview; }
  QPushButton* Button(int id) const;

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  // CRegWnd
  bool HasWindow() const override { return !m_bDestroyed; }
  // Saves the switches and placement, leaves the registry and deletes itself later.
  void DestroyWindow() override;

  int m_bPreview = 1;
  int m_nCount = 1;
  JXRefArray m_arrXRef;
  int m_nLastRow = -1;
  std::string m_sInfo;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void DrawTitles();
  void OnViewGone();
  // The file list offered in the file column.
  std::vector<std::string> FileList() const;

  CGLView* m_pView = nullptr;
  QPointer<CQuor3DCtrl> m_pViewCtrl;
  QMetaObject::Connection m_viewWatch;
  CQuor3DCtrl* m_ctrlPreview = nullptr;
  CGridCtrl* m_grid = nullptr;
  QLabel* m_pInfo = nullptr;
  QCheckBox* m_pPreview = nullptr;
  QSpinBox* m_pCount = nullptr;
  bool m_bDestroyed = false;
};
