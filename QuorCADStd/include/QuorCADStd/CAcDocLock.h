#pragma once
// Write lock of the current document for the guard's lifetime; does nothing when there
// is no current document or the lock is refused.
#include "QuorCADStd/QuorCADStdExport.h"

class AcApDocument;

class QUORCADSTD_EXPORT CAcDocLock {
 public:
  CAcDocLock();
  ~CAcDocLock();
  CAcDocLock(const CAcDocLock&) = delete;
  CAcDocLock& operator=(const CAcDocLock&) = delete;
  // The locked document, null when nothing is locked.
  AcApDocument* Document() const { return m_pDoc; }

 private:
  AcApDocument* m_pDoc = nullptr;
};
