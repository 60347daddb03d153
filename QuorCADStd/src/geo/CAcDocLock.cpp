/*
 * Holds a write lock on the current document for the object's lifetime; the destructor unlocks
 * only a document whose lock was granted.
 */
#include "QuorCADStd/CAcDocLock.h"

#include "cadhost/AcApDocManager.h"

CAcDocLock::CAcDocLock() {
  AcApDocManager* manager = acDocManager;
  if (!manager || !manager->curDocument()) return;
  AcApDocument* doc = manager->curDocument();
  if (manager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, false) == Acad::eOk) m_pDoc = doc;
}

CAcDocLock::~CAcDocLock() {
  AcApDocManager* manager = acDocManager;
  if (m_pDoc && manager) manager->unlockDocument(m_pDoc);
}
