/*
 * Owns the open drawings, keeps track of the current one and tells the registered reactors about
 * each change. New and opened drawings are built completely first and then go through Add, which
 * lists them, makes them current and announces them; closeDocument is the way back out.
 * setCurDocument keeps the current document and the host's working database in step and hands over
 * command text that waited for that drawing. Locks are a stack in each document, and AcAxDocLock
 * holds one for the length of a scope.
 */
#include "cadhost/AcApDocManager.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/HostDocumentViews.h"

namespace {

std::string BaseName(const std::string& p) {
  const std::size_t s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

// Ranks the modes so that the strongest of several locks can be picked. The three write modes are
// equal, and modes not listed rank with no lock at all.
int Strength(AcAp::DocLockMode m) {
  switch (m) {
    case AcAp::kXWrite:
      return 4;
    case AcAp::kWrite:
    case AcAp::kProtectedAutoWrite:
    case AcAp::kAutoWrite:
      return 3;
    case AcAp::kRead:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

AcApDocument::~AcApDocument() { cadhostForgetDocumentWindows(this); }

AcDbTransactionManager* AcApDocument::transactionManager() const { return db_ ? db_->transactionManager() : nullptr; }

// Reports the strongest lock held. Among equals the earliest wins: kAutoWrite followed by kWrite
// still reports kAutoWrite.
AcAp::DocLockMode AcApDocument::lockMode(bool) const {
  AcAp::DocLockMode best = AcAp::kNotLocked;
  for (AcAp::DocLockMode m : locks_)
    if (Strength(m) > Strength(best)) best = m;
  return best;
}

// Asks the host as a whole, so a command counts whichever document it works on.
bool AcApDocument::isQuiescent() const { return cadhost::Host::Current().ActiveCommands().empty(); }

void AcApDocument::cadhostSetFileName(const std::string& path) {
  file_ = path;
  // An empty path clears the file name but keeps the title, so the drawing still has something to
  // show.
  if (!path.empty()) title_ = BaseName(path);
  if (db_) db_->cadhostSetFilename(path);
}

AcApDocManager::AcApDocManager() = default;

AcApDocManager::~AcApDocManager() {
  while (!docs_.empty()) closeDocument(docs_.back().get());
}

// The iterator gets a snapshot, so drawings opened later do not appear in it. The caller owns the
// returned object.
AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const {
  std::vector<AcApDocument*> v;
  for (const auto& d : docs_) v.push_back(d.get());
  return new AcApDocumentIterator(std::move(v));
}

// Also serves the methods below as the test whether a document is still on the list.
AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
  if (!db) return nullptr;
  for (const auto& d : docs_)
    if (d->database() == db) return d.get();
  return nullptr;
}

// The document of that file: the same name, or another name of the same file (a link, a
// path through other folders). Names differing in case are different files here.
AcApDocument* AcApDocManager::documentOfFile(const std::string& path) const {
  // Names are compared first, without touching the disk, so an open drawing is found even if its
  // file has since been removed. Only then do device and inode numbers settle whether two names
  // mean one file.
  if (path.empty()) return nullptr;
  for (const auto& d : docs_)
    if (!d->file_.empty() && d->file_ == path) return d.get();
  struct stat want {};
  if (::stat(path.c_str(), &want) != 0) return nullptr;
  for (const auto& d : docs_) {
    struct stat st {};
    if (!d->file_.empty() && ::stat(d->file_.c_str(), &st) == 0 && st.st_dev == want.st_dev &&
        st.st_ino == want.st_ino)
      return d.get();
  }
  return nullptr;
}

AcApDocument* AcApDocManager::Add(std::unique_ptr<AcApDocument> doc) {
  AcApDocument* d = doc.get();
  for (auto* r : reactors_) r->documentCreateStarted(d);
  // The document must be listed before setCurDocument, which refuses documents it cannot find.
  docs_.push_back(std::move(doc));
  setCurDocument(d);
  // Walks a copy, as a reactor may add or remove reactors during the call, which would invalidate
  // an iterator into reactors_. The other notification loops copy for the same reason.
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentCreated(d);
  // Loaded modules hear of every drawing that opens, with it current.
  cadhost::Host::Current().Linker().broadcast(AcRx::kLoadDwgMsg);
  return d;
}

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const ACHAR* templateName) {
  std::unique_ptr<AcApDocument> doc(new AcApDocument);
  doc->db_ = std::make_unique<AcDbDatabase>(true, false);
  if (templateName && *templateName) {
    const Acad::ErrorStatus es = doc->db_->readDxfFile(templateName);
    if (es != Acad::eOk) return es;
    // Keeps the template's path from being taken for the new drawing's own file.
    doc->db_->cadhostSetFilename("");
  }
  char title[32];
  // The number is taken only once the template has loaded, so a failed attempt uses none up.
  std::snprintf(title, sizeof title, "Drawing%d.dxf", ++untitled_);
  doc->title_ = title;
  Add(std::move(doc));
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const ACHAR* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  // A missing .dwg opens as the .dxf beside it, under that name.
  const std::string file = cadhostDrawingFileToRead(name);
  const ACHAR* path = file.c_str();
  // A drawing already open is made current instead of being loaded a second time.
  if (AcApDocument* open = documentOfFile(path)) return setCurDocument(open);
  std::unique_ptr<AcApDocument> doc(new AcApDocument);
  doc->db_ = std::make_unique<AcDbDatabase>(false, false);
  const Acad::ErrorStatus es = doc->db_->readDxfFile(path);
  if (es != Acad::eOk) {
    cadhost::Host::Current().Message(std::string("Cannot open ") + path + ": " +
                                     (doc->db_->lastFileError().empty() ? "not a readable drawing"
                                                                        : doc->db_->lastFileError()));
    return es;
  }
  // Set before Add, so reactors already see the file name and title when they are told of the
  // document.
  doc->cadhostSetFileName(path);
  Add(std::move(doc));
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* doc) {
  auto it = std::find_if(docs_.begin(), docs_.end(), [&](const auto& d) { return d.get() == doc; });
  if (it == docs_.end()) return Acad::eInvalidInput;
  // Reactors hear of the closing while the document is still whole and listed.
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentToBeDestroyed(doc);
  AcApDocument* const before = cur_;
  // Modules get the unload message with the closing drawing current, matching the load message in
  // Add. That is why the previous one is remembered first.
  if (cur_ != doc) setCurDocument(doc);
  cadhost::Host::Current().Linker().broadcast(AcRx::kUnloadDwgMsg);
  // Copied because documentDestroyed is sent after the document has gone and can only pass its
  // name.
  const std::string name = doc->fileName();
  // Ownership moves out first, so erasing the entry does not yet destroy the document.
  std::unique_ptr<AcApDocument> owned = std::move(*it);
  docs_.erase(it);
  if (cur_ == doc) {
    cur_ = nullptr;
    // With A, B and C open and B current, closing A returns to B; closing B itself moves on to C,
    // the last one listed.
    if (before && before != doc)
      setCurDocument(before);  // closing another drawing leaves the current one current
    else if (!docs_.empty())
      setCurDocument(docs_.back().get());
    else
      acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }
  // The working database can be set apart from the current document, so it is checked separately;
  // it must not go on pointing at a closed drawing.
  if (acdbHostApplicationServices()->workingDatabase() == owned->database())
    acdbHostApplicationServices()->setWorkingDatabase(cur_ ? cur_->database() : nullptr);
  if (leaveToExit_ && owned->db_) {
    // Freeing a large drawing object by object is much of a run's end; the system takes
    // the memory back at once. Kept where the leak checkers see it still held.
    static auto* const left = new std::vector<std::unique_ptr<AcDbDatabase>>;
    left->push_back(std::move(owned->db_));
  }
  owned.reset();
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentDestroyed(name.c_str());
  return Acad::eOk;
}

// True inside executeInApplicationContext even while commands are running, and otherwise only when
// none is.
bool AcApDocManager::isApplicationContext() const {
  return appContext_ > 0 || cadhost::Host::Current().ActiveCommands().empty();
}

Acad::ErrorStatus AcApDocManager::appContextCloseDocument(AcApDocument* doc) {
  if (!isApplicationContext()) return Acad::eNotApplicable;
  return closeDocument(doc);
}

void AcApDocManager::executeInApplicationContext(void (*function)(void*), void* data) {
  if (!function) return;
  // A counter rather than a flag, so that the end of a nested call does not end the outer one's
  // context.
  ++appContext_;
  function(data);
  --appContext_;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode, bool activate) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  const bool changed = cur_ != doc;
  cur_ = doc;
  // Done even if the document was current already, since the working database may have been
  // changed separately. Reactors are told only of a real change, and after both are set.
  acdbHostApplicationServices()->setWorkingDatabase(doc->database());
  // Text that sendStringToExecute held back while another drawing was current.
  if (!doc->pending_.empty()) {
    cadhost::Host::Current().SendString(doc->pending_);
    doc->pending_.clear();
  }
  if (changed)
    for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentBecameCurrent(doc);
  if (mode != AcAp::kNone) {
    // A refused lock is reported, but the document stays current.
    const Acad::ErrorStatus es = lockDocument(doc, mode);
    if (es != Acad::eOk) return es;
  }
  if (activate) return activateDocument(doc);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentToBeActivated(doc);
  // setCurDocument can itself call this method; the test keeps the two from calling each other
  // endlessly.
  if (cur_ != doc) setCurDocument(doc);
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentActivated(doc);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const ACHAR* globalCmd,
                                               const ACHAR*, bool) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  if (mode == AcAp::kNone || mode == AcAp::kNotLocked) return Acad::eInvalidInput;
  const AcAp::DocLockMode before = doc->lockMode();
  // Everything runs on the command thread, so a lock only conflicts with an exclusive one.
  if (!doc->locks_.empty() && (mode == AcAp::kXWrite || before == AcAp::kXWrite)) return Acad::eLockViolation;
  doc->locks_.push_back(mode);
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_))
    r->documentLockModeChanged(doc, before, mode, doc->lockMode(), globalCmd ? globalCmd : "");
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  if (doc->locks_.empty()) return Acad::eNotApplicable;
  const AcAp::DocLockMode before = doc->lockMode();
  // Releases the latest lock, whoever took it, so locks have to be released in the reverse order
  // of taking.
  doc->locks_.pop_back();
  for (auto* r : std::vector<AcApDocManagerReactor*>(reactors_))
    r->documentLockModeChanged(doc, before, before, doc->lockMode(), "");
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* doc, const ACHAR* text, bool activate, bool,
                                                      bool) {
  if (!doc || !text || !document(doc->database())) return Acad::eInvalidInput;
  if (doc == cur_) {
    cadhost::Host::Current().SendString(text);
  } else {
    // Appended, so several strings sent before the switch run in the order they were sent.
    doc->pending_ += text;
    if (activate) activateDocument(doc);
  }
  return Acad::eOk;
}

