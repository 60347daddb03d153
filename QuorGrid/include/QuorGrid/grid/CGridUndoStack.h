#pragma once
// The recorded steps of a grid: for each step a snapshot of the cells it changed and the
// line operation it was, the steps that can be redone, a bound on the memory the
// history holds, and whether recording is on, suspended or inside open scopes. The
// grid model owns one, takes the snapshots and applies what it hands back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/TablePartParamArray.h"
#include "QuorGrid/grid/CCellRange.h"

// A step that inserted or deleted a row or column is kept as that operation, not as a
// copy of the grid; a deletion keeps the line it removed (in the step's snapshot) and
// the merged blocks before it.
struct CGridLineOp {
  enum Kind { kCells, kInsertRow, kInsertCol, kDeleteRow, kDeleteCol, kSortRows };
  Kind kind = kCells;
  int index = -1;
  std::string heading;  // of an insertion
  uint32_t format = 0;  // of an inserted column
  int size = 0;         // height or width of the deleted line
  std::vector<CCellRange> blocks;
  std::vector<std::pair<CCellID, std::string>> formulas;  // texts a deletion or sort rewrote
  std::vector<int> order;  // of a sort: the row at index + i came from index + order[i]
};

class QUORGRID_EXPORT CGridUndoStack {
 public:
  // Records a step after the current one: what could be redone and the steps undone
  // before it go, the step becomes current, and the oldest steps go while the history
  // holds more than its bound (the newest step always stays).
  void Record(CTablePartParam snap, CGridLineOp op);
  bool CanUndo() const;
  bool CanRedo() const { return m_aRedo.GetSize() > 0; }
  // The current step, which an undo takes back, and its operation.
  CTablePartParam& Current() { return m_aUndo[m_nIndex]; }
  const CGridLineOp& CurrentOp() const { return m_aOps[static_cast<size_t>(m_nIndex)]; }
  // The operation of the step recorded last; null when there is none.
  CGridLineOp* NewestOp() { return m_aOps.empty() ? nullptr : &m_aOps.back(); }
  // An undo: the current step stays in the history for a later redo to pass over, what
  // redoes it goes onto the redo list, and the step before becomes current.
  void StepBack(CTablePartParam redo, CGridLineOp op);
  // A redo: the next step becomes current; what redoes it comes off the redo list.
  void StepForward(CTablePartParam& redo, CGridLineOp& op);
  void Clear();

  void SetMemoryLimit(size_t nBytes);
  size_t MemoryLimit() const { return m_nMemoryLimit; }
  size_t MemoryUsed() const { return m_nMemoryUsed; }
  const TablePartParamArray& History() const { return m_aUndo; }
  const TablePartParamArray& RedoList() const { return m_aRedo; }
  int Index() const { return m_nIndex; }

  static size_t EstimateBytes(const CTablePartParam& part);

  // ---- whether a change records ----
  void SetEnabled(bool bEnable) { m_bEnabled = bEnable; }
  bool IsEnabled() const { return m_bEnabled; }
  // Suspended while a step records, while an undo or redo restores, and by the grid's
  // scope objects: nothing records then.
  void SetSuspended(bool bSuspended) { m_bSuspended = bSuspended; }
  bool IsSuspended() const { return m_bSuspended; }
  bool IsRecording() const { return m_bEnabled && !m_bSuspended; }
  // Opens a step: recording is suspended until EndStep. False (nothing opened) when
  // nothing records.
  bool BeginStep();
  // Ends a step BeginStep opened (bStarted: what it answered).
  void EndStep(bool bStarted) {
    if (m_bEnabled && bStarted) m_bSuspended = false;
  }
  // Scopes nest; each keeps what its start answered. CloseScope gives the newest one's
  // and false when none is open.
  void OpenScope(int nStarted) { m_aScopes.push_back(nStarted); }
  bool CloseScope(int& nStarted);

  // Suspends recording for its lifetime when on.
  class Suspension {
   public:
    Suspension(CGridUndoStack& stack, bool bOn) : m_stack(stack), m_bOn(bOn) {
      if (m_bOn) m_stack.SetSuspended(true);
    }
    ~Suspension() {
      if (m_bOn) m_stack.SetSuspended(false);
    }
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

   private:
    CGridUndoStack& m_stack;
    bool m_bOn;
  };

 private:
  void DropStepsAfterCurrent();
  void Trim();

  TablePartParamArray m_aUndo;
  TablePartParamArray m_aRedo;
  std::vector<CGridLineOp> m_aOps;      // parallel to m_aUndo
  std::vector<CGridLineOp> m_aRedoOps;  // parallel to m_aRedo
  std::vector<size_t> m_aBytes;         // estimate per history entry
  int m_nIndex = -1;
  size_t m_nMemoryLimit = size_t(512) << 20;
  size_t m_nMemoryUsed = 0;
  bool m_bEnabled = false;
  bool m_bSuspended = false;
  std::vector<int> m_aScopes;  // start results of the open scopes
};
