#pragma once
// The drawing settings every deliverable draws with: line width, decimals, scales and
// units from the CAD configuration file, and the logical layers, text styles and the
// dimension style that the frame settings object loads once. Drawing code asks for a
// logical layer or text style by its symbol; a system record may stand for a user
// record. Static operations only; the CAD plug-ins derive their own class from it.
#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CJSysVar.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JDimStyle.h"

class QUORFRAME_EXPORT CJDwgSet : public CJSysVar {
 public:
  CJDwgSet() = default;
  ~CJDwgSet() override;

  // The CAD configuration file.
  static std::string GetSettingFile();

  static double GetLineWidth();  // "DWG_D_LINE_WIDTH", 0.5
  static int GetDecPlaces();     // "DWG_N_DEC_PLACES", -1
  static double GetDrawScale();  // "DWG_D_DRAW_SCALE", 1.0
  static double GetPlotScale();  // "DWG_D_PLOT_SCALE", 1.0
  static int SetDrawScale(double scale);
  static int SetPlotScale(double scale);

  // Unit codes: 0 mm, 1 cm (unit scale 10), 2 m (1000), others the stored CAD scale and
  // unit scale. Returns unit scale / CAD scale; every pointer may be null. A unit code
  // of 10 or more forces the unit code - 10 (the stored code is still written back).
  static int SetUnitScale(int unitCode, double cadScale, double unitScale);
  static double GetUnitScale(int* unitCode, double* cadScale, double* unitScale);
  // The ratio for a given unit code; a negative code takes the stored unit.
  static double GetUnitScale(int unitCode);

  // The system record of that symbol (exact match), or the user record it stands for;
  // an empty record when no system record has the symbol. Text styles come back valid.
  static JLayer GetLayerParam(const std::string& symbol);
  static JFont GetTextParam(const std::string& symbol);
  // There is one dimension style; the name is not consulted.
  static JDimStyle GetDimStyleParam(const std::string& name);
  // Each entry, or the user record it stands for.
  static JLayerArray GetNoLogicLayer(JLayerArray& list);
  static JFontArray GetNoLogicFont(JFontArray& list);
};
