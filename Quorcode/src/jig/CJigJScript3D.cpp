/*
 * Lets the user place a script's point variables by dragging, with the script rerun as the cursor
 * moves so that its drawing follows. doIt walks the point variables and calls drag for each; the
 * drag loop calls sampler for the cursor, update to write the offset into the current variable,
 * and subWorldDraw to paint. update calls Create, which runs the script and replaces the preview
 * entities. All edits go into the script copy held by m_pEnt, and Finish decides whether the
 * caller gets that copy back.
 */
#include "Quorcode/CJigJScript3D.h"

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/DrawingScriptRun.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "Quorcode/CQcWnd.h"
#include "Quorcode/QcInput.h"
#include "Quorcode/QcScriptFields.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGeTol.h"
#include "cadhost/AcGiWorldDraw.h"

namespace {

bool IsSingle(const JVariable& v) { return v.m_nType == 1 && v.m_nStat == 1; }
bool IsList(const JVariable& v) { return v.m_nType == 2 && v.m_nStat == 3; }

// Reached only for a variable that IsList accepted, so the array pointer is used without a test.
CTableParam& ListTable(JVariable& v) { return v.GetVarArrayPtr()->m_sets; }

int RowCount(CTableParam& t) {
  t.ReviseItemRC();
  return t.m_nRow;
}

// Keeps rows 0 .. keep-1.
void TrimRows(CTableParam& t, int keep) {
  // Deletes from the last row down, so the rows still to be deleted keep their numbers. With 5
  // rows and keep 2, rows 4, 3 and 2 go.
  for (int r = RowCount(t) - 1; r >= keep && r >= 0; --r) t.DelRow(r);
}

}  // namespace

CJigJScript3DEnt::~CJigJScript3DEnt() { CAcEntOpr::DeleteEntity(m_aEnts); }

// The returned array holds the same pointers as m_aEnts, which still owns them: the next
// successful run or the destructor deletes the entities.
AcArray<void*> CJigJScript3DEnt::Create() {
  AcArray<void*> copy;
  try {
    CRunJScriptOut out(m_script);
    out.m_sText = m_script.m_sFilePath;
    qc::RerunFlag(m_script) = 2;
    ++m_nRuns;
    bool ran = false;
    {
      // The inner block ends this object's life as soon as the script has run, before anything is
      // drawn from its output.
      const cadstdcustom::DrawingScriptRun responsive;
      ran = CLuaScript::ExecuteScript(m_script, out);
    }
    // A run that reports failure returns an empty list, while m_aEnts still shows the preview of
    // the last good run.
    if (!ran) return copy;
    AcArray<void*> made;
    CAcJImage::DrawScriptOut(made, out.m_db, nullptr);
    // Offsets are measured from the base point, so what the script draws around its own origin has
    // to be moved there.
    CAcEntOpr::Transform(made, AcGeMatrix3d::translation(m_ptBase.asVector()));
    // The old preview goes only once the new one is complete, so an exception thrown while drawing
    // leaves a usable preview behind.
    CAcEntOpr::DeleteEntity(m_aEnts);
    m_aEnts = made;
    copy = m_aEnts;
  } catch (...) {
    // A failing script keeps the previous preview; the drag goes on.
  }
  return copy;
}

bool CJigJScript3DEnt::subWorldDraw(AcGiWorldDraw* wd) {
  if (wd->regenAbort()) return true;
  if (m_aEnts.length() == 0) return false;
  for (int i = 0; i < m_aEnts.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(m_aEnts[i]);
    if (!e) continue;
    AcGiSubEntityTraits& t = wd->subEntityTraits();
    // The entities are drawn on behalf of the jig entity, so each one's own layer, color and
    // linetype scale must be set before its worldDraw.
    t.setLayer(e->layerId());
    if (!e->linetypeId().isNull()) {
      t.setLineType(e->linetypeId());
      t.setLineWeight(e->lineWeight());
    }
    t.setLineTypeScale(e->linetypeScale());
    t.setColor(static_cast<uint16_t>(e->colorIndex()));
    e->worldDraw(wd);
  }
  return true;
}

CJigJScript3D::~CJigJScript3D() { delete m_pEnt; }

// Deletes the working entity, so the references doIt holds into its script are dead afterwards;
// doIt returns right after each call.
void CJigJScript3D::Finish(JScript& script, bool copy) {
  if (copy && m_pEnt) script = m_pEnt->m_script;
  delete m_pEnt;
  m_pEnt = nullptr;
}

