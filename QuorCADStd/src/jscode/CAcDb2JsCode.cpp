// Drawing entities written as Lua source: positions as point variables moved from the
// base point, recurring numbers as named variables, entities as calls of the script
// library's drawing functions.
#include "QuorCADStd/CAcDb2JsCode.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "platform/DateTime.h"

namespace {

constexpr double kJsPi = 3.141592653589793;

std::string JsNum(double v) { return CStringOpr::TrimZero(v, -1, 1); }

// A text as the body of a Lua string literal.
std::string JsQuoted(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    out += c;
  }
  return out;
}

std::string JsFormat(const char* fmt, std::initializer_list<std::string> args) {
  // Only %s and %d placeholders are used; %d takes an argument already as text.
  std::string out;
  auto it = args.begin();
  for (const char* p = fmt; *p; ++p) {
    if (*p == '%' && (p[1] == 's' || p[1] == 'd') && it != args.end()) {
      out += *it++;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string JsLayer(CJsCode& code, AcDbEntity* e) { return CAcDb2JsCode::AcDbLayer2JScriptCode(code, e->layerId()); }
std::string JsColour(AcDbEntity* e) { return std::to_string(e->colorIndex()); }

int JsLastId(const JVariableArray& vars, int type, int stat, int cust) {
  for (int i = vars.GetSize() - 1; i >= 0; --i) {
    const JVariable& v = vars[i];
    if (v.m_nType == type && v.m_nStat == stat && v.m_nCust == cust) return v.m_nID;
  }
  return 0;
}

}  // namespace

// ---- CJsCode ----

CJsCode::CJsCode() { Reset(); }
CJsCode::~CJsCode() = default;

CJsCode& CJsCode::operator=(const CJsCode& other) {
  if (this == &other) return *this;
  m_arCode = other.m_arCode;
  m_arFont = other.m_arFont;
  m_arLayer = other.m_arLayer;
  m_arPtVar = other.m_arPtVar;
  m_arVar = other.m_arVar;
  m_ptBase = other.m_ptBase;
  m_nEntVar = other.m_nEntVar;
  m_arDimStyleId = other.m_arDimStyleId;
  m_arDimScale = other.m_arDimScale;
  return *this;
}

void CJsCode::Reset() {
  m_arCode.clear();
  m_arFont.clear();
  m_arLayer.clear();
  m_arPtVar.RemoveAll();
  m_arVar.RemoveAll();
  m_ptBase = AcGePoint3d::kOrigin;
  m_nEntVar = 0;
  m_arDimStyleId.setLogicalLength(0);
  m_arDimScale.RemoveAll();
}

int CJsCode::operator!=(const CJsCode& other) const {
  if (m_arCode != other.m_arCode || !(m_ptBase == other.m_ptBase)) return 1;
  if (m_arVar != other.m_arVar || m_arFont != other.m_arFont || m_arLayer != other.m_arLayer) return 1;
  return m_arDimScale != other.m_arDimScale ? 1 : 0;
}

std::string CJsCode::GetEntVar() { return "id" + std::to_string(m_nEntVar++); }

void CJsCode::Add2JScript(JScript& script) {
  if (script.m_nCurAction < 0 || script.m_nCurAction >= script.m_actions.GetSize()) {
    script.m_actions.SetAtGrow(script.m_actions.GetSize(), JAction());
    script.m_nCurAction = script.m_actions.GetSize() - 1;
  }
  std::vector<std::string>& lines = script.m_actions[script.m_nCurAction].m_asCode;
  lines.insert(lines.end(), m_arCode.begin(), m_arCode.end());
  for (const JLayer& l : m_arLayer)
    if (script.m_layers.FindStyleBySymbol(l.LayerTag, 0) < 0) script.m_layers.push_back(l);
  for (const JFont& f : m_arFont)
    if (script.m_fonts.FindStyleBySymbol(f.TextTag) < 0) script.m_fonts.push_back(f);
}

// ---- CAcDb2JsCode ----

CAcDb2JsCode::~CAcDb2JsCode() = default;

std::string CAcDb2JsCode::GetJsCodeType(int kind) {
  switch (kind) {
    case 1: return "Angle";
    case 2: return "Rad";
    case 3: return "TxtHeight";
    case 4: return "TxtFactor";
    default: return "Len";
  }
}

std::string CAcDb2JsCode::GetJsCodeAngle(double a) {
  const double r = a / kJsPi;
  if (std::abs(r) < 1e-5) return "0";
  const double q = 1 / r;
  if (std::abs(q - std::trunc(q)) < 1e-5) return "PI / " + JsNum(q);
  return "PI * " + JsNum(r);
}

std::string CAcDb2JsCode::GetJsCodeValue(double v) {
  if (std::abs(v) < 1e-5) return "0";
  const double q = 1 / v;
  if (std::abs(q - std::trunc(q)) < 1e-5) return "1 / " + JsNum(q);
  return JsNum(v);
}

std::string CAcDb2JsCode::GetJsCodeValue(double v, int kind) { return kind == 1 ? GetJsCodeAngle(v) : GetJsCodeValue(v); }

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, double v, int kind) {
  const std::string t = JsNum(v);
  const double tv = std::atof(t.c_str());
  for (int i = 0; i < code.m_arVar.GetSize(); ++i) {
    const JVariable& x = code.m_arVar[i];
    if (x.m_nCust == kind && std::abs(x.m_dValue - tv) < 1e-5) return x.m_sName;
  }
  const double nv = std::atof(JsNum(-v).c_str());
  for (int i = 0; i < code.m_arVar.GetSize(); ++i) {
    const JVariable& x = code.m_arVar[i];
    if (x.m_nCust == kind && std::abs(x.m_dValue - nv) < 1e-5) return "-" + x.m_sName;
  }
  JVariable var;
  var.m_nType = 0;
  var.m_nStat = -1;
  var.m_nCust = kind;
  var.m_nID = JsLastId(code.m_arVar, 0, -1, kind) + 1;
  var.m_sName = "d" + GetJsCodeType(kind) + std::to_string(var.m_nID);
  var.SetValue(t);
  var.m_dValue = tv;
  code.m_arVar.SetAtGrow(code.m_arVar.GetSize(), var);
  return kind == 1 ? GetJsCodeAngle(v) : var.m_sName;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcGePoint3d p) {
  const std::string t = CAcGeo3D::SetAcGePoint3D(p);
  for (int i = 0; i < code.m_arPtVar.GetSize(); ++i) {
    const JVariable& x = code.m_arPtVar[i];
    if (x.m_nCust == 0 && x.m_sValue == t) return x.m_sName;
  }
  JVariable var;
  var.m_nType = 1;
  var.m_nStat = 2;
  var.m_nCust = 0;
  var.m_nID = JsLastId(code.m_arPtVar, 1, 2, 0) + 1;
  var.m_sName = "pt" + std::to_string(var.m_nID);
  var.m_sValue = t;
  code.m_arPtVar.SetAtGrow(code.m_arPtVar.GetSize(), var);
  const std::string& name = var.m_sName;
  code.m_arCode.push_back("--[" + name + "] - [" + t + "];");
  if (std::abs(p.z) > 1e-5) code.m_arCode.push_back(name + ".z = " + AcDb2JScriptCode(code, p.z, 0) + ";");
  const double d = CAcGeo3D::GetLength(code.m_ptBase, p, 0);
  if (std::abs(d - std::trunc(d)) < 1e-5 && std::abs(d) > 1e-5) {
    const double a = CAcGeo3D::GetAngle(code.m_ptBase, p, 1);
    const std::string angle = AcDb2JScriptCode(code, a, 1);
    const std::string dist = AcDb2JScriptCode(code, d, 2);
    code.m_arCode.push_back("move(" + name + ", " + dist + ", " + angle + ")");
  } else {
    const double dx = p.x - code.m_ptBase.x;
    if (std::abs(dx) > 1e-5) code.m_arCode.push_back("move(" + name + ", " + AcDb2JScriptCode(code, dx, 0) + ", 0)");
    const double dy = p.y - code.m_ptBase.y;
    if (std::abs(dy) > 1e-5) code.m_arCode.push_back("move(" + name + ", " + AcDb2JScriptCode(code, dy, 0) + ", PI/2)");
  }
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDbLayer2JScriptCode(CJsCode& code, AcDbObjectId id) {
  JLayer layer;
  if (!id.isNull()) CAcLayerOpr::GetLayer(layer, id, acdbHostApplicationServices()->workingDatabase());
  const int at = code.m_arLayer.FindStyleBySymbol(layer.LayerTag, 0);
  if (at >= 0) return code.m_arLayer[static_cast<std::size_t>(at)].LayerTag;
  code.m_arLayer.push_back(layer);
  return layer.LayerTag;
}

std::string CAcDb2JsCode::AcDbTextStyle2JScriptCode(CJsCode& code, AcDbObjectId id) {
  JFont font;
  font.TextTag.clear();
  if (!id.isNull()) CAcTextOpr::GetTextStyle(font, id, acdbHostApplicationServices()->workingDatabase());
  const int at = code.m_arFont.FindStyleBySymbol(font.TextTag);
  if (at >= 0) return code.m_arFont[static_cast<std::size_t>(at)].TextTag;
  code.m_arFont.push_back(font);
  return font.TextTag;
}

std::string CAcDb2JsCode::AcDbDimStyle2JScriptCode(CJsCode& code, AcDbObjectId id) {
  for (int i = 0; i < code.m_arDimStyleId.length(); ++i)
    if (code.m_arDimStyleId[i] == id) return "标注" + std::to_string(i);
  const std::string alias = "标注" + std::to_string(code.m_arDimStyleId.length());
  code.m_arDimStyleId.append(id);
  std::string name;
  double f = 1, k = 1;
  AcDbDimStyleTableRecord* rec = nullptr;
  if (!id.isNull() && acdbOpenObject(rec, id, AcDb::kForRead) == Acad::eOk && rec) {
    rec->getName(name);
    const double L = rec->dimlfac(), T = rec->dimtxt();
    rec->close();
    // Text heights relative to the one the drawing settings configure.
    const double H = CJDwgSet::GetDimStyleParam("").m_dTxt;
    if (H > 1e-5) k = T / H;
    f = L * k;
  }
  char line[512];
  std::snprintf(line, sizeof line, "dimScale(\"%s\", \"%s\", %g, %g, %g)", JsQuoted(alias).c_str(),
                JsQuoted(name).c_str(), f, k, 1.0);
  code.m_arCode.push_back(line);
  code.m_arCode.push_back("");
  return alias;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbLine* e) {
  const std::string a = AcDb2JScriptCode(code, e->startPoint());
  const std::string b = AcDb2JScriptCode(code, e->endPoint());
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.push_back("--[line " + CAcGeo3D::SetAcGePoint3D(e->startPoint()) + " " +
                          CAcGeo3D::SetAcGePoint3D(e->endPoint()) + "]");
  code.m_arCode.push_back(JsFormat("%s = line(%s, %s, \"%s\", %d)", {name, a, b, JsQuoted(layer), JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbCircle* e) {
  const std::string c = AcDb2JScriptCode(code, e->center());
  const std::string r = AcDb2JScriptCode(code, e->radius(), 2);
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.push_back("--[circle " + CAcGeo3D::SetAcGePoint3D(e->center()) + " " + JsNum(e->radius()) + "]");
  code.m_arCode.push_back(JsFormat("%s = circle(%s, %s, \"%s\", %d)", {name, c, r, JsQuoted(layer), JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbArc* e) {
  const std::string c = AcDb2JScriptCode(code, e->center());
  const std::string r = AcDb2JScriptCode(code, e->radius(), 2);
  const std::string a0 = AcDb2JScriptCode(code, e->startAngle(), 1);
  const std::string a1 = AcDb2JScriptCode(code, e->endAngle(), 1);
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.push_back("--[arc " + CAcGeo3D::SetAcGePoint3D(e->center()) + " " + JsNum(e->radius()) + " " + a0 +
                          " " + a1 + "]");
  code.m_arCode.push_back(
      JsFormat("%s = arc(%s, %s, %s, %s, \"%s\", %d)", {name, c, r, a0, a1, JsQuoted(layer), JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbPoint* e) {
  const std::string p = AcDb2JScriptCode(code, e->position());
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.push_back("--[dimp " + CAcGeo3D::SetAcGePoint3D(e->position()) + "];");
  code.m_arCode.push_back(JsFormat("%s = dimp(%s, \"%s\", %d)", {name, p, JsQuoted(layer), JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

// No call form: only the two end points are written.
std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbEllipse* e) {
  AcGePoint3d s, t;
  e->getStartPoint(s);
  e->getEndPoint(t);
  AcDb2JScriptCode(code, s);
  AcDb2JScriptCode(code, t);
  JsLayer(code, e);
  return code.GetEntVar();
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbSpline* e) {
  AcGePoint3d s, t;
  e->getStartPoint(s);
  e->getEndPoint(t);
  AcDb2JScriptCode(code, s);
  AcDb2JScriptCode(code, t);
  JsLayer(code, e);
  return code.GetEntVar();
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbText* e) {
  const std::string style = AcDbTextStyle2JScriptCode(code, e->textStyle());
  int h = e->horizontalMode();
  int v = 3 - e->verticalMode();
  AcGePoint3d at = e->position();
  if (!e->isDefaultAlignment() && h != AcDb::kTextAlign && h != AcDb::kTextFit) at = e->alignmentPoint();
  if (h == AcDb::kTextMid) {
    at = e->alignmentPoint();
    h = 1;
    v = 1;
  }
  const std::string p = AcDb2JScriptCode(code, at);
  const std::string height = AcDb2JScriptCode(code, e->height(), 3);
  const std::string factor = AcDb2JScriptCode(code, e->widthFactor(), 4);
  const std::string rot = AcDb2JScriptCode(code, e->rotation(), 1);
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  const std::string text = e->textStringConst();
  code.m_arCode.push_back("--[text " + CAcGeo3D::SetAcGePoint3D(at) + " " + JsNum(e->rotation()) + " " + text + " " +
                          JsNum(e->height()) + " " + JsNum(e->widthFactor()) + " " + JsNum(h) + " " + JsNum(v) + "]");
  code.m_arCode.push_back(JsFormat("%s = text(%s, %s, \"%s\", %s, %s, %s, %s, \"%s\", \"%s\", %d)",
                                   {name, p, rot, JsQuoted(text), height, factor, JsNum(h), JsNum(v), JsQuoted(style),
                                    JsQuoted(layer), JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbPolyline* e) {
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  double last = 0;
  for (unsigned i = 0; i < e->numVerts(); ++i) {
    AcGePoint3d p;
    if (e->getPointAt(i, p) != Acad::eOk) continue;
    double b = 0;
    if (e->getBulgeAt(i, b) != Acad::eOk) b = last;
    last = b;
    pts.push_back(p);
    bulges.push_back(b);
  }
  if (pts.empty()) return "-1";
  if (e->isClosed()) {
    pts.push_back(pts.front());
    bulges.push_back(bulges.front());
  }
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.push_back("--[polyline]");
  code.m_arCode.push_back("arptPLine = points()");
  code.m_arCode.push_back("ardBulge = doubles()");
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const std::string p = AcDb2JScriptCode(code, pts[i]);
    code.m_arCode.push_back("arptPLine:add(" + p + ")");
    if (i < bulges.size()) code.m_arCode.push_back("ardBulge:add(" + JsNum(bulges[i]) + ")");
  }
  double width = 0;
  if (e->getConstantWidth(width) != Acad::eOk) width = 0;
  code.m_arCode.push_back(
      JsFormat("%s = pline(arptPLine, ardBulge, %s, \"%s\", %d)", {name, JsNum(width), JsQuoted(layer), JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbHatch* e) {
  struct Loop {
    JPoint3dArray pts;
    std::vector<double> bulges;
  };
  std::vector<Loop> loops;
  for (int i = 0; i < e->numLoops(); ++i) {
    int type = 0;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    if (e->getLoopAt(i, type, v, b) != Acad::eOk && v.length() == 0) continue;
    if (v.length() == 0) continue;
    Loop l;
    for (int k = 0; k < v.length(); ++k) l.pts.Add(JPoint3d(v[k].x, v[k].y, 0));
    for (int k = 0; k < b.length(); ++k) l.bulges.push_back(b[k]);
    loops.push_back(l);
  }
  JPoint3dArray merged;
  std::vector<double> mergedBulges;
  auto take = [&](const Loop& l) {
    for (int k = 0; k < l.pts.GetSize(); ++k) merged.Add(l.pts[k]);
    mergedBulges.insert(mergedBulges.end(), l.bulges.begin(), l.bulges.end());
  };
  while (!loops.empty()) {
    take(loops.front());
    loops.erase(loops.begin());
    for (int k = static_cast<int>(loops.size()) - 1; k >= 0; --k) {
      if (!merged.GetRect().IsIntersect(loops[k].pts.GetRect())) continue;
      take(loops[k]);
      loops.erase(loops.begin() + k);
    }
  }
  if (merged.GetSize() == 0) return "-1";
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  const double angle = e->patternAngle(), scale = e->patternScale();
  code.m_arCode.push_back("--[填充 Hatch]");
  code.m_arCode.push_back("arptHatch = points()");
  code.m_arCode.push_back("ardBulge = doubles()");
  for (int i = 0; i < merged.GetSize(); ++i) {
    const std::string p = AcDb2JScriptCode(code, AcGePoint3d(merged[i].x, merged[i].y, 0));
    code.m_arCode.push_back("arptHatch:add(" + p + ")");
    if (i < static_cast<int>(mergedBulges.size())) code.m_arCode.push_back("ardBulge:add(" + JsNum(mergedBulges[i]) + ")");
  }
  code.m_arCode.push_back(JsFormat("%s = hatch(arptHatch, ardBulge, \"%s\", %s, %s, \"%s\", %d)",
                                   {name, JsQuoted(e->patternName()), JsNum(scale), JsNum(angle), JsQuoted(layer),
                                    JsColour(e)}));
  code.m_arCode.push_back("");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbDimension* e) {
  const std::string layer = JsLayer(code, e);
  const std::string name = code.GetEntVar();
  const std::string alias = AcDbDimStyle2JScriptCode(code, e->dimensionStyle());
  const std::string text = e->dimensionTextConst();
  const std::string tail = "\"" + JsQuoted(text) + "\", \"" + JsQuoted(alias) + "\", \"" + JsQuoted(layer) + "\", " +
                           JsColour(e) + ")";
  auto P = [](const AcGePoint3d& p) { return CAcGeo3D::SetAcGePoint3D(p); };
  // The aligned kind derives from the rotated one on this host, so it is tested first.
  if (auto* al = AcDbAlignedDimension::cast(e)) {
    const std::string a = AcDb2JScriptCode(code, al->xLine1Point()), b = AcDb2JScriptCode(code, al->xLine2Point()),
                      c = AcDb2JScriptCode(code, al->dimLinePoint());
    code.m_arCode.push_back("--[dim " + P(al->xLine1Point()) + " " + P(al->xLine2Point()) + " " + P(al->dimLinePoint()) + "];");
    code.m_arCode.push_back(name + " = dim(" + a + ", " + b + ", " + c + ", " + tail);
  } else if (auto* ro = AcDbRotatedDimension::cast(e)) {
    const std::string a = AcDb2JScriptCode(code, ro->xLine1Point()), b = AcDb2JScriptCode(code, ro->xLine2Point()),
                      c = AcDb2JScriptCode(code, ro->dimLinePoint());
    const std::string r = AcDb2JScriptCode(code, ro->rotation(), 1);
    code.m_arCode.push_back("--[dim " + JsNum(ro->rotation()) + " " + P(ro->xLine1Point()) + " " +
                            P(ro->xLine2Point()) + " " + P(ro->dimLinePoint()) + "];");
    code.m_arCode.push_back(name + " = dim(" + r + ", " + a + ", " + b + ", " + c + ", " + tail);
  } else if (auto* ra = AcDbRadialDimension::cast(e)) {
    const std::string c = AcDb2JScriptCode(code, ra->center()), q = AcDb2JScriptCode(code, ra->chordPoint());
    code.m_arCode.push_back("--[dimr " + P(ra->center()) + " " + P(ra->chordPoint()) + " " + JsNum(ra->leaderLength()) + "];");
    code.m_arCode.push_back(name + " = dimr(" + c + ", " + q + ", " + JsNum(ra->leaderLength()) + ", " + tail);
  } else if (auto* di = AcDbDiametricDimension::cast(e)) {
    const AcGePoint3d mid = CAcGeo3D::GetLineMidPoint(di->chordPoint(), di->farChordPoint());
    const std::string c = AcDb2JScriptCode(code, mid), q = AcDb2JScriptCode(code, di->chordPoint());
    code.m_arCode.push_back("--[dimd " + P(mid) + " " + P(di->chordPoint()) + " " + JsNum(di->leaderLength()) + "];");
    code.m_arCode.push_back(name + " = dimd(" + c + ", " + q + ", " + JsNum(di->leaderLength()) + ", " + tail);
  } else if (auto* a3 = AcDb3PointAngularDimension::cast(e)) {
    const std::string p1 = AcDb2JScriptCode(code, a3->xLine1Point()), p2 = AcDb2JScriptCode(code, a3->xLine2Point()),
                      arc = AcDb2JScriptCode(code, a3->arcPoint()), c = AcDb2JScriptCode(code, a3->centerPoint());
    code.m_arCode.push_back("--[dima " + P(a3->centerPoint()) + " " + P(a3->xLine1Point()) + " " +
                            P(a3->xLine2Point()) + " " + P(a3->arcPoint()) + "];");
    code.m_arCode.push_back(name + " = dima(" + c + ", " + p1 + ", " + p2 + ", " + arc + ", " + tail);
  } else if (auto* a2 = AcDb2LineAngularDimension::cast(e)) {
    const std::string s1 = AcDb2JScriptCode(code, a2->xLine1Start()), e1 = AcDb2JScriptCode(code, a2->xLine1End()),
                      s2 = AcDb2JScriptCode(code, a2->xLine2Start()), e2 = AcDb2JScriptCode(code, a2->xLine2End()),
                      arc = AcDb2JScriptCode(code, a2->arcPoint());
    code.m_arCode.push_back("--[dima " + P(a2->xLine1Start()) + " " + P(a2->xLine1End()) + " " + P(a2->xLine2Start()) +
                            " " + P(a2->xLine2End()) + " " + P(a2->arcPoint()) + "];");
    code.m_arCode.push_back(name + " = dima(" + s1 + ", " + e1 + ", " + s2 + ", " + e2 + ", " + arc + ", " + tail);
  }
  code.m_arCode.push_back("");
  return name;
}

// Kinds without a call form: only their name is used.
std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbBlockReference* e) {
  JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.insert(code.m_arCode.end(), 3, "");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbRegion* e) {
  JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.insert(code.m_arCode.end(), 3, "");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbSolid* e) {
  JsLayer(code, e);
  const std::string name = code.GetEntVar();
  code.m_arCode.insert(code.m_arCode.end(), 3, "");
  return name;
}

std::string CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return "";
  std::string result;
  if (auto* x = AcDbLine::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbCircle::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbArc::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbEllipse::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbSpline::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbText::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbDimension::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbHatch::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbPolyline::cast(e)) result = AcDb2JScriptCode(code, x);
  else if (auto* x = AcDbPoint::cast(e)) result = AcDb2JScriptCode(code, x);
  e->close();
  return result;
}

void CAcDb2JsCode::AcDb2JScriptCode(CJsCode& code, AcArray<AcDbObjectId> ids) {
  for (int i = 0; i < ids.length(); ++i) AcDb2JScriptCode(code, ids[i]);
  std::vector<std::string> head;
  std::string time;
  CStringOpr::Time2CString(time, plat::OleDateTime::GetCurrentTime(), 2);
  head.push_back("----- " + time + " " + std::string(68, '-'));
  for (int i = 0; i < code.m_arVar.GetSize(); ++i)
    head.push_back(code.m_arVar[i].m_sName + " = " + code.m_arVar[i].GetValue());
  head.push_back("");
  head.push_back("pt0 = point()");
  for (int i = 0; i < code.m_arPtVar.GetSize(); ++i)
    head.push_back(code.m_arPtVar[i].m_sName + " = point(pt0) --" + code.m_arPtVar[i].m_sValue);
  head.push_back("");
  code.m_arCode.insert(code.m_arCode.begin(), head.begin(), head.end());
}
