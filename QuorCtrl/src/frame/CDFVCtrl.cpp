// The document-frame-view control: template, frame and document hosted by a dialog.
#include "QuorCtrl/frame/CDFVCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "QuorCtrl/frame/CDFVDocument.h"
#include "QuorCtrl/frame/CDFVFrameWnd.h"
#include "QuorCtrl/frame/CStringResource.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

// Shows the wait cursor for the lifetime of the object, so early returns restore it too. Override
// cursors form a stack, hence one restore for each set. Without an application object there is no
// cursor to change.
struct WaitCursor {
  WaitCursor() {
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
};

}  // namespace

// --- document ---

CDFVDocument::CDFVDocument(QObject* parent) : CQRDocument(parent) {}
CDFVDocument::~CDFVDocument() = default;

// Creates or empties the file and writes no content; the result tells whether it could be opened.
bool CDFVDocument::OnSaveDocument(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out);
}

// Checks that the file can be opened and reads nothing from it.
bool CDFVDocument::OnOpenDocument(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

// Cuts the title at the first character unsuitable for a file name and adds the template's
// extension: "Report #2" with ".txt" becomes "Report.txt".
std::string CDFVDocument::ProposedName() const {
  std::string name = m_strTitle;
  const auto cut = name.find_first_of(" #%;/\\");
  if (cut != std::string::npos) name.resize(cut);
  if (m_pDocTemplate && !m_pDocTemplate->m_strFilterExt.empty()) name += m_pDocTemplate->m_strFilterExt;
  return name;
}

// An empty path asks the user for a name, starting from the current path or, with replace set,
// from a proposed one. With replace false the document keeps its own path name after saving.
bool CDFVDocument::DoSave(const std::string& path, bool replace) {
  std::string name = path.empty() ? m_strPathName : path;
  if (name.empty() && replace) name = ProposedName();
  if (path.empty()) {
    if (!m_pDocTemplate) return false;
    const std::string title = CDFVFrameWnd::LoadStringResource(replace ? 0xF001 : 0xF004);
    if (!m_pDocTemplate->DoPromptFileName(name, title, 0x804, false)) return false;
  }
  if (name.empty()) return false;

  // Written beside the target and renamed over it on success only: a failed save
  // leaves an existing file as it was.
  WaitCursor wait;
  // The saved file keeps the permissions the old one had (new ones: as the umask says).
  std::string temp;
  const int fd = plat::OpenTempBeside(name, temp);
  if (fd < 0) return false;
  // OnSaveDocument opens the file by its name, so the descriptor is not needed; what counts is
  // that the file now exists.
  close(fd);
  if (!OnSaveDocument(temp) || std::rename(temp.c_str(), name.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  if (replace) SetPathName(name);
  SetModifiedFlag(false);
  return true;
}

// True means the caller may go on and discard the content: nothing was modified, the user answered
// No, or the save succeeded. Cancel and a failed save both give false, so unsaved work is kept.
bool CDFVDocument::SaveModified() {
  if (!IsModified()) return true;
  const std::string shown = m_strPathName.empty() ? m_strTitle : m_strPathName;
  const int answer = plat::Ui().Question("Save changes to " + shown + "?", m_strTitle,
                                         plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
  if (answer == plat::IDCANCEL) return false;
  if (answer == plat::IDNO) return true;
  return DoSave(m_strPathName, true);
}

// --- frame ---

CDFVFrameWnd::CDFVFrameWnd(QWidget* parent) : QMainWindow(parent) {}
CDFVFrameWnd::~CDFVFrameWnd() = default;

void CDFVFrameWnd::SetStringResource(unsigned id, const std::string& text) {
  CStringResource::Set(id, text);
}

std::string CDFVFrameWnd::LoadStringResource(unsigned id) { return CStringResource::Load(id); }

bool CDFVFrameWnd::DFVLoadFrame(unsigned nIDResource, uint32_t /*dwStyle*/, const QRect& rect,
                                QWidget* pParentWnd, uint32_t /*dwExStyle*/,
                                CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  if (!pParentWnd) return false;
  const std::string text = LoadStringResource(nIDResource);
  // The title is the resource text up to the first line break: "Editor\nText" gives "Editor".
  // Without a break, find returns npos and substr takes the whole text.
  setWindowTitle(QString::fromStdString(text.substr(0, text.find('\n'))));
  // A QMainWindow is a top-level window by default; Qt::Widget embeds it in the parent as an
  // ordinary child.
  setParent(pParentWnd, Qt::Widget);
  setGeometry(rect);
  if (pContext && pContext->m_pNewViewClass) {
    QWidget* view = pContext->m_pNewViewClass(this);
    if (!view) return false;
    setCentralWidget(view);
    m_pView = view;
    // Attaching the view links it to the document, which GetActiveDocument later looks up through
    // m_pView.
    if (pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(view);
  }
  return true;
}

CDFVDocument* CDFVFrameWnd::GetActiveDocument() const {
  return qobject_cast<CDFVDocument*>(CQRDocument::DocumentOf(m_pView));
}

void CDFVFrameWnd::OnFileNew() {
  CDFVDocument* doc = GetActiveDocument();
  if (!doc || !doc->m_pDocTemplate) return;
  // An empty path stands for a new document. The template reuses its current document and offers
  // to save changes first.
  doc->m_pDocTemplate->OpenDocumentFile(std::string(), true);
}

void CDFVFrameWnd::OnFileOpen() {
  CDFVDocument* doc = GetActiveDocument();
  if (!doc || !doc->m_pDocTemplate) return;
  std::string name;
  if (!doc->m_pDocTemplate->DoPromptFileName(name, LoadStringResource(0xF000), 0x1004, true)) return;
  doc->m_pDocTemplate->OpenDocumentFile(name, true);
}

// --- template ---

CDFVDocTemplate::CDFVDocTemplate(unsigned nIDResource, CDFVDocFactory docClass,
                                 CDFVFrameFactory frameClass, CViewFactory viewClass)
    : m_nIDResource(nIDResource),
      m_docClass(std::move(docClass)),
      m_frameClass(std::move(frameClass)),
      m_viewClass(std::move(viewClass)) {}

CDFVDocTemplate::~CDFVDocTemplate() {
  // The frame is a window of the dialog and goes with it; the document is ours.
  delete m_pDocument;
}

// Has the frame built with its view and attached to pDoc. m_pFrame is set only after loading
// succeeded, so a failure leaves it as it was.
CDFVFrameWnd* CDFVDocTemplate::CreateNewFrame(CDFVDocument* pDoc, CDFVFrameWnd* /*pOther*/) {
  if (!m_frameClass) return nullptr;
  CDFVFrameWnd* frame = m_frameClass();
  if (!frame) return nullptr;
  CCreateContext ctx;
  ctx.m_pNewViewClass = m_viewClass;
  ctx.m_pCurrentDoc = pDoc;
  ctx.m_pNewDocTemplate = this;
  if (!frame->DFVLoadFrame(m_nIDResource, m_dwFrameStyle, m_rcFrame, m_pParent, m_dwFrameExStyle,
                           &ctx)) {
    plat::Ui().MessageBox(kCannotCreateFrame, "", plat::MB_OK);
    delete frame;
    return nullptr;
  }
  m_pFrame = frame;
  frame->show();
  if (QWidget* v = frame->GetActiveView()) CQRDocument::SendInitialUpdate(v);
  return frame;
}

// Keeps one document and one frame and loads new content into them, creating them on the first
// call. Returns null if the user cancels at the save question or if a step fails.
CDFVDocument* CDFVDocTemplate::OpenDocumentFile(const std::string& path, bool bMakeVisible) {
  CDFVDocument* doc = m_pDocument;
  bool created = false;
  if (doc) {
    if (!doc->SaveModified()) return nullptr;
  } else {
    doc = m_docClass ? m_docClass() : nullptr;
    if (!doc) {
      plat::Ui().MessageBox(kFailedToCreateDoc, "", plat::MB_OK | plat::MB_ICONERROR);
      return nullptr;
    }
    doc->m_pDocTemplate = this;
    created = true;
  }
  bool frameCreated = false;
  if (!m_pFrame) {
    if (!CreateNewFrame(doc, nullptr)) {
      plat::Ui().MessageBox(kFailedToCreateDoc, "", plat::MB_OK | plat::MB_ICONERROR);
      // Deletes only a document made in this call; an existing one still belongs to the template.
      if (created) delete doc;
      return nullptr;
    }
    frameCreated = true;
  }
  m_pDocument = doc;
  if (path.empty()) {
    doc->SetTitle("Untitled");
    if (!doc->OnNewDocument()) {
      // A frame made in this call is removed again, but the document stays in m_pDocument and the
      // next call reuses it.
      if (frameCreated) {
        delete m_pFrame;
        m_pFrame = nullptr;
      }
      return nullptr;
    }
  } else {
    WaitCursor wait;
    // The flag is cleared so that after a failed load it shows whether the loader touched the
    // content. Still clear means the old content is intact, and its former flag is put back. Set
    // means it may be half replaced, so the document starts again as an empty "Untitled".
    const bool wasModified = doc->IsModified();
    doc->SetModifiedFlag(false);
    if (!doc->OnOpenDocument(path)) {
      if (frameCreated) {
        delete m_pFrame;
        m_pFrame = nullptr;
      } else if (!doc->IsModified()) {
        doc->SetModifiedFlag(wasModified);
      } else {
        doc->SetTitle("Untitled");
        doc->OnNewDocument();
      }
      return nullptr;
    }
    doc->SetPathName(path);
    doc->SetTitle(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
  }
  if (m_pFrame) {
    if (bMakeVisible) m_pFrame->show();
    // For a new frame this is the second initial update: the one in CreateNewFrame came before the
    // content was loaded.
    if (QWidget* v = m_pFrame->GetActiveView()) CQRDocument::SendInitialUpdate(v);
  }
  return doc;
}

// fileName is both the suggestion and the result, and stays unchanged when the dialog is
// cancelled. Name "Scripts" with extension ".txt" gives the filter "Scripts|*.txt|All Files
// (*.*)|*.*||" and the default extension "txt".
bool CDFVDocTemplate::DoPromptFileName(std::string& fileName, const std::string& title,
                                       uint32_t /*flags*/, bool bOpenFileDialog) {
  plat::FileDialogRequest req;
  req.open = bOpenFileDialog;
  req.title = title;
  req.initialPath = fileName;
  std::string filter;
  if (!m_strFilterName.empty() && !m_strFilterExt.empty()) {
    filter = m_strFilterName + "|*" + m_strFilterExt + "|";
    req.defaultExt = m_strFilterExt.substr(m_strFilterExt[0] == '.' ? 1 : 0);
  }
  filter += "All Files (*.*)|*.*||";
  req.filter = filter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return false;
  fileName = chosen.front();
  return true;
}

// --- control ---

CDFVCtrl::CDFVCtrl() = default;
CDFVCtrl::~CDFVCtrl() { delete m_pTemplate; }

// Builds the template and opens an empty document in a frame laid over the placeholder. Returns 1
// only if the placeholder was found and both document and frame exist; without a placeholder the
// frame gets an empty rectangle and the result is 0.
int CDFVCtrl::Create(QWidget* pParent, int nPlaceholderID, unsigned nIDResource,
                     CDFVDocFactory docClass, CDFVFrameFactory frameClass, CViewFactory viewClass,
                     uint32_t dwStyle, uint32_t dwExStyle) {
  m_pParent = pParent;
  QWidget* placeholder = nullptr;
  if (pParent)
    for (QWidget* w : pParent->findChildren<QWidget*>())
      if (CResizingDialog::GetDlgCtrlID(w) == nPlaceholderID) placeholder = w;
  delete m_pTemplate;
  m_pTemplate = new CDFVDocTemplate(nIDResource, std::move(docClass), std::move(frameClass),
                                    std::move(viewClass));
  m_pTemplate->m_pParent = pParent;
  // The search also covers nested children, so the position is mapped to pParent, whose direct
  // child the frame becomes.
  m_pTemplate->m_rcFrame =
      placeholder ? QRect(placeholder->mapTo(pParent, QPoint(0, 0)), placeholder->size()) : QRect();
  m_pTemplate->m_dwFrameStyle = dwStyle;
  m_pTemplate->m_dwFrameExStyle = dwExStyle;
  // The frame takes the placeholder's place.
  if (placeholder) placeholder->hide();
  CDFVDocument* doc = m_pTemplate->OpenDocumentFile(std::string(), true);
  return (placeholder && doc && m_pTemplate->m_pFrame) ? 1 : 0;
}
