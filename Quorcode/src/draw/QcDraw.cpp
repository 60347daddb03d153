#include "Quorcode/QcDraw.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDragOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/DrawingScriptRun.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CJSysVar.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JImageArray.h"
#include "Quorcode/CJigJScript3D.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/CQcWnd.h"
#include "Quorcode/QcInput.h"
#include "Quorcode/QcScriptFields.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/acedads.h"

namespace qc {

namespace {

AcDbDatabase* Working() { return acdbHostApplicationServices()->workingDatabase(); }

AcGePoint3d ToAcGe(const JPoint3d& p) { return AcGePoint3d(p.x, p.y, p.z); }
JPoint3d ToJ(const AcGePoint3d& p) {
  JPoint3d j;
  j.x = p.x;
  j.y = p.y;
  j.z = p.z;
  return j;
}

std::string PointText(const AcGePoint3d& p) { return ToJ(p).GetDataToString(","); }

void Move(AcArray<AcDbObjectId>& ids, const AcGeVector3d& by) {
  if (by.length() > 0) CAcEntOpr::Transform(ids, AcGeMatrix3d::translation(by));
}

// The placement as one step of the drawing's history and one transaction: committed,
// or taken back whole.
class Placement {
 public:
  Placement() : m_db(Working()) {
    if (m_db) {
      m_db->beginUndoGroup();
      m_tm = m_db->transactionManager();
      if (m_tm) m_tm->startTransaction();
    }
  }
  ~Placement() {
    if (!m_done) Abort();
  }
  void Commit() { End(true); }
  void Abort() { End(false); }

