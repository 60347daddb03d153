#include "QuorFrame/CRunJImage.h"

#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "output/EntityCommands.h"
#include "qcfunc/QcFuncUtil.h"

int CRunJImage::OutPutToImage(JDatabase& db, const std::string& sText) {
  return quorframe::EntityCommandToImage(db, sText);
}

std::string CRunJImage::OutPutFromImage(const std::string& sText, JDatabase& db) {
  return quorframe::EntityCommandFromImage(sText, db);
}

void CRunJImage::Cancel() {
  const std::string p0 = STDGlobeInfo()->GetParameter(0);
  RunningScript()->m_bCancelled = qcfunc::ReadInt(p0) != 0 ? 1 : 0;
  STDGlobeInfo()->SetResult("1");
}
