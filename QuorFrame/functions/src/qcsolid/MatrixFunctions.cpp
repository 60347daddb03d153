// Matrices as text for scripts. One convention throughout: the 16 numbers are the rows
// of M, a point p maps to M.p (the 3x3 block times p, plus the translation in numbers
// 3, 7 and 11), and "multiply A B" is B.A, that is A applied first, then B. The kernel's
// JMatrix lays its block out for row vectors and also adds a translation from row 3;
// ToKernel and FromKernel carry a matrix between the two layouts without changing the
// mapping, so a matrix translated in both places is never translated twice.
#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JQuat.h"
#include "QuorView/JVector.h"
#include "platform/Encoding.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcsolid/SolidOpUtil.h"

namespace {

JMatrix ReadMatrix(const std::string& text) {
  JMatrix m;
  if (!text.empty()) m.SetDataByString(text, ",");
  return m;
}

std::string MatrixText(const JMatrix& m) { return m.GetDataToString(","); }

// x, y, z and an optional w over the start (0, 0, 1, 0).
JVector ReadVector(const std::string& text) {
  JVector v(0, 0, 1, 0);
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  double* c[4] = {&v.x, &v.y, &v.z, &v.w};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i) *c[i] = qcfunc::ReadNum(parts[i]);
  return v;
}

std::string VectorText(double x, double y, double z) {
  return qcfunc::Num(x) + "," + qcfunc::Num(y) + "," + qcfunc::Num(z);
}

std::string QuatText(const JQuat& q) {
  return qcfunc::Num(q.x()) + "," + qcfunc::Num(q.y()) + "," + qcfunc::Num(q.z()) + "," +
         qcfunc::Num(q.w());
}

// The same affine mapping in the kernel's layout: block transposed, translation in
// column 3 only.
JMatrix ToKernel(const JMatrix& m) {
  JMatrix k;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) k.m[r][c] = m.m[c][r];
    k.m[r][3] = m.m[r][3];
    k.m[3][r] = 0;
  }
  k.m[3][3] = 1;
  return k;
}

JMatrix FromKernel(const JMatrix& k) {
  JMatrix m;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.m[r][c] = k.m[c][r];
    m.m[r][3] = k.m[r][3] + k.m[3][r];
    m.m[3][r] = 0;
  }
  m.m[3][3] = 1;
  return m;
}

// The plain row-by-column product a.b.
JMatrix Product(const JMatrix& a, const JMatrix& b) {
  JMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

JPoint3d Apply(const JMatrix& m, const JPoint3d& p) {
  JPoint3d out = p;
  out.x = m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3];
  out.y = m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3];
  out.z = m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3];
  return out;
}

bool Is(const std::string& verb, const char* word) { return plat::CompareNoCase(verb, word) == 0; }

}  // namespace

void CRunJImage::MatrixOpr() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string verb = qcfunc::Param(0);
  JMatrix m;
  if (Is(verb, "move")) {
    m.Translation(qcsolid::ReadPoint(qcfunc::Param(1)), qcsolid::ReadPoint(qcfunc::Param(2)));
  } else if (Is(verb, "rotate")) {
    JMatrix k;
    k.Rotating(ReadVector(qcfunc::Param(1)), ReadVector(qcfunc::Param(2)));
    m = FromKernel(k);
  } else if (Is(verb, "scale")) {
    JMatrix k;
    k.Scaling(qcsolid::ReadPoint(qcfunc::Param(1)), qcsolid::ReadPoint(qcfunc::Param(2)));
    m = FromKernel(k);
  } else if (Is(verb, "decompose")) {
    JVector t, s;
    JQuat r, so;
    ToKernel(ReadMatrix(qcfunc::Param(1))).decompose(t, r, s, so);
    g->SetResult(VectorText(t.x, t.y, t.z));
    g->AddResult(QuatText(r));
    g->AddResult(VectorText(s.x, s.y, s.z));
    g->AddResult(QuatText(so));
    return;
  } else if (Is(verb, "multiply") || Is(verb, "mul") || verb == "*" || Is(verb, "x")) {
    m = Product(ReadMatrix(qcfunc::Param(2)), ReadMatrix(qcfunc::Param(1)));
  } else if (Is(verb, "cross")) {
    m.Cross(ReadVector(qcfunc::Param(1)));
  } else if (Is(verb, "dot")) {
    m.Dot(ReadVector(qcfunc::Param(1)));
  } else if (Is(verb, "reverse") || Is(verb, "inverse")) {
    m = FromKernel(ToKernel(ReadMatrix(qcfunc::Param(1))).Inverse());
  } else if (Is(verb, "init") || Is(verb, "identity")) {
    m.Identity();
  } else if (Is(verb, "swaprc") || Is(verb, "swap") || Is(verb, "cesium") || Is(verb, "b3dm") ||
             Is(verb, "3dtiles")) {
    m = ReadMatrix(qcfunc::Param(1)).SwapRC();
  } else {
    // A misspelt verb must not pass for a matrix: the identity would silently apply.
    g->SetResult("");
    return;
  }
  g->SetResult(MatrixText(m));
}

void CRunJImage::TransformOpr() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string kind = qcfunc::Param(0);
  const JMatrix m = ReadMatrix(qcfunc::Param(1));
  if (Is(kind, "image") || Is(kind, "entity")) {
    const std::vector<int> ids = quor::ReadIdList(qcfunc::Param(2));
    const JMatrix k = ToKernel(m);
    if (CRunJScriptOut* out = RunningScript()->m_pOut) {
      for (int id : ids)
        if (JImage* e = out->m_db.OpenId(id)) e->transformBy(k);
    }
    g->SetResult(qcfunc::Num(static_cast<double>(ids.size())));
  } else if (Is(kind, "point") || Is(kind, "pt")) {
    const JPoint3d p = Apply(m, qcsolid::ReadPoint(qcfunc::Param(2)));
    g->SetResult(VectorText(p.x, p.y, p.z));
  } else if (Is(kind, "vector") || Is(kind, "vec")) {
    const JVector v = ReadVector(qcfunc::Param(2));
    const double x = m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z;
    const double y = m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z;
    const double z = m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z;
    g->SetResult(VectorText(x, y, z));
  }
}