 private:
  void End(bool commit) {
    if (m_done) return;
    m_done = true;
    if (m_tm) commit ? m_tm->endTransaction() : m_tm->abortTransaction();
    if (m_db) m_db->endUndoGroup();
  }
  AcDbDatabase* m_db = nullptr;
  AcDbTransactionManager* m_tm = nullptr;
  bool m_done = false;
};

struct WrittenBack {
  AcDbDatabase* db = nullptr;
  std::vector<AcDbStub*> ids;
  int groups = -1;
};
WrittenBack& LastWriteBack() {
  static WrittenBack last;
  return last;
}
std::vector<AcDbStub*> StubsOf(const AcArray<AcDbObjectId>& ids) {
  std::vector<AcDbStub*> out;
  for (int i = 0; i < ids.length(); ++i) out.push_back(ids[i].stub());
  return out;
}

// The window's write of the script into these entities, when it is the drawing's last
// undo step, is taken back.
void TakeBackWriteBack(const AcArray<AcDbObjectId>& ids) {
  WrittenBack& last = LastWriteBack();
  AcDbDatabase* db = Working();
  const bool mine = db && last.db == db && last.groups == db->undoGroupCount() && last.ids == StubsOf(ids);
  last = WrittenBack();
  if (mine) db->undoGroup();
}

int DrawGroup() {
  int group = 1;
  int v = 0;
  if (CJSysVar::GetVar("SYS_QC_DRAW_GROUP", v)) group = v;
  return group;
}

// The ids of the list that are not among the fixed ones, in order.
AcArray<AcDbObjectId> Without(const AcArray<AcDbObjectId>& ids, const AcArray<AcDbObjectId>& fixed) {
  if (fixed.length() == 0) return ids;
  std::unordered_set<AcDbStub*> skip;
  for (int i = 0; i < fixed.length(); ++i) skip.insert(fixed[i].stub());
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i)
    if (!skip.count(ids[i].stub())) out.append(ids[i]);
  return out;
}

// The dragging of the drawn entities: once, or as copies in continuous mode (all then
// becomes the last set, as the copies replace each other). Entities the run took from
// the drawing (fixed) stay where they are. Returns 1 when the drawing is to be taken
// back.
int PlacementLoop(CRunJScriptOut& out, AcArray<AcDbObjectId>& all, const AcArray<AcDbObjectId>& fixed,
                  int group) {
  const JAction act = out.m_script.GetAction(-1);
  const AcGePoint3d ins = ToAcGe(InsertPoint(out.m_script));
  const std::string insText = PointText(ins);
  int abort = 1, continuous = 0;
  // The drawing's erased entities leave the list once, here; the loop leaves them out of
  // the sets it makes itself, and all stays as filtered when nothing else replaces it.
  AcDbObjectId headId = all.length() > 0 ? all[0] : AcDbObjectId::kNull;
  CAcEntOpr::RemoveErasedEntity(all);
  AcArray<AcDbObjectId> ids = Without(all, fixed);
  bool filtered = true;
  // A copy waiting at the reference is grouped and marked only once it is put down:
  // one left waiting at the end is erased and leaves nothing behind.
  bool marked = true;
  for (;;) {
    if (!filtered) CAcEntOpr::RemoveErasedEntity(ids);
    filtered = false;
    ads_name set = {0, 0};
    acedSSAdd(nullptr, nullptr, set);
    for (int i = 0; i < ids.length(); ++i) {
      ads_name e;
      if (!ids[i].isNull() && acdbGetAdsName(e, ids[i]) == Acad::eOk) acedSSAdd(e, set, set);
    }
    char prompt[512];
    if (continuous)
      snprintf(prompt, sizeof prompt, "\n指定绘制点或[%s(B)]<结束>:", insText.c_str());
    else
      snprintf(prompt, sizeof prompt, "\n指定绘制点或[连续绘制(C)]<%s>:", insText.c_str());
    acedInitGet(0, "B C");
    double offset[3] = {0, 0, 0}, picked[3] = {0, 0, 0};
    const int rc = CAcDragOpr::SSDraggen(set, prompt, offset, picked, 0);
    acedSSFree(set);
    bool useIns = false, havePoint = false;
    AcGePoint3d at;
    if (rc == RTKWORD) {
      char kw[133] = {0};
      acedGetInput(kw, sizeof kw);
      const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(kw[0])));
      if (k == 'C') {
        continuous = 1;
        continue;
      }
      if (k == 'B') useIns = true;
    } else if (rc == RTNONE && !continuous) {
      useIns = true;
    } else if (rc == RTNORM) {
      // The drag answers in the user coordinate system; the drawing is in world.
      at = UcsPointToWcs(AcGePoint3d(picked[0], picked[1], picked[2]));
      havePoint = true;
    }
    if (!useIns && !havePoint) {
      // Enter or a cancel in continuous mode keeps what was placed; the set waiting to
      // be placed was never put down by the user and goes.
      if (continuous) {
        if (!marked) CAcEntOpr::ClearEntity(ids);
        abort = 0;
      }
      break;
    }
    const AcGePoint3d lastPt = useIns ? ins : at;
    Move(ids, lastPt.asVector());
    if (!marked) {
      headId = SetXDataInfo(out.m_script, ids, group);
      marked = true;
    }
    if (act.m_bGrips == 0 && !headId.isNull())
      CAcOpr::SetXdata(headId, "QuorcodeXData", PointText(lastPt));
    abort = 0;
    if (!continuous) break;
    // The next copy waits at the reference, as the first drawing did.
    ids = CAcEntOpr::CopyEntity(ids, lastPt, AcGePoint3d::kOrigin);
    marked = false;
  }
  if (continuous) {
    all = ids;
    CAcEntOpr::RemoveErasedEntity(all);
  }
  return abort;
}

// Entities a run brought in from the drawing (selected, or made from selected ones)
// carry the drawing entity's handle: they are where they are in the world, while the
// run's own entities are drawn about the insertion point.
bool InWorld(const JImage* e) {
  return e && !e->m_bErase && e->IsA() == "IMAGE" && e->m_sPlatform == "AcDb" &&
         !e->m_sPlatformHandle.empty();
}

}  // namespace

void NoteScriptWrittenBack(const AcArray<AcDbObjectId>& ids) {
  AcDbDatabase* db = Working();
  WrittenBack& last = LastWriteBack();
  last.db = db;
  last.ids = StubsOf(ids);
  last.groups = db ? db->undoGroupCount() : -1;
}

