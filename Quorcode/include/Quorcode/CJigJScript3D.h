#pragma once
// The placement jig: the user gives the script's point variables by pointing; for each
// sample the script runs again and its output follows the cursor as a transient entity.
#include "QuorFrame/JScript.h"
#include "Quorcode/QuorcodeExport.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcEdJig.h"

class CQcWnd;

class QUORCODE_EXPORT CJigJScript3DEnt : public AcDbEntity {
 public:
  CJigJScript3DEnt() = default;
  ~CJigJScript3DEnt() override;
  // Runs the script and rebuilds the preview; a copy of the new list (empty when the
  // run failed, and the previous preview stays).
  AcArray<void*> Create();
  bool subWorldDraw(AcGiWorldDraw* draw) override;

  JScript m_script;
  AcGePoint3d m_ptBase;
  AcArray<void*> m_aEnts;
  int m_nRuns = 0;
};

class QUORCODE_EXPORT CJigJScript3D : public AcEdJig {
 public:
  static constexpr const char* kSinglePrompt = "\n请点放置点 <退出(X)>";
  static constexpr const char* kListPrompt = "\n请点放置点[确定(Z)/退出(X)] <确定(Z)>";

  CJigJScript3D() = default;
  ~CJigJScript3D() override;
  DragStatus doIt(JScript& script);
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override { return m_pEnt; }

  AcGePoint3d m_ptCur;
  AcGePoint3d m_ptBase;
  CJigJScript3DEnt* m_pEnt = nullptr;
  CQcWnd* m_pWnd = nullptr;
  int m_nPointNo = 0;
  int m_nVarIndex = -1;
  int m_nDragCount = 0;
  // The sample accepted last in this jig run.
  AcGePoint3d m_ptLast;
  bool m_bHaveLast = false;

 private:
  void Finish(JScript& script, bool copy);
};
