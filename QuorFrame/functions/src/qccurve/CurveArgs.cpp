#include "qccurve/CurveArgs.h"

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JCurve.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "platform/NumText.h"

namespace qccurve {

JDatabase* OutDb() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  return out ? &out->m_db : nullptr;
}

JImage* Entity(int id) {
  JDatabase* db = OutDb();
  return db ? db->OpenId(id) : nullptr;
}

JCurve* Curve(int id) {
  JImage* e = Entity(id);
  return e && e->IsC() == "CURVE" ? static_cast<JCurve*>(e) : nullptr;
}

std::string P(int i) { return STDGlobeInfo()->GetParameter(i); }

int PInt(int i) {
  const std::string t = P(i);
  long long v = 0;
  if (plat::CSscanf(t.c_str(), "%lld", &v) != 1) return 0;
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL) return -2147483647;
  return static_cast<int>(v);
}

double PNum(int i) { return plat::CStrtod(P(i).c_str(), nullptr); }

JPoint3d PPoint(int i) {
  JPoint3d p(0, 0, 0);
  p.SetDataByString(P(i), ",");
  return p;
}

JPoint3dArray PPoints(int i) {
  JPoint3dArray a;
  const std::string t = P(i);
  if (!t.empty()) a.SetDataByString(t, ":");
  return a;
}

std::vector<int> PIds(int i) { return quor::ReadIdList(P(i)); }

std::string Num(double v) { return CStringOpr::TrimZero(v, -1, 1); }

std::string PtText(const JPoint3d& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }
std::string Pt2Text(const JPoint3d& p) { return Num(p.x) + "," + Num(p.y); }

std::string PointsText(const JPoint3dArray& pts) {
  std::string s;
  for (int i = 0; i < pts.GetSize(); ++i) {
    if (i) s += ":";
    s += PtText(pts[i]);
  }
  return s;
}

std::string IdsText(const CIntArray& ids) { return JImage::EntID2String(ids); }

void Set(const std::string& text) { STDGlobeInfo()->SetResult(text); }
void Add(const std::string& text) { STDGlobeInfo()->AddResult(text); }

}  // namespace qccurve
