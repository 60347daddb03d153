#pragma once
// A single-document template whose frame is a child window of a dialog at a given
// rectangle, and which is never registered with the application.
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CCreateContext.h"

class CDFVDocument;
class CDFVFrameWnd;
class QWidget;

using CDFVDocFactory = std::function<CDFVDocument*()>;
using CDFVFrameFactory = std::function<CDFVFrameWnd*()>;

class QUORCTRL_EXPORT CDFVDocTemplate {
 public:
  static constexpr const char* kFailedToCreateDoc = "Failed to create empty document.";
  static constexpr const char* kCannotCreateFrame = "cannot load create the frame";

  CDFVDocTemplate(unsigned nIDResource, CDFVDocFactory docClass, CDFVFrameFactory frameClass,
                  CViewFactory viewClass);
  virtual ~CDFVDocTemplate();

  virtual CDFVFrameWnd* CreateNewFrame(CDFVDocument* pDoc, CDFVFrameWnd* pOther);
  // Opens a new document (empty path) or the file; null on failure.
  virtual CDFVDocument* OpenDocumentFile(const std::string& path, bool bMakeVisible = true);
  // Asks for a file name (save or open dialog). True when the person confirmed.
  virtual bool DoPromptFileName(std::string& fileName, const std::string& title, uint32_t flags,
                                bool bOpenFileDialog);
  CDFVDocument* GetDocument() const { return m_pDocument; }

  QWidget* m_pParent = nullptr;
  QRect m_rcFrame;
  uint32_t m_dwFrameStyle = 0;
  uint32_t m_dwFrameExStyle = 0;
  CDFVFrameWnd* m_pFrame = nullptr;
  // The template's file type: a filter name and an extension with its dot (".prj").
  std::string m_strFilterName;
  std::string m_strFilterExt;

 protected:
  unsigned m_nIDResource;
  CDFVDocFactory m_docClass;
  CDFVFrameFactory m_frameClass;
  CViewFactory m_viewClass;
  CDFVDocument* m_pDocument = nullptr;
};
