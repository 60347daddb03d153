#pragma once
// Block table look-ups and block records: static members only. A null database stands
// for nothing here; the operations that take one say how they treat null.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcadErrorStatus.h"

class QUORCADSTD_EXPORT CAcBlockOpr {
 public:
  CAcBlockOpr() = default;
  virtual ~CAcBlockOpr();

  // The record of that name; the id stays as it was unless found.
  static Acad::ErrorStatus getBlockId(AcDbObjectId& id, std::string name, AcDbDatabase* db);
  static AcDbObjectId getBlockId(std::string name, AcDbDatabase* db);
  static int hasBlockName(std::string name, AcDbDatabase* db);
  // The base name, or the base name followed by 1, 2, … that no record bears yet.
  static std::string getBlockName(std::string base, AcDbDatabase* db);
  // Every record's name (spaces and anonymous ones too); the count, -1 when the table
  // cannot be read, 0 (list untouched) for a null database.
  static int GetAllBlcokName(std::vector<std::string>& names, AcDbDatabase* db);
  // The same without anonymous records and names starting with "*".
  static int GetAllNamedBlcokName(std::vector<std::string>& names, AcDbDatabase* db);

  static std::string GetBlkRecName(AcDbObjectId record);
  static std::string GetBlkRecComments(AcDbObjectId record);
  static AcGePoint3d GetBlkRecOrigin(AcDbObjectId record);
  static Acad::ErrorStatus SetBlkRecOrigin(AcDbObjectId record, AcGePoint3d origin);
  // Moves the record's entities so that its origin becomes (0,0,0) and the geometry keeps
  // its place relative to the insertion point.
  static void SetBlkRecOrigin(AcDbObjectId record);

  static AcArray<AcDbObjectId> GetMembersInBlock(AcDbObjectId record);
  static AcArray<AcDbObjectId> GetMembersInBlock(std::string name, AcDbDatabase* db);

  // The block record of the active layout of the working database.
  static AcDbObjectId GetActiveLayoutBlkID();
  // Block records that are layouts, and their layout objects.
  static AcArray<AcDbObjectId> GetBlkIdIsLayout(AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetLayoutBlkID(AcDbDatabase* db);

  // Erases the records of those names; names not found are passed over.
  static void delBlock(std::vector<std::string>& names, AcDbDatabase* db);
  // Kept for callers of the old instance form: does nothing.
  void DeleteBlock(AcDbDatabase* db, std::string name);
};
