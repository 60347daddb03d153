#pragma once
// Dimension styles between the suite's entity model and a drawing, and the arrow blocks
// they name: static members only. Lengths of a model style are at scale 1; a drawing's
// record holds them multiplied by the scale.
#include <string>

#include "QuorCADStd/CAcTextStyle.h"
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorView/JDimScale.h"
#include "QuorView/JDimStyle.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcDbSymbolTableRecords.h"

class QUORCADSTD_EXPORT CAcDimOpr {
 public:
  CAcDimOpr() = default;
  virtual ~CAcDimOpr();

  // Reads the record (open for read) into the style and closes the record. A scale
  // below 1e-5 counts as 1. The database is not used.
  static void GetDimStyle(JDimStyle& style, AcDbDimStyleTableRecord* record, double scale,
                          AcDbDatabase* db);
  // The same by id; an id that does not open as a dimension style leaves the style as it was.
  static void GetDimStyle(JDimStyle& style, AcDbObjectId id, double scale, AcDbDatabase* db);
  // Writes the style into the record (open for write, left open), lengths times the
  // scale; the arrow block is found or made in db (null: the working drawing).
  static void SetDimStyle(AcDbDimStyleTableRecord* record, const JDimStyle& style, double scale,
                          AcDbDatabase* db);

  // The style of that name: an existing one is returned unchanged; a new one gets the
  // linear factor, the text style and the model style at the scale. *created (when
  // given) tells which. The null id when the table does not open for write (with a
  // message), for a scale below 1e-5 or a name the drawing refuses.
  static AcDbObjectId addDimStyle(JDimStyle& style, CAcTextStyle text, std::string name,
                                  double linearFactor, double scale, AcDbDatabase* db,
                                  int* created);
  // Named by the model style for the three numbers, or by *name when that is not empty
  // (an empty *name receives the generated one); linear factor first / second / third,
  // scale second. The null id when the second or third number is 0.
  static AcDbObjectId addDimStyle(JDimStyle& style, CAcTextStyle text, double first, double second,
                                  double third, AcDbDatabase* db, std::string* name, int* created);
  // The same with the dimension scale's own name and numbers.
  static AcDbObjectId addDimStyle(JDimScale& scale, CAcTextStyle text, AcDbDatabase* db,
                                  int* created);

  // The style of that name in db (null: the working drawing); null when absent.
  static AcDbObjectId GetDimStyleId(const char* name, AcDbDatabase* db);
  // The styles whose names start with the prefix (letter case counts), in table order;
  // every style for an empty prefix. The database must be given.
  static AcArray<AcDbObjectId> GetDatabaseDimStyle(std::string prefix, AcDbDatabase* db);

  // The arrow block of that name: a block the drawing has, else the host's standard
  // arrow, else a block of the library's own (a diagonal stroke) named "_QR_" + name,
  // made once per name. db null: the working drawing. Null when none can be had.
  static AcDbObjectId AddArrowId(const char* name, AcDbDatabase* db);
};
