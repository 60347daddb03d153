#pragma once
// Block table look-ups and block records: static members only. A null database stands
// for nothing here; the operations that take one say how they treat null.
#include <map>
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcGeMatrix3d.h"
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

  // ---- filling records ----
  // Appends a new entity to the record; with close non-zero the entity is closed. The
  // entity stays the caller's when the record does not open; a failed append deletes it.
  static AcDbObjectId AddToBlock(AcDbEntity* entity, AcDbObjectId record, int close);
  static AcDbObjectId AddToBlock(AcDbEntity* entity, std::string record, AcDbDatabase* db, int close);
  // Copies of entities of one owner into the record. The list loses, in place, what
  // does not open, proxies and erased objects.
  static AcArray<AcDbObjectId> CopyObjToBlockRecord(AcArray<AcDbObjectId>& ids, AcDbObjectId record);
  static AcArray<AcDbObjectId> CopyObjToBlockRecord(AcArray<AcDbObjectId>& ids, std::string record,
                                                    AcDbDatabase* db);
  static AcDbObjectId CopyObjToBlockRecord(AcDbObjectId id, AcDbObjectId record);
  static AcDbObjectId CopyObjToBlockRecord(AcDbObjectId id, std::string record, AcDbDatabase* db);
  // The record of that name; made empty when missing and create is non-zero.
  static AcDbObjectId CreateBlockRecord(std::string name, AcDbDatabase* db, int create);
  // A definition of copies of the entities, placed so that the base point becomes its
  // origin. replace 0 keeps an existing record of the name and returns it.
  static AcDbObjectId CreateBlockRecord(AcArray<AcDbObjectId>& ids, std::string name, AcGePoint3d base,
                                        AcDbDatabase* target, int replace);
  // A definition copied from another database, a record, or a drawing file.
  static AcDbObjectId CreateBlockRecord(AcDbDatabase* source, std::string sourceName, std::string newName,
                                        AcDbDatabase* target, int replace);
  static AcDbObjectId CreateBlockRecord(AcDbObjectId sourceRecord, AcDbDatabase* target, std::string name,
                                        int replace);
  static AcDbObjectId CreateBlockRecord(std::string file, std::string sourceName, std::string newName,
                                        AcDbDatabase* target, int replace);
  // Stores a definition made from the entities into the drawing file (kept with a
  // backup); 1 when the file was saved.
  static int CreateBlockRecord(AcArray<AcDbObjectId>& ids, std::string file, std::string name, AcGePoint3d base,
                               int replace);

  // ---- references ----
  // A reference (in no database, the caller's) with an attribute for each attribute
  // definition of the block; null when the x or y scale is below 1e-6.
  static AcDbBlockReference* NewBlockReference(AcDbObjectId record, AcGePoint3d position, double rotation,
                                               double sx, double sy, double sz);
  // The reference placed in model space of the record's drawing.
  static AcDbObjectId InsertBlockReference(AcDbObjectId record, AcGePoint3d position, double rotation, double sx,
                                           double sy, double sz);
  static AcDbObjectId InsertBlockReference(std::string name, AcGePoint3d position, double rotation, double sx,
                                           double sy, double sz, AcDbDatabase* db);
  static AcDbObjectId InsertBlockReference(AcDbObjectId record, AcGeMatrix3d transform);
  static AcDbObjectId InsertBlockReference(std::string name, AcGeMatrix3d transform, AcDbDatabase* db);
  static std::string GetBlockName(AcDbBlockReference* ref);
  static std::string GetBlockName(AcDbObjectId ref);
  // The record that owns the reference (its space), not the referenced definition.
  static AcDbObjectId GetBlockId(AcDbObjectId ref);
  static AcGePoint3d GetBlkRefPosition(AcDbObjectId ref);
  // 1 when the reference was moved.
  static int SetBlkRefPosition(AcDbObjectId ref, AcGePoint3d position);
  // -1.0 when the id is no reference.
  static double GetBlkRefRotation(AcDbObjectId ref);
  // The point entities of the definition, placed as the reference places them.
  static AcArray<AcGePoint3d> GetBlockPoints(AcDbBlockReference* ref);
  static AcArray<AcGePoint3d> GetBlockPoints(AcDbObjectId ref);
  // References of the block (name compared without case) in a space, in its order.
  static AcArray<AcDbObjectId> GetAllBlkRef(std::string block, std::string space, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetAllBlkRef(std::string block, AcDbObjectId space);

  // ---- attribute values (tags compared exactly) ----
  static AcArray<AcDbObjectId> GetAllAtt(AcDbObjectId ref);
  // Appends the tags (the list is not emptied).
  static int GetAllTag(AcDbBlockReference* ref, std::vector<std::string>& tags);
  static int GetAllTag(AcDbObjectId ref, std::vector<std::string>& tags);
  // The first attribute of the tag, constant ones too.
  static AcDbObjectId GetAttId(AcDbObjectId ref, std::string tag);
  // The text of the first non-constant attribute of the tag.
  static std::string GetAttValue(AcDbBlockReference* ref, std::string tag);
  static std::string GetAttValue(AcDbObjectId ref, std::string tag);
  // Sets the first non-constant attribute of the tag (the reference open for write);
  // 0 when none was set (no such tag, or the reference not open for write).
  static int SetAttText(AcDbBlockReference* ref, std::string tag, std::string text);
  // 0 when the lists differ in length (nothing changed).
  static int SetAttText(AcDbBlockReference* ref, std::vector<std::string>& tags, std::vector<std::string>& texts);
  // The last assignment's result; 0 for an empty map.
  static int SetAttText(AcDbBlockReference* ref, const std::map<std::string, std::string>* texts);
  static int SetAttText(AcDbObjectId ref, std::string tag, std::string text);
  static int SetAttText(AcDbObjectId ref, std::vector<std::string>& tags, std::vector<std::string>& texts);
  static int SetAttText(AcDbObjectId ref, const std::map<std::string, std::string>* texts);
  static int SetAttText(AcDbObjectId ref, std::string tag, int value);
  static int SetAttText(AcDbObjectId ref, std::string tag, double value);
  static void SetBlkRefAttVisible(AcArray<AcDbObjectId>& refs, int visible);
  static void SetBlkRefAttVisible(AcDbObjectId ref, int visible);

  // ---- exploding ----
  // Pieces in no database (the caller's): the visible attributes as texts first, then the
  // exploded geometry without attribute definitions, placed by the reference's transform.
  // The reference stays as it is. 1 when the host exploded it.
  static int ExplodeBlkRef(AcDbBlockReference* ref, AcArray<void*>& pieces);
  static int ExplodeBlkRef(AcDbObjectId ref, AcArray<void*>& pieces);
  // The pieces appended beside the reference, which stays.
  static AcArray<AcDbObjectId> ExplodeBlkRef(AcDbObjectId ref);
  // The host's own explode.
  static int ExplodeBlock(AcArray<void*>& pieces, AcDbBlockReference* ref);
  static int ExplodeBlock(AcArray<void*>& pieces, AcDbObjectId entity);
  // Copies of a definition's entities in its own coordinates; the record erased on request.
  static int ExplodeBlockRecorder(AcArray<void*>& pieces, AcDbObjectId record, int erase);

  // ---- drawing files ----
  // A reference of the block (loaded from the file's model space, or its block of that
  // name, when the drawing lacks it) in model space; with explode its pieces instead.
  static AcArray<AcDbObjectId> InsertBlock(std::string block, std::string file, AcGePoint3d position,
                                           double rotation, double sx, double sy, double sz, int explode);
  // A definition of the file's model space (named after the file when the name is empty);
  // reload makes a new one under a unique name instead of taking an existing one.
  static AcDbObjectId InsertBlockByDwgFile(std::string file, std::string block, AcDbDatabase* target, int reload);
  // A definition of one block of the file (model space for an empty source name).
  static AcDbObjectId InsertBlockByDwgFile(std::string file, std::string sourceBlock, std::string newBlock,
                                           AcDbDatabase* target, int reload);
  // ---- drawing file as a reference or as loose entities (tomodel) ----
  // The file's block (model space for an empty name) defined in target under a free name
  // after "Quorvid", then placed at the origin, or with explode its entities added loose
  // (the definition erased again with erase). The ids added to target.
  static AcArray<AcDbObjectId> InsertBlockByDwgFile(std::string file, std::string sourceBlock, int explode,
                                                    AcDbDatabase* target, int erase);

  // The absolute path of an external reference's drawing; empty when it is none.
  static std::string GetXrefFilePath(AcDbObjectId ref);
  // The drawing's preview picture, made by the host's preview module.
  static Acad::ErrorStatus MakeThumbnail(AcDbDatabase* db);

  // Erases the records of those names; names not found are passed over.
  static void delBlock(std::vector<std::string>& names, AcDbDatabase* db);
  // Kept for callers of the old instance form: does nothing.
  void DeleteBlock(AcDbDatabase* db, std::string name);
};
