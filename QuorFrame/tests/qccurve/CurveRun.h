#pragma once
// Runs small scripts that call the curve and alignment functions. Test helpers put
// lines, arcs, circles, polylines, texts and solids into the run's output.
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
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"

namespace qccurvetest {

// qc(name, ...) calls "QC_" .. name with the arguments joined by "=|=" and returns every
// result as a text; show(...) prints them joined by "|", "(none)" for no text at all.
inline const std::string kPrelude = std::string(quortest::kQcPrelude) +
                                   "function show(...) local s = table.concat({...}, '|') "
                                   "if s == '' then s = '(none)' end print(s) end";

inline std::string Par(int i) { return STDGlobeInfo()->GetParameter(i); }
inline JDatabase& Db() { return RunningScript()->m_pOut->m_db; }
inline void Answer(int id) { STDGlobeInfo()->SetResult(std::to_string(id)); }

// "QC_TLine": a line from point 0 to point 1.
inline void TLine() { Answer(Db().AddImgToDb(new JLine(JPoint3d(Par(0)), JPoint3d(Par(1)), "0"))); }
// "QC_TArc": centre, radius, start and end angle (counter-clockwise).
inline void TArc() {
  Answer(Db().AddImgToDb(
      new JArc(JPoint3d(Par(0)), std::stod(Par(1)), std::stod(Par(2)), std::stod(Par(3)), 0, "0")));
}
// "QC_TCircle": centre and radius.
inline void TCircle() {
  Answer(Db().AddImgToDb(new JCircle(JPoint3d(Par(0)), std::stod(Par(1)), "0")));
}
// "QC_TPline": a point list text; parameter 1 "1" closes it.
inline void TPline() {
  JPoint3dArray pts;
  pts.SetDataByString(Par(0), ":");
  Answer(Db().AddImgToDb(new JPolyLine(pts, Par(1) == "1", 0, "0", 1)));
}
inline void TText() {
  auto* t = new JText();
  Answer(Db().AddImgToDb(t));
}
// "QC_TSolid": faces as point lists joined by ";"; colour from parameter 1.
inline void TSolid() {
  auto* s = new JSolid();
  std::stringstream in(Par(0));
  for (std::string face; std::getline(in, face, ';');) {
    JPoint3dArray pts;
    pts.SetDataByString(face, ":");
    JVertexArray v;
    for (int i = 0; i < pts.GetSize(); ++i) v.Add(JVertex(pts[i]));
    s->m_Faces.Add(JFace3d(v));
  }
  if (!Par(1).empty()) s->m_nColor = std::stoi(Par(1));
  Answer(Db().AddImgToDb(s));
}
// "QC_TErase": flags an entity erased.
inline void TErase() { Db().m_ImageArray.DelId(std::stoi(Par(0)), 1); }

class CurveRun : public quortest::ScriptRunBase {
 protected:
  std::string Prelude() const override { return kPrelude; }

  static void SetUpTestSuite() {
    std::vector<std::string> names;
    CRunJImage::InitCurveFunctions(names);
    STDGlobeInfo()->AddFunction("QC_TLine", &TLine);
    STDGlobeInfo()->AddFunction("QC_TArc", &TArc);
    STDGlobeInfo()->AddFunction("QC_TCircle", &TCircle);
    STDGlobeInfo()->AddFunction("QC_TPline", &TPline);
    STDGlobeInfo()->AddFunction("QC_TText", &TText);
    STDGlobeInfo()->AddFunction("QC_TSolid", &TSolid);
    STDGlobeInfo()->AddFunction("QC_TErase", &TErase);
  }
  // Runs and expects the printed lines.
  void Expect(std::vector<std::string> code, const std::vector<std::string>& want) {
    ASSERT_EQ(Run(std::move(code)), 1) << out.m_sError;
    EXPECT_EQ(lines, want);
  }

  JPolyLine* PlineAt(int id) {
    JImage* e = out.m_db.OpenId(id);
    return e && e->IsA() == "POLYLINE" ? static_cast<JPolyLine*>(e) : nullptr;
  }

};

}  // namespace qccurvetest
