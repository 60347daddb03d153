#pragma once
// The drawing's text style table: styles made from the suite's records and read back,
// found by name, and the length of a text drawn in a style. A null database is the
// working one.
#include <string>

#include "QuorCADStd/CAcTextStyle.h"
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JFontArray.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"

class AcDbTextStyleTableRecord;

class QUORCADSTD_EXPORT CAcTextOpr {
 public:
  CAcTextOpr() = default;
  virtual ~CAcTextOpr();

  // Makes the style, or with modify updates an existing one's fonts and width factor
  // (the height stays: texts give their own). *created is 1 for a new style.
  static AcDbObjectId AddTextStyle(const char* name, const char* font, const char* bigFont,
                                   double height, double widthFactor, AcDbDatabase* db, int modify,
                                   int* created = nullptr);
  static AcDbObjectId AddTextStyle(JFont& font, AcDbDatabase* db, int* created = nullptr);
  static AcDbObjectId SetTextStyle(JFont& font, AcDbDatabase* db, int* created = nullptr);
  // One id per record, or with newOnly the new styles only.
  static AcArray<AcDbObjectId> AddTextStyle(JFontArray& fonts, AcDbDatabase* db, int newOnly);
  static AcArray<AcDbObjectId> SetTextStyle(JFontArray& fonts, AcDbDatabase* db, int newOnly);
  // Fills the record from an open style record, which it closes.
  static void GetTextStyle(JFont& font, AcDbTextStyleTableRecord* record, AcDbDatabase* db);
  static void GetTextStyle(JFont& font, AcDbObjectId id, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetTextStyle(JFontArray& fonts, AcDbDatabase* db);
  static AcDbObjectId GetTextStyleId(const char* name, AcDbDatabase* db);
  static int GetTextHeightAndFactor(AcDbObjectId id, double& height, double& widthFactor);
  // Measured on a text entity drawn at the origin and taken away again; leading spaces
  // or tabs make every space (tab) count as one (two) full-width characters.
  static double GetTextLength(std::string text, CAcTextStyle style, AcDbDatabase* db);
  // Measured by the font alone, without a drawing.
  static double GetTextLength(std::string text, JFont font);
};
