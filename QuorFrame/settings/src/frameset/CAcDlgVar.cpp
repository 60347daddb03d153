/*
 * Serves the dialogs with table title templates and with the sample drawing that previews a
 * dimension style. The title queries share no cache: each one lists the template folder again, in
 * sorted order, and reads the files one after another, so a changed folder shows at the next call.
 * The preview is built from scratch into the caller's image list, with the shape first, then its
 * dimensions, then the text lines below, as the later parts take their positions from the shape's
 * points.
 */
#include "QuorFrame/CAcDlgVar.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorGrid/CTableTitleParam.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JDimScale.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "platform/Encoding.h"

namespace fs = std::filesystem;

namespace {

// The template files of the table library folder, by name so that every run lists
// them in the same order.
std::vector<std::string> TemplateFiles() {
  std::vector<std::string> files;
  // The error code overloads keep a missing or unreadable folder from throwing; the loop then ends
  // and the list holds what was found so far.
  std::error_code ec;
  for (fs::directory_iterator it(STDGlobeInfo()->GetLTablePath(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && plat::EqualsNoCase(name.substr(name.size() - 4), ".qst") &&
        it->is_regular_file(ec))
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

JPoint3d Moved(JPoint3d p, double dist, double angle) {
  CGeometry3D::MovePtTo(p, dist, angle);
  return p;
}

}  // namespace

CAcDlgVar::~CAcDlgVar() = default;

std::string CAcDlgVar::GetSettingFile() { return FrameGlobeInfo()->GetSettFile(); }

// Each type is listed once, in the order of the first file that has it. The result is 1 even when
// no type is found.
int CAcDlgVar::GetTitleType(std::vector<std::string>& types) {
  types.clear();
  for (const std::string& file : TemplateFiles()) {
    CTableTitleParam title;
    title.ReadFile(file);
    if (!title.m_sType.empty() &&
        std::find(types.begin(), types.end(), title.m_sType) == types.end())
      types.push_back(title.m_sType);
  }
  return 1;
}

// An empty type matches all titles. Unlike the types, names are not checked for duplicates.
int CAcDlgVar::GetTitleName(std::vector<std::string>& names, const std::string& type) {
  names.clear();
  for (const std::string& file : TemplateFiles()) {
    CTableTitleParam title;
    title.ReadFile(file);
    if (title.m_sTitleName.empty()) continue;
    if (type.empty() || type == title.m_sType) names.push_back(title.m_sTitleName);
  }
  return 1;
}

// The first file in sorted order with exactly this name wins, and the third argument is ignored.
// An empty name leaves title and path as they were; an unknown name clears path but keeps title.
int CAcDlgVar::GetTitleParam(CTableTitleParam& title, std::string& path, const std::string&,
                             const std::string& name) {
  if (name.empty()) return 0;
  path.clear();
  for (const std::string& file : TemplateFiles()) {
    CTableTitleParam read;
    if (!read.ReadFile(file) || read.m_sTitleName != name) continue;
    title = read;
    path = file;
    return 1;
  }
  return 0;
}

void CAcDlgVar::DrawDimStylePreview(JImageArray& images, JDimStyle& style, JDimScale& scale,
                                    JFont& font, JLayer& layer) {
  images.Reset();
  const double D = scale.m_dScaleA, s = scale.m_dScaleB, U = scale.m_dUnit;
  const double a = 14.11111111 * s, b = 16.66666666 * s, c = 28.06666666 * s;
  const double e = 11.16666666 * s, f = 5 * s;
  const double pi = M_PI;

  // With s = 1, P5 is (11.17, -27.83) and P6 (41.17, -27.83). P2 takes its y from P3 so that the
  // edge between them is level.
  const JPoint3d P0(0, 0, 0), P4(0, -b, 0), P5(e, -b - e, 0), P6(e + 30 * s, -b - e, 0);
  const JPoint3d P3 = Moved(P6, c, 2 * pi / 3);
  const JPoint3d P1(a, 0, 0), P2(a, P3.y, 0);
  const JPoint3d centre(e, -b, 0);

  JPoint3dArray outline;
  for (const JPoint3d& p : {P0, P4, P5, P6, P3, P2, P1, P0}) outline.Add(p);
  CDoubleArray bulges;
  // A bulge is the tangent of a quarter of the arc's angle, so tan(pi / 8) in second place makes
  // the segment from P4 to P5 a 90 degree arc. Its centre is (e, -b) and its radius e.
  for (double v : {0.0, std::tan(pi / 8), 0.0, 0.0}) bulges.push_back(v);
  auto* pline = new JPolyLine(outline, bulges, 0, 0.0, "", 1.0);
  pline->m_nColor = 42;
  images.Add(pline);
  auto* circle = new JCircle(centre, 0.7 * e, "");
  circle->m_nColor = 42;
  images.Add(circle);

  auto addLinear = [&](JPoint3d p1, JPoint3d p2, JPoint3d pDim) {
    JDimLinear* d = JDimLinear::RotateDimension(p1, p2, pDim, "<>", "", style, scale);
    d->m_nColor = layer.Color;
    images.Add(d);
  };
  addLinear(P4, P0, JPoint3d(-f, -b, 0));
  addLinear(P0, P1, JPoint3d(0, f, 0));
  addLinear(P3, P6, Moved(P3, f, CGeometry3D::GetAngle(P2, P6, 1) + pi / 2));

  auto* angular = new JDimLinear();
  angular->m_nKind = JDimLinear::Angular;
  angular->m_nTwoLines = 0;
  // The vertex is P6, with one side at 120 degrees towards P3 and the other at 180 degrees towards
  // P5, so the angle shown is 60 degrees.
  angular->m_pt1 = P6;
  angular->m_pt3 = P6;
  angular->m_pt2 = Moved(P6, 2 * f, 2 * pi / 3);
  angular->m_pt4 = angular->m_ptDim = Moved(P6, 2 * f, pi);
  angular->m_sText = "<>";
  angular->m_style = style;
  angular->m_scale = scale;
  angular->m_nColor = layer.Color;
  // Called once the points are set.
  angular->GetAngle();
  images.Add(angular);

  auto* radius = new JDimLinear();
  radius->m_nKind = JDimLinear::Radius;
  radius->m_nTwoLines = 0;
  radius->m_pt1 = P4;
  radius->m_pt3 = centre;
  // 225 degrees is the middle of the rounded corner, which runs from 180 to 270.
  radius->m_pt4 = radius->m_ptDim = Moved(centre, e, 5 * pi / 4);
  radius->m_sText = "<>";
  radius->m_style = style;
  radius->m_scale = scale;
  radius->m_nColor = layer.Color;
  radius->GetAngle();
  images.Add(radius);

  const double L = P6.x - P4.x;
  const std::vector<std::string> lines = {"样式名称：" + style.GetDimStyleName(D, s, U),
                                          "模型长度：" + CStringOpr::TrimZero(L * D, -1, 1) + "mm",
                                          "绘制距离：" + CStringOpr::TrimZero(L * s, -1, 1),
                                          "标注单位：" + CStringOpr::TrimZero(U, -1, 1) + "mm"};
  // font is the caller's object and its Height is overwritten: 2.5 * 1.5 = 3.75 places the first
  // line, then 3.75 * 0.86 = 3.225 is the text height, which the caller gets back.
  font.Height = 2.5;
  font.Height *= 1.5;
  JPoint3d base(-f, (-b - e) - 1.2 * font.Height * s, 0);
  font.Height *= 0.86;
  for (const std::string& line : lines) {
    images.Add(new JText(base, line, 0, 1, "", font.Height * s, font.WidthFactor));
    base.y -= 1.4 * font.Height * s;
  }
  images.GetBox();
}
