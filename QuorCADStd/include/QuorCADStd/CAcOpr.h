#pragma once
// Small services of the drawing operations that the other operation classes share.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/adsdef.h"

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
};