std::string StripTmpSuffix(const std::string& path) {
  static const std::string kTmp = ".~~tmp";
  if (path.size() >= kTmp.size() && path.compare(path.size() - kTmp.size(), kTmp.size(), kTmp) == 0)
    return path.substr(0, path.size() - kTmp.size());
  return path;
}

void AddOnlyACADScript(std::vector<std::string>& lines) {
  // The drawing's own scales, decimals and line width, as every script run in the host gets.
  AcJScript::AddOnlyACADScript(lines);
}

// The marks are the CAD library's, so every drawer of scripts writes the same entries.
AcDbObjectId SetXDataInfo(const JScript& script, AcArray<AcDbObjectId>& ids, int group) {
  return AcJScript::SetXDataInfo(script, ids, group);
}

int SetXData(const AcArray<AcDbObjectId>& ids, const JScript& script) {
  return AcJScript::SetXData(ids, script, ToAcGe(InsertPoint(script)));
}

AcArray<AcDbObjectId> DrawScriptImage(CRunJScriptOut& out, const AcArray<AcDbObjectId>& oldIds,
                                      int inPlace, const AcGePoint3d& base, int group,
                                      AcArray<AcDbObjectId>* fixed, bool release) {
  AcArray<AcDbObjectId> ids;
  if (fixed) fixed->setLogicalLength(0);
  AcGePoint3d at = base;
  if (inPlace) {
    at = ToAcGe(InsertPoint(out.m_script));
    CAcEntOpr::ClearEntity(oldIds);
  }
  const JAction act = out.m_script.GetAction(-1);
  if (act.m_bGrips != 0) {
    auto* e = new AcDbJScript3D;
    JScript kept = out.m_script;
    InsertPoint(kept) = ToJ(at);
    e->SetScript(kept);
    e->SetCenter(at);
    const AcDbObjectId id = CAcEntAdd::AddEntity(e, Working(), 1);
    if (!id.isNull()) ids.append(id);
    return ids;
  }
  AcArray<AcDbObjectId> inWorld;
  if (CAcJImage::DrawScriptTables(out.m_db, Working())) {
    JImageArray& all = out.m_db.m_ImageArray;
    // Entities placed in the world are drawn after the run's own ones, apart; each
    // entity is readied for the drawing on the way.
    JImageArray taken;
    if (release) {
      // One walk: each of the run's own entities is readied and drawn, and goes.
      CAcJImage::DrawReleasingImageArray(ids, all, Working(), [&](JImage* e) {
        out.m_db.JImageForDatabase(e, 1);
        if (!InWorld(e)) return true;
        taken.Add(e);
        return false;
      });
      all.Reset();
      CAcJImage::DrawReleasingImageArray(inWorld, taken, Working());
    } else {
      // Views of the run's entities; the run keeps them.
      JImageArray own;
      for (int i = 0; i < all.GetSize(); ++i) {
        JImage* e = all.GetAt(i);
        out.m_db.JImageForDatabase(e, 1);
        (InWorld(e) ? taken : own).Add(e);
      }
      CAcJImage::DrawImageByImageArray(ids, own, out.m_db.m_DimScaleArray, Working(), 0);
      CAcJImage::DrawImageByImageArray(inWorld, taken, out.m_db.m_DimScaleArray, Working(), 0);
      for (JImageArray* view : {&own, &taken})
        for (int i = 0; i < view->GetSize(); ++i) view->SetAt(i, nullptr);
    }
  }
  Move(ids, at.asVector());
  ids.append(inWorld);
  if (fixed) *fixed = inWorld;
  if (ids.length() == 0) return ids;
  const AcDbObjectId head = SetXDataInfo(out.m_script, ids, group);
  CAcOpr::SetXdata(head, "QuorcodeXData", PointText(at));
  return ids;
}

