#pragma once
// Drawing entities written as script source that rebuilds them relative to a base
// point: static members only, each appending its lines to a CJsCode.
#include <string>

#include "QuorCADStd/CJsCode.h"
#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class AcDbArc;
class AcDbBlockReference;
class AcDbCircle;
class AcDbDimension;
class AcDbEllipse;
class AcDbHatch;
class AcDbLine;
class AcDbPoint;
class AcDbPolyline;
class AcDbRegion;
class AcDbSolid;
class AcDbSpline;
class AcDbText;

class QUORCADSTD_EXPORT CAcDb2JsCode {
 public:
  CAcDb2JsCode() = default;
  CAcDb2JsCode(const CAcDb2JsCode&) = default;
  CAcDb2JsCode& operator=(const CAcDb2JsCode&) = default;
  virtual ~CAcDb2JsCode();

  // Every entity of the list, then the heading lines (time, value variables, pt0 and the
  // point variables) in front of everything written.
  static void AcDb2JScriptCode(CJsCode& code, AcArray<AcDbObjectId> ids);
  // One entity by id: its name, "" when it cannot be opened or its kind is not written.
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbObjectId id);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbLine* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbCircle* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbArc* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbEllipse* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbSpline* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbText* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbDimension* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbHatch* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbPolyline* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbPoint* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbBlockReference* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbRegion* e);
  static std::string AcDb2JScriptCode(CJsCode& code, AcDbSolid* e);
  // A point in world coordinates: its variable, declared with its moves from the base.
  static std::string AcDb2JScriptCode(CJsCode& code, AcGePoint3d p);
  // A number of a kind (0 length, 1 angle, 2 radius, 3 text height, 4 width factor): a
  // variable, its negation, or for a new angle an expression of PI.
  static std::string AcDb2JScriptCode(CJsCode& code, double v, int kind);
  static std::string AcDbLayer2JScriptCode(CJsCode& code, AcDbObjectId layer);
  static std::string AcDbTextStyle2JScriptCode(CJsCode& code, AcDbObjectId style);
  static std::string AcDbDimStyle2JScriptCode(CJsCode& code, AcDbObjectId style);
  static std::string GetJsCodeAngle(double a);
  static std::string GetJsCodeValue(double v);
  static std::string GetJsCodeValue(double v, int kind);
  static std::string GetJsCodeType(int kind);
};
