#pragma once
// What writing drawing entities as script source collects: the source lines, the point
// and value variables they declare, and the layers, text styles and dimension styles
// they refer to. Appended to a script at the end.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JDimScaleArray.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class JScript;

class QUORCADSTD_EXPORT CJsCode {
 public:
  CJsCode();
  CJsCode(const CJsCode& other) = default;
  CJsCode& operator=(const CJsCode& other);
  virtual ~CJsCode();

  void Reset();
  // 1 when the lines, base point, value variables, text styles, layers or dimension
  // scales differ; the point variables, counter and style ids take no part.
  int operator!=(const CJsCode& other) const;
  // "id" + the entity counter, which then counts on.
  std::string GetEntVar();
  // The lines into the script's current action (a new action when there is none), the
  // layers and text styles into its lists unless their tags are there.
  void Add2JScript(JScript& script);

  std::vector<std::string> m_arCode;
  JFontArray m_arFont;
  JLayerArray m_arLayer;
  JVariableArray m_arPtVar;
  JVariableArray m_arVar;
  AcGePoint3d m_ptBase;
  int m_nEntVar = 0;
  AcArray<AcDbObjectId> m_arDimStyleId;
  JDimScaleArray m_arDimScale;
};
