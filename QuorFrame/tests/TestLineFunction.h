#pragma once
// The frame function the window tests' drawing actions call to draw something.

#include <cstdlib>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JLine.h"

namespace frametest {

// Draws one line at survey coordinates whose length is parameter 0.
inline void TestLine() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  const double x = std::atof(STDGlobeInfo()->GetParameter(0).c_str());
  if (out)
    out->m_db.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + x, 4e6 + x / 2, 0), "0"));
}

}  // namespace frametest
