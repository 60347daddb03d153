/*
 * Serves drawing settings from two sources. Line width, decimal places and units are read from the
 * configuration file through a short-lived CDataFile, while the draw and plot scales go through
 * GetVar and SetVar. Layers, fonts and the dimension style come from the shared CFrameGlobeInfo
 * object, whose InitDwgSetting is called before its lists are touched. A system layer or font may
 * point to a user one, and the look-ups follow that pointer once and return copies.
 */
#include "QuorFrame/CJDwgSet.h"

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

constexpr const char* kSection = "FKEY_BASE_CFG";

// The system record's sByName is the key into the user list. A target with an empty tag counts as
// not found, and the system record is then returned with its redirection fields still set. The
// target's own bByUser is not followed.
template <class Rec, class List>
Rec Resolve(const List& sys, const List& user, const std::string& symbol,
            Rec (List::*get)(const std::string&) const, const std::string& (*tag)(const Rec&)) {
  Rec rec = (sys.*get)(symbol);
  if (rec.bByUser == 1) {
    Rec target = (user.*get)(rec.sByName);
    if (!tag(target).empty()) return target;
  }
  return rec;
}

const std::string& LayerTag(const JLayer& l) { return l.LayerTag; }
const std::string& FontTag(const JFont& f) { return f.TextTag; }

}  // namespace

CJDwgSet::~CJDwgSet() = default;

std::string CJDwgSet::GetSettingFile() { return STDGlobeInfo()->GetCfgsFile(); }

double CJDwgSet::GetLineWidth() {
  return CDataFile(GetSettingFile()).GetData(kSection, "DWG_D_LINE_WIDTH", 0.5);
}

int CJDwgSet::GetDecPlaces() {
  return CDataFile(GetSettingFile()).GetData(kSection, "DWG_N_DEC_PLACES", -1);
}

double CJDwgSet::GetDrawScale() {
  double scale = 1.0;
  GetVar("DWG_D_DRAW_SCALE", scale);
  return scale;
}

double CJDwgSet::GetPlotScale() {
  double scale = 1.0;
  GetVar("DWG_D_PLOT_SCALE", scale);
  return scale;
}

int CJDwgSet::SetDrawScale(double scale) {
  SetVar("DWG_D_DRAW_SCALE", scale);
  return 1;
}

int CJDwgSet::SetPlotScale(double scale) {
  SetVar("DWG_D_PLOT_SCALE", scale);
  return 1;
}

int CJDwgSet::SetUnitScale(int unitCode, double cadScale, double unitScale) {
  CDataFile file(GetSettingFile());
  file.SetData(kSection, "DWG_N_UNIT_SCALE", unitCode);
  file.SetData(kSection, "DWG_D_UNIT_CAD_SCALE", cadScale);
  file.SetData(kSection, "DWG_D_UNIT_SCALE", unitScale);
  return 1;
}

// An incoming *unitCode of 10 or more selects code *unitCode - 10 for this call; a smaller one is
// ignored in favour of the stored code. Codes 0, 1 and 2 have fixed factors, others use the stored
// pair: cad 2 and unit 100 give 50.
double CJDwgSet::GetUnitScale(int* unitCode, double* cadScale, double* unitScale) {
  const bool forced = unitCode && *unitCode >= 10;
  CDataFile file(GetSettingFile());
  const int stored = file.GetData(kSection, "DWG_N_UNIT_SCALE", 0);
  double cad = file.GetData(kSection, "DWG_D_UNIT_CAD_SCALE", 1.0);
  double unit = file.GetData(kSection, "DWG_D_UNIT_SCALE", 1.0);
  const int code = forced ? *unitCode - 10 : stored;
  if (code == 0 || code == 1 || code == 2) {
    cad = 1.0;
    unit = code == 0 ? 1.0 : code == 1 ? 10.0 : 1000.0;
  }
  // Keeps the division below away from zero, negative and tiny divisors.
  if (cad < 0.00001) cad = 1.0;
  // The stored code is written back even when another was forced, so the caller's variable
  // changes.
  if (unitCode) *unitCode = stored;
  if (cadScale) *cadScale = cad;
  if (unitScale) *unitScale = unit;
  return unit / cad;
}

// Adding 10 marks the code as forced: 1 becomes 11, is decoded to 1 again and gives 10.0.
double CJDwgSet::GetUnitScale(int unitCode) {
  int code = unitCode + 10;
  return GetUnitScale(&code, nullptr, nullptr);
}

JLayer CJDwgSet::GetLayerParam(const std::string& symbol) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->InitDwgSetting();
  return Resolve<JLayer, JLayerArray>(f->m_arSysLayer, f->m_arUserLayer, symbol,
                                      &JLayerArray::GetStyleBySymbol, &LayerTag);
}

JFont CJDwgSet::GetTextParam(const std::string& symbol) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->InitDwgSetting();
  JFont font = Resolve<JFont, JFontArray>(f->m_arSysFont, f->m_arUserFont, symbol,
                                          &JFontArray::GetStyleBySymbol, &FontTag);
  font.ValidData();
  return font;
}

JDimStyle CJDwgSet::GetDimStyleParam(const std::string&) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->InitDwgSetting();
  return f->m_dimStyle;
}

// Makes the same substitution as Resolve for a whole list, keeping its order and length.
JLayerArray CJDwgSet::GetNoLogicLayer(JLayerArray& list) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->InitDwgSetting();
  JLayerArray out;
  for (const JLayer& l : list) {
    JLayer user = l.bByUser == 1 ? f->m_arUserLayer.GetStyleBySymbol(l.sByName) : JLayer();
    out.push_back(l.bByUser == 1 && !user.LayerTag.empty() ? user : l);
  }
  return out;
}

JFontArray CJDwgSet::GetNoLogicFont(JFontArray& list) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->InitDwgSetting();
  JFontArray out;
  for (const JFont& s : list) {
    JFont user = s.bByUser == 1 ? f->m_arUserFont.GetStyleBySymbol(s.sByName) : JFont();
    out.push_back(s.bByUser == 1 && !user.TextTag.empty() ? user : s);
  }
  return out;
}
