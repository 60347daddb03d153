// Drawing properties read and written by scripts: text styles and layers (frame lists and
// the running script's own), two suite-wide settings and the running action's output type.
#include <cmath>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "qcentity/EntityUtil.h"
#include "qcfunc/QcFuncUtil.h"

namespace {

using qcentity::SameNoCase;

// Property names are matched the same way (without regard to case) when reading and
// writing, so every property a script can read it can also write.
enum class FontProp { kNone, kHeight, kFactor, kFont, kBigFont, kStyle };
enum class LayerProp { kNone, kName, kColor, kLineType, kLineFile, kLineView };

FontProp FontProperty(const std::string& p) {
  if (SameNoCase(p, "Height")) return FontProp::kHeight;
  if (SameNoCase(p, "Factor")) return FontProp::kFactor;
  if (SameNoCase(p, "Shx") || SameNoCase(p, "Font")) return FontProp::kFont;
  if (SameNoCase(p, "BigShx")) return FontProp::kBigFont;
  if (SameNoCase(p, "text")) return FontProp::kStyle;
  return FontProp::kNone;
}

LayerProp LayerProperty(const std::string& p) {
  if (SameNoCase(p, "layer")) return LayerProp::kName;
  if (SameNoCase(p, "Color")) return LayerProp::kColor;
  if (SameNoCase(p, "LineType")) return LayerProp::kLineType;
  if (SameNoCase(p, "LtFile")) return LayerProp::kLineFile;
  if (SameNoCase(p, "LtView")) return LayerProp::kLineView;
  return LayerProp::kNone;
}

bool IsSys(const std::string& p) { return SameNoCase(p, "Sys") || SameNoCase(p, "System"); }

// The script document of the run in progress, null without one.
JScript* RunScript() {
  CRunningScript* rs = RunningScript();
  if (!rs->m_bActive) return nullptr;
  return rs->m_pCurScript ? rs->m_pCurScript : rs->m_pScript;
}

std::string FontField(const JFont& f, FontProp p) {
  switch (p) {
    case FontProp::kHeight:
      return qcfunc::Num(f.Height);
    case FontProp::kFactor:
      return qcfunc::Num(f.WidthFactor);
    case FontProp::kFont:
      return f.FontName;
    case FontProp::kBigFont:
      return f.BigFontName;
    case FontProp::kStyle:
      return f.StyleName;
    case FontProp::kNone:
      break;
  }
  return std::string();
}

std::string LayerField(const JLayer& l, LayerProp p) {
  switch (p) {
    case LayerProp::kName:
      return l.Name;
    case LayerProp::kColor:
      return qcfunc::Num(l.Color);
    case LayerProp::kLineType:
      return l.LineType;
    case LayerProp::kLineFile:
      return l.LineFile;
    case LayerProp::kLineView:
      return l.LineView;
    case LayerProp::kNone:
      break;
  }
  return std::string();
}

void SetFontField(JFont& f, FontProp p, const std::string& v) {
  switch (p) {
    case FontProp::kHeight:
      f.Height = qcfunc::ReadNum(v);
      break;
    case FontProp::kFactor:
      f.WidthFactor = qcfunc::ReadNum(v);
      break;
    case FontProp::kFont:
      f.FontName = v;
      break;
    case FontProp::kBigFont:
      f.BigFontName = v;
      break;
    case FontProp::kStyle:
      f.StyleName = v;
      break;
    case FontProp::kNone:
      break;
  }
}

void SetLayerField(JLayer& l, LayerProp p, const std::string& v) {
  switch (p) {
    case LayerProp::kName:
      l.Name = v;
      break;
    case LayerProp::kColor:
      l.Color = qcfunc::ReadInt(v);
      break;
    case LayerProp::kLineType:
      l.LineType = v;
      break;
    case LayerProp::kLineFile:
      l.LineFile = v;
      break;
    case LayerProp::kLineView:
      l.LineView = v;
      break;
    case LayerProp::kNone:
      break;
  }
}

// The style of that symbol with the script's own list over the user's over the system's.
const JFont* FindFont(const std::string& symbol) {
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  const JFont* found = nullptr;
  for (const JFontArray* list : {&frame->m_arSysFont, &frame->m_arUserFont}) {
    const int i = list->FindStyleBySymbol(symbol);
    if (i >= 0) found = &(*list)[static_cast<std::size_t>(i)];
  }
  if (JScript* s = RunScript()) {
    const int i = s->m_fonts.FindStyleBySymbol(symbol);
    if (i >= 0) found = &s->m_fonts[static_cast<std::size_t>(i)];
  }
  return found;
}

const JLayer* FindLayer(const std::string& symbol) {
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  const JLayer* found = nullptr;
  for (JLayerArray* list : {&frame->m_arSysLayer, &frame->m_arUserLayer}) {
    const int i = list->FindStyleBySymbol(symbol, 0);
    if (i >= 0) found = &(*list)[static_cast<std::size_t>(i)];
  }
  if (JScript* s = RunScript()) {
    const int i = s->m_layers.FindStyleBySymbol(symbol, 0);
    if (i >= 0) found = &s->m_layers[static_cast<std::size_t>(i)];
  }
  return found;
}

}  // namespace

void CRunJImage::JsGetProperty() {
  const std::string object = qcfunc::Param(0), prop = qcfunc::Param(1);
  std::string answer;
  if (IsSys(prop)) {
    if (SameNoCase(object, "TrueType"))
      answer = qcfunc::Num(STDGlobeInfo()->m_dTrueTypeScale);
    else if (SameNoCase(object, "SoftName"))
      answer = STDGlobeInfo()->m_sSoftName;
  } else if (const FontProp fp = FontProperty(prop); fp != FontProp::kNone) {
    if (const JFont* f = FindFont(object)) answer = FontField(*f, fp);
  } else if (const LayerProp lp = LayerProperty(prop); lp != LayerProp::kNone) {
    if (const JLayer* l = FindLayer(object)) answer = LayerField(*l, lp);
  }
  qcfunc::Answer(answer);
}

void CRunJImage::JsSetProperty() {
  const std::string object = qcfunc::Param(0), prop = qcfunc::Param(1), value = qcfunc::Param(2);
  if (IsSys(prop)) {
    if (SameNoCase(object, "TrueType")) {
      CSTDGlobeInfo* globe = STDGlobeInfo();
      double scale = qcfunc::ReadNum(value);
      CSTDGlobeInfo::ValidDivisor(scale);
      globe->m_dTrueTypeScale = scale;
      CDataFile(globe->GetCfgsFile()).SetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", scale);
    }
    return;
  }
  JScript* script = RunScript();
  if (!script) return;
  if (object == "<sys>" && prop == "<outType>") {
    if (script->IsValidAct())
      script->m_actions[static_cast<std::size_t>(script->m_nCurAction)].m_nKind =
          qcfunc::ReadInt(value);
    return;
  }
  // Only the script's own styles and layers change; none is created.
  if (const FontProp fp = FontProperty(prop); fp != FontProp::kNone) {
    for (JFont& f : script->m_fonts)
      if (f.TextTag == object) SetFontField(f, fp, value);
  } else if (const LayerProp lp = LayerProperty(prop); lp != LayerProp::kNone) {
    for (JLayer& l : script->m_layers)
      if (l.LayerTag == object) SetLayerField(l, lp, value);
  }
}
