#pragma once
// Open drawings and which one is current. Each document owns its database; the working
// database follows the current document. Documents are locked for the time code changes
// them; locks are re-entrant (every lock needs its unlock), and a lock taken for
// exclusive write refuses any other at the same time.
#include <memory>
#include <string>
#include <vector>

#include "cadhost/AcadErrorStatus.h"
#include "cadhost/adsdef.h"

class AcDbDatabase;
class AcDbTransactionManager;
class CDocument;

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x14,
  kRead = 0x20,
  kXWrite = 0x40,
};
}  // namespace AcAp

class CADHOST_EXPORT AcApDocument {
 public:
  ~AcApDocument();
  AcApDocument(const AcApDocument&) = delete;
  AcApDocument& operator=(const AcApDocument&) = delete;

  // The drawing's full path ("" for a drawing never saved).
  const ACHAR* fileName() const { return file_.c_str(); }
  // The file name without folder, or "DrawingN.dxf" for a new drawing.
  const ACHAR* docTitle() const { return title_.c_str(); }
  AcDbDatabase* database() const { return db_.get(); }
  // The window document with the drawing's view (cadhost/HostDocumentViews.h).
  CDocument* cDoc() const;
  AcDbTransactionManager* transactionManager() const;
  // The strongest lock mode held now (kNotLocked when none).
  AcAp::DocLockMode lockMode(bool bIncludeMyLocks = true) const;
  AcAp::DocLockMode myLockMode() const { return lockMode(); }
  bool isQuiescent() const;
  bool isReadOnly() const { return false; }
  // Answers typed for this document that wait until it is current.
  const std::string& pendingInput() const { return pending_; }

  // ---- host internals ----
  void cadhostSetFileName(const std::string& path);
  // The views before the last zooms (world centre and height shown), newest last.
  struct CadhostView {
    double x = 0, y = 0, height = 0;
  };
  std::vector<CadhostView>& cadhostPreviousViews() { return views_; }

 private:
  friend class AcApDocManager;
  AcApDocument() = default;
  std::unique_ptr<AcDbDatabase> db_;
  std::string file_, title_;
  std::vector<AcAp::DocLockMode> locks_;
  std::string pending_;
  std::vector<CadhostView> views_;
};

class CADHOST_EXPORT AcApDocManagerReactor {
 public:
  virtual ~AcApDocManagerReactor() = default;
  virtual void documentCreateStarted(AcApDocument*) {}
  virtual void documentCreated(AcApDocument*) {}
  virtual void documentToBeDestroyed(AcApDocument*) {}
  virtual void documentDestroyed(const ACHAR* fileName) { (void)fileName; }
  virtual void documentBecameCurrent(AcApDocument*) {}
  virtual void documentToBeActivated(AcApDocument*) {}
  virtual void documentActivated(AcApDocument*) {}
  virtual void documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode, AcAp::DocLockMode,
                                       const ACHAR*) {}
};

class CADHOST_EXPORT AcApDocumentIterator {
 public:
  explicit AcApDocumentIterator(std::vector<AcApDocument*> docs) : docs_(std::move(docs)) {}
  bool done() const { return i_ >= docs_.size(); }
  void step() { ++i_; }
  AcApDocument* document() const { return done() ? nullptr : docs_[i_]; }

 private:
  std::vector<AcApDocument*> docs_;
  std::size_t i_ = 0;
};

class CADHOST_EXPORT AcApDocManager {
 public:
  AcApDocManager();
  ~AcApDocManager();  // closes every document
  AcApDocManager(const AcApDocManager&) = delete;
  AcApDocManager& operator=(const AcApDocManager&) = delete;

  AcApDocument* curDocument() const { return cur_; }
  AcApDocument* mdiActiveDocument() const { return cur_; }
  int documentCount() const { return static_cast<int>(docs_.size()); }
  AcApDocumentIterator* newAcApDocumentIterator() const;  // the caller deletes it
  // The document whose database that is; null for a side database.
  AcApDocument* document(const AcDbDatabase* db) const;
  // The open document of that file (paths compared without case); null when none.
  AcApDocument* documentOfFile(const std::string& path) const;

  // A new drawing (made current). eOk or the reason it could not be made.
  Acad::ErrorStatus appContextNewDocument(const ACHAR* templateName = nullptr);
  // Opens a drawing file as a new document (made current); an open file is made current
  // instead of being opened twice. A damaged file gives eDxfReadAborted and no document.
  Acad::ErrorStatus appContextOpenDocument(const ACHAR* path);
  Acad::ErrorStatus closeDocument(AcApDocument* doc);
  // The application context: no document is running a command (or a callback handed
  // to it is running).
  bool isApplicationContext() const;
  // Closes the document; eNotApplicable outside the application context.
  Acad::ErrorStatus appContextCloseDocument(AcApDocument* doc);
  // Runs the callback in the application context and returns once it has run.
  void executeInApplicationContext(void (*function)(void*), void* data);
  Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kNone, bool activate = false);
  Acad::ErrorStatus activateDocument(AcApDocument* doc, bool bPassScript = false);

  // eLockViolation when an exclusive write lock is held and another is asked, or an
  // exclusive one is asked while any is held.
  Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const ACHAR* globalCmdName = nullptr, const ACHAR* localCmdName = nullptr,
                                 bool prompt = true);
  Acad::ErrorStatus unlockDocument(AcApDocument* doc);

  // Text typed into the document's command line: it runs when the host next reads
  // input with that document current.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const ACHAR* text, bool activate = true,
                                        bool bWrapUpInactiveDoc = false, bool bEchoString = true);

  void addReactor(AcApDocManagerReactor* r);
  void removeReactor(AcApDocManagerReactor* r);
  const std::vector<AcApDocManagerReactor*>& cadhostReactors() const { return reactors_; }

  // The process ends after the documents close: a closed document's drawing is then left
  // to the system rather than freed object by object (everything else about closing,
  // the reactors and the modules' messages, stays the same).
  void cadhostLeaveDrawingsToExit() { leaveToExit_ = true; }

 private:
  AcApDocument* Add(std::unique_ptr<AcApDocument> doc);
  std::vector<std::unique_ptr<AcApDocument>> docs_;
  AcApDocument* cur_ = nullptr;
  std::vector<AcApDocManagerReactor*> reactors_;
  int untitled_ = 0;
  int appContext_ = 0;  // callbacks of executeInApplicationContext running
  bool leaveToExit_ = false;
};

CADHOST_EXPORT AcApDocManager* acDocManagerPtr();
#define acDocManager (acDocManagerPtr())
// The document of the working database's drawing, or null.
CADHOST_EXPORT AcApDocument* curDoc();

// Locks the current document (or the document of a database object) while it lives.
class CADHOST_EXPORT AcAxDocLock {
 public:
  enum DocLockType { kNormal = 0, kCurDocSwitch = 1 };
  AcAxDocLock();
  explicit AcAxDocLock(AcDbDatabase* db, DocLockType type = kNormal);
  ~AcAxDocLock();
  AcAxDocLock(const AcAxDocLock&) = delete;
  AcAxDocLock& operator=(const AcAxDocLock&) = delete;
  Acad::ErrorStatus lockStatus() const { return status_; }

 private:
  AcApDocument* doc_ = nullptr;
  AcDbDatabase* db_ = nullptr;
  Acad::ErrorStatus status_ = Acad::eNotApplicable;
};
