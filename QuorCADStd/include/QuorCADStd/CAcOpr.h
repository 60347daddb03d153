#pragma once
// Small services of the drawing operations that the other operation classes share.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/BillRecord.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"
#include "cadhost/adsdef.h"

namespace plat {
class CArchive;
}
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
  // ---- extended data and dictionaries ----
  // Application names are cut to kAppNameMax characters, on writing and on reading.
  static constexpr std::size_t kAppNameMax = 32;
  // What the drawing format keeps: a text group of extended data holds at most 255
  // bytes as the file writes it (characters outside its code page take an escape each),
  // one object's extended data at most about 16 KB. Writers that would pass either
  // refuse (0) and leave the object as it was.
  static constexpr std::size_t kXDataTextMax = 255;
  static constexpr std::size_t kXDataObjectMax = 16383;
  // Items of a bill in extended data: name, separator, value.
  static constexpr const char* kBillSeparator = "<<<|||>>>";

  static int RegApp(std::string name, AcDbDatabase* db);
  static int GetAllAppName(std::vector<std::string>& names, AcDbDatabase* db);
  static int CopyRegAppTable(AcDbDatabase* source, AcDbDatabase* target);

  // The general writer: values behind the application's old ones (replace 0) or in
  // their place. 1, or 0 when the data would pass the format's limits or the host
  // refuses it (the object then keeps its data).
  static int SetXdata(AcDbObject* obj, std::string app, resbuf* values, int replace);
  // The texts as groups 1000, in place of the application's data; an empty list removes it.
  static int SetXdata(AcDbObject* obj, std::string app, const std::vector<std::string>& values);
  static int SetXdata(AcDbObject* obj, std::string app, std::string value);
  // One text per item: name, separator, value (separators inside them escaped).
  static int SetXdata(BillRecord& record, AcDbObject* obj, std::string app);
  static int SetXdata(AcDbObjectId id, std::string app, resbuf* values, int replace);
  static int SetXdata(AcDbObjectId id, std::string app, const std::vector<std::string>& values);
  static int SetXdata(AcDbObjectId id, std::string app, std::string value);
  static int SetXdata(BillRecord& record, AcDbObjectId id, std::string app);
  static int SetXdata(BillRecord& record, const AcArray<AcDbObjectId>& ids, std::string app);
  static int SetXdata(const AcArray<AcDbObjectId>& ids, std::string app, std::string value);
  static int SetXdata(const AcArray<AcDbObjectId>& ids, std::string app,
                      const std::vector<std::string>& values);
  static int SetXdata(AcArray<void*>& objects, std::string app, std::string value);

  // Every value behind the application name as text (numbers written out, control and
  // binary groups skipped). 1, or 0 when the object has no data of the application.
  static int GetXdata(AcDbObject* obj, std::string app, std::vector<std::string>& values);
  static std::string GetXdata(AcDbObject* obj, std::string app);
  static std::string GetXdata(AcDbObjectId id, std::string app);
  static int GetXdata(AcDbObjectId id, std::string app, std::vector<std::string>& values);
  // Appends; 1 when every object gave data.
  static int GetXdata(const AcArray<AcDbObjectId>& ids, std::string app,
                      std::vector<std::string>& values);
  static void GetXdata(BillRecord& record, AcDbObject* obj, std::string app);
  static void GetXdata(BillRecord& record, AcDbObjectId id, std::string app);
  // The record of the last object that opens.
  static void GetXdata(BillRecord& record, const AcArray<AcDbObjectId>& ids, std::string app);

  static int DeleteXData(AcDbObject* obj, std::string app);
  static int DeleteXData(AcDbObjectId id, std::string app);
  static int DeleteAllXData(AcDbObject* obj);
  static int DeleteAllXData(AcDbObjectId id);
  static int CopyXData(AcDbObjectId source, AcDbObjectId target);

  // A record under the key of the object's extension dictionary (made when missing),
  // in place of one stored there before. 0 when the dictionary cannot be made or opened.
  static int SetXDict(AcDbObject* obj, std::string key, resbuf* data);
  static int SetXDict(AcDbObject* obj, std::string key, const std::vector<std::string>& values);
  // The text in pieces of at most kXDictPiece characters, one group 1000 each.
  static int SetXDict(AcDbObject* obj, std::string key, std::string text);
  static int SetXDict(AcDbObjectId id, std::string key, resbuf* data);
  static int SetXDict(AcDbObjectId id, std::string key, const std::vector<std::string>& values);
  static int SetXDict(AcDbObjectId id, std::string key, std::string text);
  static constexpr std::size_t kXDictPiece = 65535;
  // The caller frees the data with acutRelRb.
  static int GetXDict(AcDbObject* obj, std::string key, resbuf*& data);
  static int GetXDict(AcDbObject* obj, std::string key, std::string& text);
  static int GetXDict(AcDbObject* obj, std::string key, std::vector<std::string>& values);
  static int GetXDict(AcDbObjectId id, std::string key, resbuf*& data);
  static int GetXDict(AcDbObjectId id, std::string key, std::string& text);
  static int GetXDict(AcDbObjectId id, std::string key, std::vector<std::string>& values);

  // Records in sub-dictionaries of the working drawing's named object dictionary.
  static int AddXrecordToNameDictionary(std::string dict, std::string key, resbuf* data);
  static int AddXrecordToNameDictionary(std::string dict, std::string key,
                                        const std::vector<std::string>& values);
  static int GetRbchainInNameDictionary(std::string dict, std::string key, resbuf*& data);
  static int GetRbchainInNameDictionary(std::string dict, std::string key,
                                        std::vector<std::string>& values);
  static int GetKeysInNameDictionary(std::string dict, std::vector<std::string>& keys);
  static int CheckKeyExistInNameDictionary(std::string key);
  static int RemoveXrecordFromNameDictionary(std::string dict, std::string key);
  // 1 when wipeout frames are shown (also when the drawing has no wipeout settings).
  static int GetWipeFrameState(AcDbDatabase* db);

  // ---- result buffers, handles and id lists ----
  // The first buffer of the group code: its value out (RTNORM), or RTERROR with the
  // value untouched. Integers are the 16-bit field.
  static int GetListValue(resbuf* list, int code, int& value);
  static int GetListValue(resbuf* list, int code, int64_t* const name);
  static int GetListValue(resbuf* list, int code, double& value);
  static int GetListValue(resbuf* list, int code, double* const point);
  static int GetListValue(resbuf* list, int code, std::string& value);
  static int SetListValue(resbuf* list, int code, int value);
  static int SetListValue(resbuf* list, int code, const int64_t* name);
  static int SetListValue(resbuf* list, int code, double value);
  static int SetListValue(resbuf* list, int code, const double* point);
  static int SetListValue(resbuf* list, int code, std::string value);
  // The same on an entity's definition list; setters write it back (acdbEntMod).
  static int GetEntValue(const int64_t* ent, int code, int& value);
  static int GetEntValue(const int64_t* ent, int code, int64_t* const name);
  static int GetEntValue(const int64_t* ent, int code, double& value);
  static int GetEntValue(const int64_t* ent, int code, double* const point);
  static int GetEntValue(const int64_t* ent, int code, std::string& value);
  static int SetEntValue(const int64_t* ent, int code, int value);
  static int SetEntValue(const int64_t* ent, int code, double value);
  static int SetEntValue(const int64_t* ent, int code, const double* point);
  static int SetEntValue(const int64_t* ent, int code, std::string value);
  // The value kind of a group code: 3 text, 1 point, 0 real, 2 16-bit, 5 32-bit,
  // 6 bytes, 7 object id or handle, -1 none.
  static int GetDxfType(int code);
  // The list on the command line, pausing for Enter after every 23 buffers.
  static void Print_resbuf(resbuf* list);
  // A new selection set of the ids' entities; the caller frees it.
  static void GetAdsName(const AcArray<AcDbObjectId>& ids, ads_name set);
  // Drops repeated ids, keeping the first of each in place.
  static void FilterIds(AcArray<AcDbObjectId>& ids);
  static void ObjectIdToHandleStr(AcDbObject* obj, std::string& text);
  static void ObjectIdToHandleStr(AcDbObjectId id, std::string& text);
  static void ObjectIdToHandleStrs(const AcArray<AcDbObjectId>& ids,
                                   std::vector<std::string>& texts);
  static int HandleStrToObjectId(std::string text, AcDbObjectId& id, AcDbDatabase* db);
  static int HandleStrToObjectIds(const std::vector<std::string>& texts,
                                  AcArray<AcDbObjectId>& ids);
  static AcDbObjectId GetObjectOwnerId(AcDbObjectId id);
  // A width in millimetres as the nearest standard line weight not thinner than it.
  static int DoubleToLnWeight(double width);
  static int ESerialize(plat::CArchive& ar, AcGePoint3d& point);
  static int ESerialize(plat::CArchive& ar, AcGeVector3d& vector);
  static int ESerialize(plat::CArchive& ar, AcArray<AcGePoint3d>& points);
  static int ESerialize(plat::CArchive& ar, AcArray<AcGeVector3d>& vectors);
  // ---- drawing settings ----
  // Object snaps to midpoints, centres and nodes; 1 when the host took the setting.
  static int setOsMode(const char* unused);
  static void switchToModelSpace();
  static void switchToPaperSpace();
  // ---- connected curves, purging and block attributes ----
  // The open curves other than own with an end (at z 0) within 0.0001 of the point, found
  // by a fence around the unit square about it; the number found, 0 when the selection
  // fails, -1 when own is no curve that opens. Needs the curves' drawing to be working.
  static int SearchNearEnts(AcGePoint3d point, AcDbObjectId own, std::string types, int sameLayer,
                            AcArray<AcDbObjectId>& found);
  // Extends the chain with the curves joined end to end to the curve, on its layer; an
  // end where none or several curves meet ends that side. Any length of chain is walked
  // without recursion.
  static void FindConCurve(AcArray<AcDbObjectId>& chain, AcDbObjectId curve);
  // Erases the unreferenced records of the kinds flagged (0x10 blocks, 0x1 layers, 0x100
  // line types, 0x1000 text styles, 0x10000 dimension styles), pass after pass while a
  // pass erases some.
  static int Purge(AcDbDatabase* db, int flags);
  // One item (tag, text) per attribute of a block reference, appended; the definition's
  // prompts name them when the setting "DWG_N_STATNORP" is 1.
  static void GetAttBlock(BillRecord& record, AcDbObject* obj);
  static void GetAttBlock(BillRecord& record, AcDbObjectId id);
  static void GetAttBlock(BillRecord& record, const AcArray<AcDbObjectId>& ids);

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
