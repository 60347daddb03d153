// The window documents, views and frames of the open drawings.
#include "cadhost/HostDocumentViews.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "../host/HostWindowImpl.h"

struct ViewPosition {};

namespace {

struct Registry {
  // Declared first so that it outlives the documents, whose destructors leave it.
  std::set<const plat::HostWindow*> live;
  std::map<const AcApDocument*, std::unique_ptr<CDocument>> windows;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

std::map<const AcApDocument*, std::unique_ptr<CDocument>>& Windows() { return Reg().windows; }

// Handles of frames and views whose document still exists; a handle kept past its
// drawing's close points at freed memory and must not be followed.
bool IsLive(plat::HWND window) { return Reg().live.count(window) != 0; }

// Drawings whose frame was asked to close while a command ran.
std::vector<AcApDocument*>& Deferred() {
  static std::vector<AcApDocument*> deferred;
  return deferred;
}

bool IsOpen(const AcApDocument* doc) {
  return doc && acDocManager->document(doc->database()) == doc;
}

// The one view of a document sits at this position.
ViewPosition gFirstView;

}  // namespace

struct CDocument::Windows {
  CWnd frame;
  CView view;
  plat::HostWindow frameWindow, viewWindow;
};

CDocument::CDocument(AcApDocument* doc) : w_(new Windows) {
  w_->frame.doc_ = w_->view.doc_ = doc;
  w_->frameWindow.wnd = &w_->frame;
  w_->viewWindow.wnd = &w_->view;
  w_->frame.hwnd_ = &w_->frameWindow;
  w_->view.hwnd_ = &w_->viewWindow;
  w_->view.parent_ = &w_->frame;
  Reg().live.insert(&w_->frameWindow);
  Reg().live.insert(&w_->viewWindow);
}

CDocument::~CDocument() {
  Reg().live.erase(&w_->frameWindow);
  Reg().live.erase(&w_->viewWindow);
  delete w_;
}

AcApDocument* CDocument::Document() const { return IsOpen(w_->view.doc_) ? w_->view.doc_ : nullptr; }

POSITION CDocument::GetFirstViewPosition() const { return Document() ? &gFirstView : nullptr; }

CView* CDocument::GetNextView(POSITION& pos) const {
  if (pos != &gFirstView || !Document()) {
    pos = nullptr;
    return nullptr;
  }
  pos = nullptr;
  return &w_->view;
}

AcApDocument* CWnd::Document() const { return IsOpen(doc_) ? doc_ : nullptr; }

plat::HWND CWnd::GetSafeHwnd() const { return Document() ? hwnd_ : nullptr; }

CDocument* AcApDocument::cDoc() const {
  if (!IsOpen(this)) return nullptr;
  std::unique_ptr<CDocument>& slot = Windows()[this];
  if (!slot) slot = std::make_unique<CDocument>(const_cast<AcApDocument*>(this));
  return slot.get();
}

void cadhostForgetDocumentWindows(const AcApDocument* doc) {
  Windows().erase(doc);
  std::erase(Deferred(), doc);
}

bool cadhostCloseFrame(plat::HWND frame) {
  if (!frame || !IsLive(frame) || !frame->wnd || frame->wnd->GetParent()) return false;  // not a frame
  AcApDocument* doc = frame->wnd->Document();
  if (!doc) return false;
  if (!acDocManager->isApplicationContext()) {
    if (std::find(Deferred().begin(), Deferred().end(), doc) == Deferred().end()) Deferred().push_back(doc);
    return true;
  }
  return acDocManager->closeDocument(doc) == Acad::eOk;
}

void cadhostCloseDeferredFrames() {
  std::vector<AcApDocument*> docs;
  docs.swap(Deferred());
  for (AcApDocument* doc : docs)
    if (IsOpen(doc)) acDocManager->closeDocument(doc);
}