AcEdJig::DragStatus CJigJScript3D::doIt(JScript& script) {
  delete m_pEnt;
  m_pEnt = new CJigJScript3DEnt;
  m_pEnt->m_script = script;
  m_pEnt->m_ptBase = m_ptBase;
  // Each placement starts without a remembered sample, so its first sample previews.
  m_bHaveLast = false;
  JScript& s = m_pEnt->m_script;
  m_nVarIndex = s.m_variables.FindPointVar(0, 0);
  // Skips point variables until the requested starting one, or until none is left. A start of 3
  // moves on twice, from the first to the third.
  for (int n = qc::StartPoint(s); n > 1 && m_nVarIndex != -1; --n)
    m_nVarIndex = s.m_variables.FindPointVar(0, m_nVarIndex + 1);
  // Steps are counted from the first variable dragged, not from the first in the script.
  m_nPointNo = 1;
  DragStatus result = kCancel;
  while (m_nVarIndex != -1) {
    JVariable& var = s.m_variables[m_nVarIndex];
    const bool single = IsSingle(var), list = IsList(var);
    if (!single && !list) break;
    setDispPrompt(single ? kSinglePrompt : kListPrompt);
    qc::RunFlag(s) = 0;
    qc::PointStep(s) = m_nPointNo;
    m_nDragCount = 0;
    const int next = s.m_variables.FindPointVar(0, m_nVarIndex + 1);
    if (list) {
      for (;;) {
        const DragStatus st = drag();
        if (st == kNormal) {
          // The click fixes the previewed row; raising the count makes the next sample preview
          // into the row below it.
          ++m_nDragCount;
          continue;
        }
        if (st == kNull || st == kKW2) {
          // The row the cursor last previewed was no pick: the list holds only the picks.
          TrimRows(ListTable(s.m_variables[m_nVarIndex]), m_nDragCount);
          break;
        }
        Finish(script, true);
        // The keyword X ends the whole placement. It is reported as kCancel from a list but as
        // kNormal from a single point, and in both cases the caller receives the script as edited
        // so far.
        return st == kKW1 ? kCancel : st;
      }
    } else {
      const DragStatus st = drag();
      if (st == kKW1) {
        Finish(script, true);
        return kNormal;
      }
      if (st != kNormal) {
        Finish(script, true);
        return st;
      }
    }
    result = kNormal;
    if (next == -1) {
      Finish(script, true);
      return kNormal;
    }
    m_nVarIndex = next;
    ++m_nPointNo;
  }
  // Reached when no point variable was found or one is neither single nor list; the caller's
  // script stays untouched.
  Finish(script, false);
  return result;
}

AcEdJig::DragStatus CJigJScript3D::sampler() {
  setSpecialCursorType(kCrosshair);
  setUserInputControls(0xE3);
  setKeywordList("X Z");
  DragStatus st = acquirePoint(m_ptCur);
  if (st == kNormal) {
    // A cursor that has not moved beyond the tolerance reports no change, which spares a full
    // rerun of the script.
    if (m_bHaveLast && m_ptCur.isEqualTo(m_ptLast, AcGeContext::gTol)) return kNoChange;
    m_ptLast = m_ptCur;
    m_bHaveLast = true;
  }
  return st;
}

bool CJigJScript3D::update() {
  if (!m_pEnt) return true;
  JScript& s = m_pEnt->m_script;
  if (m_pWnd) {
    JScript typed = m_pWnd->GetScript();
    // Values typed in the window are taken over first, so the cursor value written below wins for
    // the variable being dragged.
    s.m_variables.CopyVisible(typed.m_variables);
  }
  if (m_nVarIndex >= 0 && m_nVarIndex < s.m_variables.GetSize()) {
    JVariable& var = s.m_variables[m_nVarIndex];
    // The variable stores an offset, not a position: base (100,0,0) and cursor (130,20,0) give
    // (30,20,0) before projection.
    const AcGeVector3d d0 = m_ptCur - m_ptBase;
    JPoint3d d(d0.x, d0.y, d0.z);
    // The projection the grips use too: a point variable keeps it in its unit text.
    d = JVariable::MovePtByProject(var.m_sUnit, d);
    const std::string text = CAcGeo3D::SetAcGeVector3D(AcGeVector3d(d.x, d.y, d.z));
    if (IsSingle(var)) {
      // Later single points get the same value, so points not yet placed preview at the cursor.
      // Each is overwritten when its own turn comes.
      for (int i = m_nVarIndex; i < s.m_variables.GetSize(); ++i)
        if (IsSingle(s.m_variables[i])) s.m_variables[i].SetValue(text);
    } else if (IsList(var)) {
      CTableParam& t = ListTable(var);
      // Row m_nDragCount is the preview row below the fixed picks. Trimming after the insert
      // removes what lies beyond it, so repeated samples do not pile up rows: with two picks, rows
      // 0 to 2 remain.
      t.InsertItem(m_nDragCount, 0, sCellText());
      t.GetItemPtr(m_nDragCount, 0)->m_sText = text;
      TrimRows(t, m_nDragCount + 1);
    }
  }
  m_pEnt->Create();
  if (m_pWnd) m_pWnd->ShowScript(s);
  return true;
}
