#pragma once
// Small services of the drawing operations that the other operation classes share.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/adsdef.h"

class AcDbDwgFiler;
class BillItem;
class BillRecord;
class JPoint3d;
class JPoint3dArray;
class JScript;

class QUORCADSTD_EXPORT CAcOpr {
 public:
  CAcOpr() = default;
  virtual ~CAcOpr();

  // The owner all the objects share; null for an empty list, an object that does not
  // open, or owners that differ.
  static AcDbObjectId GetObjectOwnerId(AcArray<AcDbObjectId> ids);
  // The database open mode of a share flag (0x10, 0x20, 0x40).
  static AcDbDatabase::OpenMode DbOpenMode(int share);
  // "*Paper_Space" while a layout's paper space is the current viewport, else "*Model_Space".
  static std::string GetCurSpace(AcDbDatabase* db);
  // Copies the source's extended data (all applications) onto the target, registering the
  // applications in the target's drawing first. 0 for a null object, else 1.
  static int CopyXData(AcDbObject* source, AcDbObject* target);
  // The drawing file's database: the open document's own when the host has the file open
  // (fromDocument 1, made current when activate is non-zero), else a side database the
  // caller deletes (fromDocument 0). 0 with a null database when it cannot be read.
  static int ReadFileDwg(AcDbDatabase*& db, int& fromDocument, std::string file, int activate);

  // ---- documents and selection sets ----
  // The file of the drawing document that holds the database; "" for a side database.
  static std::string GetDocFilename(AcDbDatabase* db);
  // The members' ids in set order; 1 when there is any.
  static int GetIdArray(ads_name set, AcArray<AcDbObjectId>& ids);

  // ---- filing items of the custom entities ----
  // The suite's values in a custom entity's binary stream. Integers and counts are 16-bit
  // unsigned on disk: a value or count that does not fit is not written; the filer gets
  // eFilerError and the caller's dwgOutFields answers it, so nothing wraps.
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, int value);
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, int& value);
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, const std::string& text);
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, std::string& text);
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, const BillItem& item);
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, BillItem& item);
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, const BillRecord& bill);
  // Empties the bill first.
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, BillRecord& bill);
  // The three coordinates; formulas on the axes are not filed.
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, const JPoint3d& point);
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, JPoint3d& point);
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, const JPoint3dArray& points);
  // Appends to the list as it stands.
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, JPoint3dArray& points);
  // The whole script as its hexadecimal text, in pieces of 5000 characters.
  static Acad::ErrorStatus writeItem(AcDbDwgFiler* filer, const JScript& script);
  static Acad::ErrorStatus readItem(AcDbDwgFiler* filer, JScript& script);
  // A text in pieces (count, then the pieces); a failure shows in the filer's status only.
  static Acad::ErrorStatus writeBigString(AcDbDwgFiler* filer, const std::string& text, int pieceLength);
  static Acad::ErrorStatus readBigString(AcDbDwgFiler* filer, std::string& text);
  // A 16-bit count: eFilerError in the filer (and nothing written) above 65535.
  static Acad::ErrorStatus writeCount16(AcDbDwgFiler* filer, size_t count);
};
