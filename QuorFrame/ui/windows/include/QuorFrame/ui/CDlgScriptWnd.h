#pragma once
// The base of every pane of a run-time script window, and of the window itself: a
// borderless child dialog with style items set and read by key, an option text and a
// variable text that each kind interprets, the transfers between the script's
// variables and the pane's controls, pane events bound to script handlers, the
// window's run keys wherever the focus is, and background pictures.
#include <QImage>
#include <QSize>
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CIntArray.h"

class QKeyEvent;
class QPainter;
class QShowEvent;
class CDlgScriptWindow;
class JImageArray;

class QUORFRAMEUI_EXPORT CDlgScriptWnd : public CResizingDialog {
 public:
  // Templates of the pane kinds (their sizes come from TemplateSize).
  enum : unsigned {
    kTemplateWindow = 1207,
    kTemplatePane = 1208,
    kTemplateSave = 1209,
    kTemplateButton = 1211,
    kTemplateTab = 1212,
    kTemplateTable = 1214,
  };

  // A pane of the window `pParent` (null: no owning window) on template 1208.
  explicit CDlgScriptWnd(QWidget* pParent = nullptr);
  // A dialog on its own template (the window): a larger minimum layout size.
  CDlgScriptWnd(unsigned nIDTemplate, QWidget* pParent);
  ~CDlgScriptWnd() override;

  // ---- the pane interface ----
  virtual unsigned GetIDD();
  // Style items: name = pane id, value = key, information = setting.
  virtual void SetStyle(BillItem& item);
  virtual void GetStyle(BillItem& item);
  virtual int UpdateViewFromData();
  virtual int UpdateDataFromView();
  // Rebuild the pane from m_sOption / m_sVariable.
  virtual void SetOption();
  virtual void SetVariable();
  virtual void SetPosition(const std::string& sRect);

  // Key handling of the window's run keys; true when the key was taken. The input pane
  // takes Esc and Enter itself and hands the rest here.
  virtual bool PreTranslateMessage(QKeyEvent* pMsg);
  // While a key is looked at: the control it was sent to, else null.
  static QWidget* KeyTarget();
  // Enter or Esc sent to an open in-place cell editor, which ends or cancels its edit.
  static bool IsCellEditorKey(QKeyEvent* pMsg);

  // ---- events ----
  void SetWndMsgMap(const std::string& sEvent, const std::string& sFunction);
  std::string GetWndMsgMap(const std::string& sEvent) const;
  int OnRunScript(const std::string& sEvent);
  int HasRunScript(const std::string& sEvent);

  // ---- what a script names ----
  // A variable's picture, else an image file relative to the running script; a null
  // image when nothing loads.
  QImage LoadImageFile(const std::string& sName);
  // A variable's data file, else a path relative to the running script (in place);
  // 1 when the text named a variable.
  int LoadVariFile(std::string& sName);
  // Display copies of entities of the current run's output drawing, ids joined by ":".
  void LoadImageArray(const std::string& sIds, JImageArray& list);
  // Paints the background pictures of style "BG" into dc (the owning window's painter
  // when there is one). 1 when every picture was drawn.
  int DrawWnd(QPainter& dc);

  // Makes the pane a child of pParent from its template and runs its initialisation
  // once. The window itself is made top-level with pParent as owner (IsChild 0).
  int Create(unsigned nIDTemplate, QWidget* pParent, int bChild = 1);
  int IsCreated() const { return m_bCreated; }
  // Pixel size of a template of the pane kinds (dialog units through the font).
  QSize TemplateSize(unsigned nIDTemplate) const;

  // ---- fields, in the declared order ----
  CDlgScriptWindow* m_pScriptWindow = nullptr;
  std::string m_sOption;
  std::string m_sVariable;
  CIntArray m_aPosition;
  int m_nParentId = 0;
  int m_nWndId = -1;
  BillRecord m_billStyle;

 protected:
  int OnInitDialog() override;
  void showEvent(QShowEvent* e) override;

  int m_bCreated = 0;
};
