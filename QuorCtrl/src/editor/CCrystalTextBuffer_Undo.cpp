// The undo history of the script text buffer: records grouped so that one Undo or
// Redo reverses or repeats one user operation, and the saved-state mark that decides
// the modified flag.
#include "QuorCtrl/editor/CCrystalTextBuffer.h"

#include <algorithm>
#include <iterator>

#include "QuorCtrl/editor/CCrystalTextView.h"

// Keeps a linear list of edit records and a position in it: records below m_nUndoPos can be
// undone, those from it on can be redone. Edits enter through AddUndoRecord, which cuts off the
// redo tail, drops the oldest group at the limit and appends. BeginUndoGroup and FlushUndoGroup
// bracket one user operation by deciding whether the next record carries UNDO_BEGINGROUP, and Undo
// and Redo replay records up to such a flag. After a replay the modified flag follows from
// comparing the position with m_nSavedUndoPos, where -1 means the saved text cannot be reached.
void CCrystalTextBuffer::AddUndoRecord(bool bInsert, const QPoint& ptStart, const QPoint& ptEnd,
                                       const char* pszText, int nAction) {
  // A new change discards what could have been redone.
  if (m_nUndoPos < static_cast<int>(m_aUndoRecords.size())) {
    m_aUndoRecords.erase(m_aUndoRecords.begin() + m_nUndoPos, m_aUndoRecords.end());
    // The saved text lay in the discarded tail: no undo or redo leads back to it.
    if (m_nSavedUndoPos > m_nUndoPos) m_nSavedUndoPos = -1;
  }
  if (static_cast<int>(m_aUndoRecords.size()) >= m_nUndoLimit && !m_aUndoRecords.empty()) {
    // A whole group goes at once, so that the list still begins at a group start: with groups at
    // 0, 3 and 5, drop ends at 3.
    std::size_t drop = 1;
    while (drop < m_aUndoRecords.size() && !(m_aUndoRecords[drop].dwFlags & UNDO_BEGINGROUP)) ++drop;
    m_aUndoRecords.erase(m_aUndoRecords.begin(), m_aUndoRecords.begin() + static_cast<std::ptrdiff_t>(drop));
    // The saved mark follows its records; once they are gone it cannot be reached.
    if (m_nSavedUndoPos >= 0) {
      m_nSavedUndoPos -= static_cast<int>(drop);
      if (m_nSavedUndoPos < 0) m_nSavedUndoPos = -1;
    }
  }
  SUndoRecord rec;
  rec.dwFlags = bInsert ? UNDO_INSERT : 0;
  if (m_bStartNewGroup || m_bAfterUndo) {
    rec.dwFlags |= UNDO_BEGINGROUP;
    m_bStartNewGroup = m_bAfterUndo = false;
  }
  rec.ptStart = ptStart;
  rec.ptEnd = ptEnd;
  rec.nAction = nAction;
  if (pszText) rec.text = pszText;
  m_aUndoRecords.push_back(std::move(rec));
  m_nUndoPos = static_cast<int>(m_aUndoRecords.size());
}

void CCrystalTextBuffer::BeginUndoGroup(bool bMergeWithPrevious) {
  m_bUndoGroupOpen = true;
  // With nothing to undo there is no group to join, so a new one starts even when merging is asked
  // for.
  m_bStartNewGroup = m_nUndoPos == 0 || !bMergeWithPrevious;
}

void CCrystalTextBuffer::FlushUndoGroup(CCrystalTextView* pSource) {
  if (pSource && m_nUndoPos > 0) {
    m_bStartNewGroup = true;
    const SUndoRecord& last = m_aUndoRecords[m_nUndoPos - 1];
    // Copied because a reference into the list would dangle if the call below led to a new record
    // being added.
    const std::string text = last.text;
    pSource->OnEditOperation(last.nAction, text.c_str());
  }
  m_bUndoGroupOpen = false;
}

bool CCrystalTextBuffer::CanUndo() const { return m_nUndoPos > 0; }

bool CCrystalTextBuffer::CanRedo() const { return m_nUndoPos < static_cast<int>(m_aUndoRecords.size()); }