void AcApDocManager::addReactor(AcApDocManagerReactor* r) {
  if (r && std::find(reactors_.begin(), reactors_.end(), r) == reactors_.end()) reactors_.push_back(r);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* r) { std::erase(reactors_, r); }

AcApDocManager* acDocManagerPtr() { return &cadhost::Host::Current().Documents(); }

AcApDocument* curDoc() { return acDocManager->curDocument(); }

AcAxDocLock::AcAxDocLock() {
  doc_ = acDocManager->curDocument();
  status_ = doc_ ? acDocManager->lockDocument(doc_, AcAp::kWrite) : Acad::eNoDocument;
  // From here on a non-null doc_ means that this object holds a lock; the destructor relies on it.
  if (status_ != Acad::eOk) doc_ = nullptr;
  db_ = doc_ ? doc_->database() : nullptr;
}

AcAxDocLock::AcAxDocLock(AcDbDatabase* db, DocLockType type) {
  doc_ = acDocManager->document(db);
  if (!doc_) {
    status_ = Acad::eNoDocument;
    return;
  }
  // This switch lasts beyond the lock: the destructor does not bring the previous document back.
  if (type == kCurDocSwitch) acDocManager->setCurDocument(doc_);
  status_ = acDocManager->lockDocument(doc_, AcAp::kWrite);
  if (status_ != Acad::eOk) doc_ = nullptr;
  db_ = doc_ ? doc_->database() : nullptr;
}

AcAxDocLock::~AcAxDocLock() {
  // The document may have been closed meanwhile: find it by its database again.
  if (doc_ && acDocManager->document(db_) == doc_) acDocManager->unlockDocument(doc_);
}
