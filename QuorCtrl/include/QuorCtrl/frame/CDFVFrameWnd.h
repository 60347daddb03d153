#pragma once
// The frame of a document-frame-view control: a child window of a dialog holding one
// view, with File New and File Open going to its document's template.
#include <QMainWindow>
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CCreateContext.h"

class CDFVDocument;

class QUORCTRL_EXPORT CDFVFrameWnd : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int ID_FILE_NEW = 57600;
  static constexpr int ID_FILE_OPEN = 57601;

  explicit CDFVFrameWnd(QWidget* parent = nullptr);
  ~CDFVFrameWnd() override;

  // Makes the frame a child of the parent at the rectangle, titled by the first line of
  // the string resource nIDResource, with the context's view. False when there is no
  // parent or the view cannot be made.
  virtual bool DFVLoadFrame(unsigned nIDResource, uint32_t dwStyle, const QRect& rect,
                            QWidget* pParentWnd, uint32_t dwExStyle, CCreateContext* pContext);
  void OnFileNew();
  void OnFileOpen();
  CDFVDocument* GetActiveDocument() const;
  QWidget* GetActiveView() const { return m_pView; }
  unsigned GetHelpID() const { return m_nIDHelp; }

  // Texts of string resources by id; programs register theirs.
  static void SetStringResource(unsigned id, const std::string& text);
  static std::string LoadStringResource(unsigned id);

 protected:
  unsigned m_nIDHelp = 0;
  QWidget* m_pView = nullptr;
};