bool CCrystalTextBuffer::Undo(QPoint& ptCursorPos) {
  if (!CanUndo() || m_bReadOnly) return false;
  while (m_nUndoPos > 0) {
    --m_nUndoPos;
    const SUndoRecord rec = m_aUndoRecords[m_nUndoPos];
    if (rec.dwFlags & UNDO_INSERT) {
      InternalDeleteText(nullptr, rec.ptStart.y(), rec.ptStart.x(), rec.ptEnd.y(), rec.ptEnd.x());
      ptCursorPos = rec.ptStart;
    } else {
      int endLine = 0, endChar = 0;
      InternalInsertText(nullptr, rec.ptStart.y(), rec.ptStart.x(), rec.text.c_str(), endLine, endChar);
      ptCursorPos = rec.ptEnd;
    }
    // With groups at 0, 3 and 5 and the position at 7, records 6 and 5 are reversed, newest first,
    // and the position stops at 5.
    if (rec.dwFlags & UNDO_BEGINGROUP) break;
  }
  // An edit made after an undo must not join the group that now lies before it.
  m_bAfterUndo = true;
  if (m_bModified && m_nSavedUndoPos == m_nUndoPos) SetModified(false);
  else if (!m_bModified && m_nSavedUndoPos != m_nUndoPos) SetModified(true);
  return true;
}

bool CCrystalTextBuffer::Redo(QPoint& ptCursorPos) {
  if (!CanRedo() || m_bReadOnly) return false;
  const int count = static_cast<int>(m_aUndoRecords.size());
  do {
    const SUndoRecord rec = m_aUndoRecords[m_nUndoPos];
    if (rec.dwFlags & UNDO_INSERT) {
      int endLine = 0, endChar = 0;
      InternalInsertText(nullptr, rec.ptStart.y(), rec.ptStart.x(), rec.text.c_str(), endLine, endChar);
      ptCursorPos = rec.ptEnd;
    } else {
      InternalDeleteText(nullptr, rec.ptStart.y(), rec.ptStart.x(), rec.ptEnd.y(), rec.ptEnd.x());
      ptCursorPos = rec.ptStart;
    }
    ++m_nUndoPos;
  } while (m_nUndoPos < count && !(m_aUndoRecords[m_nUndoPos].dwFlags & UNDO_BEGINGROUP));
  if (m_bModified && m_nSavedUndoPos == m_nUndoPos) SetModified(false);
  else if (!m_bModified && m_nSavedUndoPos != m_nUndoPos) SetModified(true);
  return true;
}

bool CCrystalTextBuffer::GetActionDescription(int nAction, std::string& sDesc) const {
  static const char* const kDescriptions[] = {
      "Unknown", "Paste", "Delete Selection", "Cut", "Typing", "Backspace",
      "Indent",  "Drag And Drop", "Replace", "Delete", "Auto Indent",
  };
  if (nAction < 0 || nAction >= static_cast<int>(std::size(kDescriptions))) {
    sDesc.clear();
    return false;
  }
  sDesc = kDescriptions[nAction];
  return true;
}

// Returns the index where the described group starts, which can be passed back as pos to step to
// the older one: groups at 0, 3 and 5 with the position at 7 give 5, 3, then 0. Zero ends the
// walk, because pos 0 means the current position.
int CCrystalTextBuffer::GetUndoDescription(std::string& sDesc, int pos) const {
  sDesc.clear();
  const int start = pos ? pos : m_nUndoPos;
  for (int i = std::min(start, static_cast<int>(m_aUndoRecords.size())) - 1; i >= 0; --i) {
    if (m_aUndoRecords[i].dwFlags & UNDO_BEGINGROUP) {
      GetActionDescription(m_aUndoRecords[i].nAction, sDesc);
      return i;
    }
  }
  return 0;
}

// Walks the other way: the result is the start of the next group to redo, or 0 when the described
// group is the last.
int CCrystalTextBuffer::GetRedoDescription(std::string& sDesc, int pos) const {
  sDesc.clear();
  const int count = static_cast<int>(m_aUndoRecords.size());
  const int start = pos ? pos : m_nUndoPos;
  if (start < 0 || start >= count) return 0;
  GetActionDescription(m_aUndoRecords[start].nAction, sDesc);
  for (int i = start + 1; i < count; ++i)
    if (m_aUndoRecords[i].dwFlags & UNDO_BEGINGROUP) return i;
  return 0;
}
