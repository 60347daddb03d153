// The drawings of the automation model: thin wrappers of the document manager's.
#include <algorithm>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"

namespace {

// The iterator belongs to the caller and is deleted here. The documents in the list are not owned.
std::vector<AcApDocument*> OpenDocuments() {
  std::vector<AcApDocument*> docs;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; !it->done(); it->step()) docs.push_back(it->document());
  delete it;
  return docs;
}

}  // namespace

// doc_ may point to a drawing that has since been closed, so its address is looked up among the
// open ones and never followed first. The other methods go through here and treat null as a closed
// drawing.
AcApDocument* IAcadDocument::Document() const {
  const std::vector<AcApDocument*> docs = OpenDocuments();
  return std::find(docs.begin(), docs.end(), doc_) != docs.end() ? doc_ : nullptr;
}

std::string IAcadDocument::Name() const {
  AcApDocument* d = Document();
  return d ? d->docTitle() : "";
}

std::string IAcadDocument::FullName() const {
  AcApDocument* d = Document();
  return d ? d->fileName() : "";
}

plat::HRESULT IAcadDocument::Activate() {
  AcApDocument* d = Document();
  if (!d) return kAcadCallFailed;
  return acDocManager->activateDocument(d) == Acad::eOk ? plat::S_OK : kAcadCallFailed;
}

// A drawing without a file name has nowhere to be saved to, so this fails and SaveAs is needed.
plat::HRESULT IAcadDocument::Save() {
  AcApDocument* d = Document();
  if (!d || !*d->fileName()) return kAcadCallFailed;
  return SaveAs(d->fileName());
}

plat::HRESULT IAcadDocument::SaveAs(const std::string& path) {
  AcApDocument* d = Document();
  if (!d || path.empty()) return kAcadCallFailed;
  if (d->database()->saveAs(path.c_str(), true) != Acad::eOk) return kAcadCallFailed;
  // The name changes only after the write has succeeded; a failed save leaves the drawing under
  // its old name.
  d->cadhostSetFileName(path);
  return plat::S_OK;
}

// Works only in the application context. With saveChanges set, a failed save returns before the
// close, so the drawing stays open with its changes.
plat::HRESULT IAcadDocument::Close(bool saveChanges, const std::string& fileName) {
  AcApDocument* d = Document();
  if (!d || !acDocManager->isApplicationContext()) return kAcadCallFailed;
  if (saveChanges) {
    const plat::HRESULT saved = fileName.empty() ? Save() : SaveAs(fileName);
    if (plat::FAILED(saved)) return saved;
  }
  return acDocManager->closeDocument(d) == Acad::eOk ? plat::S_OK : kAcadCallFailed;
}

int IAcadDocuments::Count() const { return acDocManager->documentCount(); }

// Gives the same wrapper each time for a drawing that stays open, so callers can compare pointers.
// The wrapper of a closed drawing reports null and cannot match here, as doc is not null.
IAcadDocument* IAcadDocuments::Wrap(AcApDocument* doc) {
  if (!doc) return nullptr;
  for (const auto& w : wrappers_)
    if (w->Document() == doc) return w.get();
  // Wrappers of closed drawings are kept: a caller may still hold one.
  wrappers_.push_back(std::make_unique<IAcadDocument>(doc));
  return wrappers_.back().get();
}

IAcadDocument* IAcadDocuments::Item(int index) {
  const std::vector<AcApDocument*> docs = OpenDocuments();
  if (index < 0 || index >= static_cast<int>(docs.size())) return nullptr;
  return Wrap(docs[index]);
}

plat::HRESULT IAcadDocuments::Open(const std::string& path, bool readOnly, const std::string& password,
                                   IAcadDocument** out) {
  if (out) *out = nullptr;
  // Read-only opening and passwords are refused outright, before the document manager is asked.
  if (path.empty() || readOnly || !password.empty()) return kAcadCallFailed;
  if (acDocManager->appContextOpenDocument(path.c_str()) != Acad::eOk) return kAcadCallFailed;
  if (out) *out = Wrap(acDocManager->documentOfFile(path));
  return plat::S_OK;
}

plat::HRESULT IAcadDocuments::Add(const std::string& templateName, IAcadDocument** out) {
  if (out) *out = nullptr;
  if (acDocManager->appContextNewDocument(templateName.empty() ? nullptr : templateName.c_str()) != Acad::eOk)
    return kAcadCallFailed;
  // The new drawing is fetched as the current document, so this must directly follow its creation.
  if (out) *out = Wrap(acDocManager->curDocument());
  return plat::S_OK;
}

IAcadDocument* IAcadApplication::ActiveDocument() { return docs_.Wrap(acDocManager->curDocument()); }

// Fails for every path; one that is not empty is also reported to the host as a refused load.
plat::HRESULT IAcadApplication::LoadDVB(const std::string& path) {
  if (!path.empty()) cadhost::Host::Current().RefuseLoad("VBA project", path);
  return kAcadCallFailed;
}

plat::HRESULT IAcadApplication::UnloadDVB(const std::string&) { return kAcadCallFailed; }
