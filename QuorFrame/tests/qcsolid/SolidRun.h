#pragma once
// Runs small scripts that call the solid, matrix and kept-object functions and keeps
// the run's collector for the checks.
#include <gtest/gtest.h>

#include "QuorScriptRun.h"

#include <cmath>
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
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace qcsolidtest {

// qc(name, ...) calls "QC_" .. name with the arguments joined by "=|=" and returns every
// result; show(...) prints them joined by "|"; draw(text) prints what outputimage
// answered ("nil" when it added nothing).
inline const std::string kPrelude = std::string(quortest::kQcPrelude) + quortest::kShowPrelude +
                                   "function draw(t) print(tostring((outputimage(t)))) end";

// "QC_TestPline": a polyline through the points of parameter 0 (":" between points),
// closed when parameter 1 is "1"; its id.
inline void AddPline() {
  JPoint3dArray pts;
  pts.SetDataByString(STDGlobeInfo()->GetParameter(0), ":");
  JDatabase& db = RunningScript()->m_pOut->m_db;
  const int id =
      db.AddImgToDb(new JPolyLine(pts, STDGlobeInfo()->GetParameter(1) == "1", 0, "0", 1));
  STDGlobeInfo()->SetResult(std::to_string(id));
}

// "QC_TestLine": a line from parameter 0 to parameter 1; its id.
inline void AddLine() {
  JDatabase& db = RunningScript()->m_pOut->m_db;
  JPoint3d a(0, 0, 0), b(0, 0, 0);
  a.SetDataByString(STDGlobeInfo()->GetParameter(0), ",");
  b.SetDataByString(STDGlobeInfo()->GetParameter(1), ",");
  STDGlobeInfo()->SetResult(std::to_string(db.AddImgToDb(new JLine(a, b, "0"))));
}

// Area of a planar polygon face (any winding), by the vector area.
inline double FaceArea(const JFace3d& f) {
  double ax = 0, ay = 0, az = 0;
  const JVertexArray& v = f.m_aVertex;
  for (int i = 0; i < v.GetSize(); ++i) {
    const JPoint3d& p = v[i].m_ptPos;
    const JPoint3d& q = v[(i + 1) % v.GetSize()].m_ptPos;
    ax += p.y * q.z - p.z * q.y;
    ay += p.z * q.x - p.x * q.z;
    az += p.x * q.y - p.y * q.x;
  }
  return 0.5 * std::sqrt(ax * ax + ay * ay + az * az);
}

// Enclosed volume of a closed mesh (faces fanned from their first vertex).
inline double Volume(const JSolid& s) {
  double v = 0;
  for (int i = 0; i < s.m_Faces.GetSize(); ++i) {
    const JVertexArray& f = s.m_Faces[i].m_aVertex;
    for (int k = 1; k + 1 < f.GetSize(); ++k) {
      const JPoint3d& a = f[0].m_ptPos;
      const JPoint3d& b = f[k].m_ptPos;
      const JPoint3d& c = f[k + 1].m_ptPos;
      v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
           a.z * (b.x * c.y - b.y * c.x);
    }
  }
  return std::fabs(v) / 6.0;
}

class SolidRun : public quortest::ScriptRunBase {
 protected:
  std::string Prelude() const override { return kPrelude; }

  static void SetUpTestSuite() {
    std::vector<std::string> names;
    CRunJImage::InitSolidOpFunctions(names);
    STDGlobeInfo()->AddFunction("QC_TestPline", &AddPline);
    STDGlobeInfo()->AddFunction("QC_TestLine", &AddLine);
  }
  JImage* At(int id) { return out.m_db.OpenId(id); }
  JSolid* SolidAt(int id) {
    JImage* e = At(id);
    return e && e->IsA() == "SOLID" ? static_cast<JSolid*>(e) : nullptr;
  }
  int EntityCount() { return out.m_db.m_ImageArray.GetSize(); }
  double Area(int id) {
    double a = 0;
    if (JSolid* s = SolidAt(id))
      for (int i = 0; i < s->m_Faces.GetSize(); ++i) a += FaceArea(s->m_Faces[i]);
    return a;
  }

};

}  // namespace qcsolidtest
