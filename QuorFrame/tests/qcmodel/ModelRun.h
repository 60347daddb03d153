#pragma once
// Runs small scripts that call the model functions and keeps the run's collector.
#include <gtest/gtest.h>

#include "QuorScriptRun.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"

namespace qcmodeltest {

// "QC_TestLine": a line from parameter 0 to parameter 1 in the run's output; its id.
inline void AddLine() {
  JDatabase& db = RunningScript()->m_pOut->m_db;
  const int id = db.AddImgToDb(new JLine(JPoint3d(STDGlobeInfo()->GetParameter(0)),
                                         JPoint3d(STDGlobeInfo()->GetParameter(1)), "0"));
  STDGlobeInfo()->SetResult(std::to_string(id));
}

class ModelRun : public quortest::ScriptRunBase {
 protected:
  static void SetUpTestSuite() {
    CRunJImage::InitModelFunctions();
    STDGlobeInfo()->AddFunction("QC_TestLine", &AddLine);
  }
  void AddVariable(int type, const std::string& name, const std::string& value) {
    JVariable var(type, value, name, "");
    script.m_variables.Add(var);
  }

  // A table variable whose rows are lists of point texts.
  void AddGrid(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    JVariable g(2, "", name, "");
    g.m_nStat = 1;
    CTableParam& table = g.GetVarArrayPtr()->m_sets;
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        table.InsertItem(static_cast<int>(r), static_cast<int>(c), sCellText(rows[r][c]));
    script.m_variables.Add(g);
  }

  JSolid* SolidAt(int id) {
    JImage* e = out.m_db.OpenId(id);
    return e && e->IsA() == "SOLID" ? static_cast<JSolid*>(e) : nullptr;
  }
  int EntityCount() { return out.m_db.m_ImageArray.GetSize(); }

};

}  // namespace qcmodeltest