AcArray<AcDbObjectId> DrawScriptOutput(CRunJScriptOut& out, const AcArray<AcDbObjectId>& oldIds,
                                       int inPlace, CQcWnd* wnd, bool release) {
  CAcOpr::EnableCAD();
  AcArray<AcDbObjectId> none;
  JAction act = out.m_script.GetAction(-1);
  if (act.m_nKind != 0) return none;
  if (inPlace) TakeBackWriteBack(oldIds);
  Placement placement;
  int dragDraw = act.m_bDragDraw;
  if (inPlace || out.m_script.m_variables.FindPointVar(0, 0) == -1) dragDraw = 0;
  int dragLast = act.m_bDragLast;
  AcGePoint3d basePt = AcGePoint3d::kOrigin;
  if (dragDraw && out.m_db.m_ImageArray.GetSize() > 0) {
    if (wnd) wnd->ShowScript(out.m_script);
    if (dragLast) {
      char prompt[256];
      snprintf(prompt, sizeof prompt,
               "\n指定绘制点<%s>:", PointText(ToAcGe(InsertPoint(out.m_script))).c_str());
      acedInitGet(0, nullptr);
      ads_point p;
      if (acedGetPoint(nullptr, prompt, p) != RTNORM) return none;
      basePt = UcsPointToWcs(AcGePoint3d(p[0], p[1], p[2]));
      dragLast = 0;
    }
    // A window re-editing a drawn entity runs the drawing's code: restricted.
    std::optional<CLuaRestricted::Scope> restricted;
    if (wnd && wnd->m_bEditFlag) restricted.emplace();
    CJigJScript3D jig;
    jig.m_pWnd = wnd;
    jig.m_ptBase = basePt;
    if (jig.doIt(out.m_script) != AcEdJig::kNormal) return none;
    CRunJScriptOut fresh(out.m_script);
    fresh.m_sText = out.m_sText;
    PointStep(fresh.m_script) = jig.m_nPointNo + 1;
    RerunFlag(fresh.m_script) = 0;
    {
      const cadstdcustom::DrawingScriptRun responsive;
      CLuaScript::ExecuteScript(fresh.m_script, fresh);
    }
    out = fresh;
  }
  // Redrawn in place, the drawing stays where it was: there is nothing to place.
  if (inPlace) dragLast = 0;
  const int group = DrawGroup();
  AcArray<AcDbObjectId> fixed;
  AcArray<AcDbObjectId> ids = DrawScriptImage(out, oldIds, inPlace, basePt, group, &fixed, release);
  // The placement leaves the ids without erased entities; a drawing not placed is
  // filtered here.
  const bool placing = dragLast && ids.length() > 0;
  const int abort = placing ? PlacementLoop(out, ids, fixed, group) : 0;
  if (abort) return none;
  if (!placing) CAcEntOpr::RemoveErasedEntity(ids);
  placement.Commit();
  return ids;
}

int DrawWindowResult(CQcWnd& wnd, int closeAfterEdit) {
  CRunJScriptOut& out = wnd.m_EditOut;
  const int inPlace = wnd.m_bEditFlag && wnd.m_nEditAction == out.m_script.m_nCurAction;
  if (inPlace) InsertPoint(out.m_script) = wnd.m_ptEdit;
  AcArray<AcDbObjectId> newIds = DrawScriptOutput(out, wnd.m_aEditIds, inPlace, &wnd);
  if (newIds.length() == 0) return 2;
  if (!inPlace) {
    CAcEntOpr::ClearEntity(wnd.m_aEditIds);
    if (wnd.m_bEditFlag) wnd.m_aEditIds = newIds;
  } else {
    wnd.m_aEditIds = newIds;
    if (closeAfterEdit) {
      if (wnd.HasWindow()) wnd.DestroyWindow();
      return 0;
    }
  }
  const JAction act = out.m_script.GetAction(wnd.m_nEditAction);
  if (act.m_bGrips == 0 && wnd.m_aEditIds.length() > 0) SetXData(wnd.m_aEditIds, out.m_script);
  return 1;
}

}  // namespace qc
