// Outlines of point sets and elevations looked up in elevation models kept by name.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CTriangle3.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JElevationPoint.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "qcmodel/ModelArgs.h"
#include "qcterrain/Kept.h"

using qcmodel::Num;
using qcmodel::Param;
using qcmodel::ParamNum;

namespace {

// Serves two checks: a longest edge must exceed it to be applied, and a search radius below it is
// replaced by 1.
constexpr double kMinPointSetEdgeLen = 0.00001;
constexpr double kJoinTol = 0.00001;

// Edges told apart by their two vertex numbers (smaller first): distinct edges never
// merge however close they lie, and the count is linear in the triangles.
std::uint64_t EdgeKey(int a, int b) {
  // Both directions of an edge give one key: (5,2) and (2,5) each put 2 in the upper half and 5 in
  // the lower. Going through 32 unsigned bits keeps a sign from spreading into the other half.
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

}  // namespace

void CRunJImage::JContour() {
  JPoint3dArray points;
  qcmodel::ReadPointList(points, 0, 0);
  JContour(points);
}

// Triangulates the points, keeps the edges that belong to a single triangle, joins them into
// polylines and adds those to the output drawing. The answer is the list of new entity ids.
void CRunJImage::JContour(JPoint3dArray& points) {
  const double maxEdge = ParamNum(1);
  JDatabase* db = qcmodel::OutDb();
  // Set before the checks, so each early return leaves an empty answer.
  STDGlobeInfo()->SetResult(std::string());
  if (!db || points.GetSize() < 3) return;
  CTriangle3 tri(points);
  // A missing or tiny length leaves the triangulation's own limit in place.
  if (maxEdge > kMinPointSetEdgeLen) tri.m_dMaxEdgeLen = maxEdge;
  tri.Calculate();

  // Edges of valid triangles in first-seen order with their use counts.
  struct Edge {
    int a, b, uses;
  };
  std::vector<Edge> edges;
  std::unordered_map<std::uint64_t, std::size_t> at;
  // Triangles are numbered from 1, so slot 0 is skipped; the second bound keeps the index inside
  // the array.
  for (int t = 1; t <= tri.m_nTriangle && t < tri.m_aTriangle.GetSize(); ++t) {
    const dTriangle& d = tri.m_aTriangle[t];
    const JPoint3d a = tri.Corner(t, 0), b = tri.Corner(t, 1), c = tri.Corner(t, 2);
    if (!tri.isValid(a, b, c)) continue;
    const int v[3] = {d.p1, d.p2, d.p3};
    const int nv = tri.m_aVertex.GetSize();
    if (std::min({v[0], v[1], v[2]}) < 1 || std::max({v[0], v[1], v[2]}) > nv) continue;
    for (int k = 0; k < 3; ++k) {
      const int p = v[k], q = v[(k + 1) % 3];
      // The index stored for a new edge is the place it is about to take in edges, so the push
      // must follow directly. A known edge keeps its first index.
      auto [it, fresh] = at.emplace(EdgeKey(p, q), edges.size());
      if (fresh)
        edges.push_back({p, q, 0});
      else
        ++edges[it->second].uses;
    }
  }
  JImageArray lines;
  for (const Edge& e : edges) {
    // A repeated edge lies between triangles and is not part of the outline.
    if (e.uses > 0) continue;
    // Vertex numbers count from 1.
    const dVertex& p = tri.m_aVertex[e.a - 1];
    const dVertex& q = tri.m_aVertex[e.b - 1];
    lines.Add(new JLine(JPoint3d(p.x, p.y, p.z), JPoint3d(q.x, q.y, q.z), std::string()));
  }
  if (lines.GetSize() == 0) return;
  JPolyLine::MergePline(lines, kJoinTol, 0);
  const CIntArray ids = db->AddImgToDb(lines);
  STDGlobeInfo()->SetResult(JImage::EntID2String(ids));
}

void CRunJImage::Elevation() {
  JPoint3dArray points;
  // Points are read only when no model is kept under the name, since a kept model is used without
  // them.
  if (!HasTriangleCalc(Param(0))) qcmodel::ReadPointList(points, 0, 0);
  Elevation(points);
}

void CRunJImage::Elevation(JPoint3dArray& points) {
  const std::string name = Param(0);
  const std::string query = Param(1);
  double radius = ParamNum(2);
  const double angle = ParamNum(3);
  if (radius < kMinPointSetEdgeLen) radius = 1;
  CRunningScript* rs = RunningScript();
  CRunJScriptOut* out = qcmodel::Out();
  if (!out) {
    STDGlobeInfo()->SetResult("0");
    return;
  }

  // The query is either the name of a script variable holding points or the text of one point. For
  // a variable, the elevations found are written back into it.
  JVariable* var = nullptr;
  if (JScript* script = rs->m_pCurScript; script && !query.empty()) {
    const int i = script->m_variables.FindVariableByName(query);
    if (i >= 0 && i < script->m_variables.GetSize()) var = &script->m_variables[i];
  }
  JPoint3dArray queries;
  if (var)
    var->GetValue(queries, 0);
  else
    queries.Add(JPoint3d(query));

  const std::string key = "Triangle_" + name;
  JElevationPoint* model = qcterrain::Kept<JElevationPoint>(*out, key);
  if (!model) {
    if (out->HasCalc(key)) {
      // Something else sits under the key: never read it as an elevation model.
      STDGlobeInfo()->SetResult("0");
      return;
    }
    // A copy is turned, so the caller's points stay as they were. The angle matters only when the
    // model is built; later calls under the name reuse it as it stands.
    JPoint3dArray turned = points;
    turned.RotateArray(JPoint3d(0, 0, 0), angle);
    model = new JElevationPoint(turned);
    qcterrain::Keep(*out, key, model);
  }

  double sum = 0;
  int count = 0;
  CIntArray missing;
  for (int i = 0; i < queries.GetSize(); ++i) {
    double z = 0;
    if (!model->FindNearElevation(z, queries[i], radius)) {
      // Positions are reported counting from 1, and a point without an elevation keeps its z.
      // Three queries giving 10, 14 and nothing answer the mean 12, then the list "3".
      missing.push_back(i + 1);
      continue;
    }
    queries[i].z = z;
    sum += z;
    ++count;
  }
  if (var) var->SetValue(queries, 0);
  // With no elevation found the answer is empty: 0 would read as ground at 0.
  STDGlobeInfo()->SetResult(count > 0 ? Num(sum / count) : std::string());
  STDGlobeInfo()->AddResult(missing.GetDataToString(":"));
}
