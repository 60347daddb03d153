#pragma once
// The drawing settings of one drawing: the scales and the current option set kept as
// extended data on the drawing's layer "0", read back with the settings file's values
// as the fallback, and the logical layers, text styles and dimension style of the
// settings made into the drawing's records. A null database is the working one.
#include <string>

#include "QuorCADStd/CAcTextStyle.h"
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JDimScale.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"

class QUORCADSTD_EXPORT CAcDwgSet : public CJDwgSet {
 public:
  CAcDwgSet() = default;
  ~CAcDwgSet() override;

  // Fields of one option item in its stored text.
  static constexpr const char* kOptionSeparator = "::>>";

  // The layer "0" record, open for read or write; the caller closes it.
  static AcDbObject* GetAcDbSaveRecord(int forRead, AcDbDatabase* db);
  // The current options: the number of items the bill then holds; 0 without a current
  // document. Options too long for extended data are kept in a record of the layer's
  // extension dictionary instead, under the same name.
  static int GetCurrentOptions(BillRecord& options, AcDbDatabase* db);
  static int SetCurrentOptions(BillRecord& options, AcDbDatabase* db);
  static std::string GetCurrentSelect(AcDbDatabase* db);
  static int SetCurrentSelect(std::string name, AcDbDatabase* db);
  // A stored scale that is no positive number counts as none stored.
  static double GetDrawScale(AcDbDatabase* db);
  static double GetPlotScale(AcDbDatabase* db);
  static int SetDrawScale(double scale, AcDbDatabase* db);
  static int SetPlotScale(double scale, AcDbDatabase* db);
  // Unit kinds 0, 1, 2 fix the scales (1, 10, 1000); others keep the stored ones. A kind
  // above 9 asks for kind - 10; the stored kind is what *kind receives.
  static double GetUnitScale(int* kind, double* drawingUnitScale, double* unitScale,
                             AcDbDatabase* db);
  static double GetUnitScale(int kind, AcDbDatabase* db);
  static int SetUnitScale(int kind, double drawingUnitScale, double unitScale, AcDbDatabase* db);
  // The base line-type scale, times the plot scale when the file says so.
  static double GetLineScale(double* baseScale, int* byPlot);
  static AcDbObjectId GetLayer(std::string logicalName, AcDbDatabase* db);
  static CAcTextStyle GetAcTextStyle(std::string logicalName, AcDbDatabase* db);
  static AcDbObjectId GetTextStyle(std::string logicalName, AcDbDatabase* db);
  static AcDbObjectId GetDimStyle(std::string logicalName, JDimScale scale, AcDbDatabase* db);
  static int ReadLineTypeFile(JLayerArray& layers, std::string file);
};
