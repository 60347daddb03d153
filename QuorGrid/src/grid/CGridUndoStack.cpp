/*
 * Keeps undo steps with their line operations and estimated sizes in three parallel arrays, which
 * must change together. m_nIndex names the step to undo next, or -1 for none. Undone steps stay in
 * the undo arrays while their redo data goes onto a separate stack; recording a new step discards
 * both.
 */
#include "QuorGrid/grid/CGridUndoStack.h"

void CGridUndoStack::Record(CTablePartParam snap, CGridLineOp op) {
  // Must run before the push, so the new step directly follows the current one. With three steps
  // and one undone, the third is dropped and the new one takes its place at index 2.
  DropStepsAfterCurrent();
  size_t bytes = EstimateBytes(snap);
  if (op.kind != CGridLineOp::kCells)
    bytes += op.blocks.size() * sizeof(CCellRange) + op.heading.capacity() + op.order.size() * sizeof(int);
  m_aUndo.Vector().push_back(std::move(snap));
  m_aOps.push_back(std::move(op));
  m_aBytes.push_back(bytes);
  m_nMemoryUsed += bytes;
  m_nIndex = m_aUndo.GetSize() - 1;
  Trim();
}

bool CGridUndoStack::CanUndo() const {
  return m_nIndex >= 0 && m_aUndo.GetSize() > 0 && m_nIndex < m_aUndo.GetSize();
}

// The caller checks CanUndo first, as the index is lowered unconditionally.
void CGridUndoStack::StepBack(CTablePartParam redo, CGridLineOp op) {
  m_aRedo.Vector().push_back(std::move(redo));
  m_aRedoOps.push_back(std::move(op));
  --m_nIndex;
}

// Needs a preceding StepBack whose redo data is still there: back() on an empty stack is
// undefined.
void CGridUndoStack::StepForward(CTablePartParam& redo, CGridLineOp& op) {
  ++m_nIndex;
  redo = std::move(m_aRedo.Vector().back());
  m_aRedo.Vector().pop_back();
  op = std::move(m_aRedoOps.back());
  m_aRedoOps.pop_back();
}

void CGridUndoStack::Clear() {
  m_nIndex = -1;
  m_aUndo.RemoveAll();
  m_aRedo.RemoveAll();
  m_aOps.clear();
  m_aRedoOps.clear();
  m_aBytes.clear();
  m_nMemoryUsed = 0;
}

void CGridUndoStack::SetMemoryLimit(size_t nBytes) {
  m_nMemoryLimit = nBytes;
  Trim();
}

void CGridUndoStack::DropStepsAfterCurrent() {
  m_aRedo.RemoveAll();
  m_aRedoOps.clear();
  const int keep = m_nIndex + 1;
  while (m_aUndo.GetSize() > keep) {
    m_nMemoryUsed -= m_aBytes.back();
    m_aBytes.pop_back();
    m_aUndo.RemoveAt(m_aUndo.GetSize() - 1);
    m_aOps.pop_back();
  }
}

// Counts string capacity rather than length, since that is what the heap holds. The result is an
// estimate.
size_t CGridUndoStack::EstimateBytes(const CTablePartParam& part) {
  size_t bytes = sizeof(CTablePartParam);
  for (const RowCell& row : part) {
    bytes += sizeof(RowCell);
    for (const sCellText& cell : row) {
      bytes += sizeof(sCellText) + cell.m_sText.capacity() + cell.m_Param.m_sFormula.capacity();
      for (const std::string& o : cell.m_aOption) bytes += sizeof(std::string) + o.capacity();
    }
  }
  bytes += static_cast<size_t>(part.m_aHorUnion.GetSize() + part.m_aVerUnion.GetSize()) * sizeof(sUnion);
  return bytes;
}

void CGridUndoStack::Trim() {
  // Oldest steps go first; the step just recorded always stays, so the latest change
  // can be undone however large it is.
  while (m_nMemoryUsed > m_nMemoryLimit && m_aUndo.GetSize() > 1 && m_nIndex > 0) {
    m_nMemoryUsed -= m_aBytes.front();
    m_aBytes.erase(m_aBytes.begin());
    m_aUndo.RemoveAt(0);
    m_aOps.erase(m_aOps.begin());
    // Removing the front shifts all steps down by one, so the index follows to keep naming the
    // same step.
    --m_nIndex;
  }
}

bool CGridUndoStack::BeginStep() {
  if (!IsRecording()) return false;
  m_bSuspended = true;
  return true;
}

// Scopes close in reverse order of opening. With none open, nStarted stays unchanged.
bool CGridUndoStack::CloseScope(int& nStarted) {
  if (m_aScopes.empty()) return false;
  nStarted = m_aScopes.back();
  m_aScopes.pop_back();
  return true;
}
