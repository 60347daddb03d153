#pragma once
// Small services of the drawing operations that the other operation classes share.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/BillRecord.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGeVector3d.h"
#include "cadhost/adsdef.h"

class AcApDocument;
class AcDbViewport;
class CWnd;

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

  // ---- open drawings, side databases and drawing files ----
  // File names are matched as canonical paths ("\\" read as "/", "." and ".." and links
  // resolved), with case, as the file system tells files apart.
  static bool SamePath(const std::string& a, const std::string& b);
  // The document of the database (null: the working one); null for a side database.
  static AcApDocument* GetDoc(AcDbDatabase* db);
  // "" : the current document; else the first whose file is that path or, with
  // shortName non-zero, whose file name with extension is the name.
  static AcApDocument* GetDoc(const char* name, int shortName);
  static int ActiveDoc(AcDbDatabase* db);
  static int ActiveDoc(std::string name);
  static int IsValidDoc(AcApDocument* doc);
  // 1 when the path is open as a document: db is its database, made current and
  // activated when asked; 0 leaves db untouched.
  static int IsOpenFile(AcDbDatabase*& db, std::string path, int activate);
  static int IsOpenFile(std::string path, int activate);
  static int IsCurDoc(std::string path);
  // The frame around the document's first view; null without one.
  static CWnd* GetDocumentFirstView(AcApDocument* doc);
  static std::string GetCurDwgName();
  static std::string GetDwgName(AcDbDatabase* db);
  static int GetDocFilename(std::vector<std::string>& names);
  static std::string GetAutoCADVersion();
  // A new default drawing without document in db (the old one deleted), when a drawing
  // is current; 0 leaves db untouched.
  static int CreateDatabase(AcDbDatabase*& db);
  static void DeleteDatabase(AcDbDatabase*& db);
  // Writes a new default drawing to the path; 0 when the file exists, no drawing is
  // current or the host could not write it (the host's reason on the command line).
  static int CreateDwg(std::string path);
  // 1 when every path was written.
  static int CreateDwg(std::vector<std::string>& paths);
  // Opens the drawing in the editor (or makes the open one current); 0 with a message
  // when the host could not.
  static int OpenDwg(std::string path);
  static int OpenDwg(std::vector<std::string>& paths, int backwards);
  // Runs in the application context; data points at an OpenRequest.
  struct OpenRequest {
    const char* path = nullptr;  // first, so the data also points at the path's text
    int result = 0;
  };
  static void openDocHelper(void* data);
  static AcApDocument* OpenOrCreateDwg(std::string path);
  // Through the automation model; 0 when the host could not open or make the drawing.
  static int OpenDoc(std::string path, int activate, const std::string& password);
  static int NewDoc(int activate, std::string templateFile);
  // Writes the database to the path: flag 1 the 2000 format, else the format of the
  // host setting "DefaultFormatForSave"; 1 written, 0 (with the host's reason) not.
  static int SaveDatabase(AcDbDatabase* db, std::string path, int flag);
  static int SaveDatabase(int flag);
  // Saves the open drawings of the list (an untitled one under the listed path); 1 when
  // every one that is open was saved.
  static int SaveDatabase(std::vector<std::string>& paths);
  static int SaveDoc(AcApDocument* doc, std::string path);
  static int CloseDoc(AcApDocument* doc, int save);
  static int CloseDoc(std::string name, int save);
  // Sends the close message to the frame of the drawing's first view.
  static int CloseDwg(std::string name);
  static int CloseAllDoc();
  static Acad::ErrorStatus MakeThumbnail(AcDbDatabase* db);
  static void* GetArxModuleHandle(const char* name);
  static int findStandardAcadFile(const char* name, std::string& path);

  // ---- commands, system variables and the host window ----
  // Types the text into the host's command line (after what is typed already).
  static void SendAcadCommand(std::string text);
  static void SendAcadCommand(int character);
  // A suite command word (QR_, QC_, QS_ or QD_ and letters, digits, "_") with arguments:
  // the command text a caller may have typed. No control character or line break
  // anywhere, and no argument that would run as another command of the host (a suite
  // command's too), so nothing but the command itself can run.
  static bool IsSuiteCommand(const std::string& text);
  // True when the text holds a character that would act as a key at the command line
  // (a control character, a line break) or is no UTF-8.
  static bool HasKeyCharacters(const std::string& text);
  // Cancels what runs (Escape) and types the suite command with Enter. 1 sent; 0 for
  // any other text, refused on the command line with nothing typed.
  static int ExecuteCommand(std::string command);
  // Brings the host's main window forward when it has one.
  static void EnableCAD();
  // 1 while an ordinary command (not the match-properties one) runs.
  static int IsRunningCmd();
  // Splits a command line at spaces; quoted parts keep their spaces and quotes.
  static void AnalyseCommand(std::string text, std::vector<std::string>& words);
  // The entity shown selected with grips (the pick-first selection of its drawing).
  static int Hilight(AcDbObjectId id);
  // Variables by their own kind: integers of 16 and 32 bits in full, reals, texts and
  // points; a variable of another kind is refused (RTREJ) and nothing is written.
  // The host's status is answered (5100 for success).
  static int GetVar(std::string name, int& value);
  static int GetVar(std::string name, double& value);
  static int GetVar(std::string name, std::string& value);
  static int GetVar(std::string name, double (&value)[3]);
  static int GetVar(std::string name, AcGePoint3d& point);
  static int SetVar(std::string name, std::string value);
  static int SetVar(std::string name, int value);
  static int SetVar(std::string name, double value);
  static int SetVar(std::string name, double (&value)[3]);
  static int SetVar(std::string name, AcGePoint3d point);
  // Blinking through the library's one blinker.
  static int RadianceEnts(ads_name name, int isSelectionSet, int colour, std::string lineType, double width,
                          unsigned long duration);
  static void StopAllEntsRadiance();
  // With zoom non-zero, shows the entities' joined extents; the number and window have no effect.
  static void SetViewRadianceEnts(AcArray<AcDbObjectId>& ids, double number, void* window, int zoom);
  static void SetViewRadianceEnts(std::vector<std::string>& handles, double number, void* window, int zoom);

  // ---- coordinate systems and views ----
  // The three-double forms convert displacements (the UCS origin is not applied); the
  // point forms convert points, or displacements with disp non-zero. 1 done; 0 leaves
  // the output as it was.
  static int Ucs2Wcs(double (&point)[3]);
  static int Wcs2Ucs(double (&point)[3]);
  static int Ucs2Wcs(AcGePoint3d in, AcGePoint3d& out, int disp);
  static int Wcs2Ucs(AcGePoint3d in, AcGePoint3d& out, int disp);
  static int Ucs2Wcs(AcGePoint3d& point, int disp);
  static int Wcs2Ucs(AcGePoint3d& point, int disp);
  // The database's matrix from UCS to WCS (null: the working drawing); the identity
  // when the host cannot give it.
  static void Ucs2Wcs(AcGeMatrix3d& matrix, AcDbDatabase* db);
  // Entities (open for write), entity lists and ids moved between the systems.
  static void Ucs2Wcs(AcDbEntity* entity, AcDbDatabase* db);
  static void Wcs2Ucs(AcDbEntity* entity, AcDbDatabase* db);
  static void Ucs2Wcs(AcArray<void*>& entities, AcDbDatabase* db);
  static void Wcs2Ucs(AcArray<void*>& entities, AcDbDatabase* db);
  static void Ucs2Wcs(AcDbObjectId id, AcDbDatabase* db);
  static void Wcs2Ucs(AcDbObjectId id, AcDbDatabase* db);
  static void Ucs2Wcs(AcArray<AcDbObjectId> ids, AcDbDatabase* db);
  static void Wcs2Ucs(AcArray<AcDbObjectId> ids, AcDbDatabase* db);
  // The unit normal of the plane through three points; zero when they are on a line.
  static AcGeVector3d normal(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c);
  // A planar point list in the coordinates of its own plane: its normal, the points'
  // plane x and y, and the plane's elevation. 0 (outputs untouched) when not planar.
  static int Wcs2Ucs(const AcArray<AcGePoint3d>& points, AcArray<AcGePoint2d>& planePoints, AcGeVector3d& normal,
                     double& elevation);
  // The corners of the current view. 0 (outputs untouched) when the view cannot be read.
  static int GetScreenView(AcGePoint3d& lowerLeft, AcGePoint3d& upperRight);
  // A view 1.5 times the two points' box, centred on it.
  static int SetCurrentView(AcGePoint3d p1, AcGePoint3d p2, AcDbViewport* viewport);
  // A plan view of the window of two UCS corners; nothing without a drawing or for
  // corners closer than 1e-5.
  static void ZoomWindow(AcGePoint3d p1, AcGePoint3d p2, AcDbViewport* viewport);
  static void ZoomWindow(AcDbExtents extents, double margin, AcDbViewport* viewport);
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
  // ---- metafile export of drawing windows ----
  // Pictures as Windows metafiles: the listed entities, or with an empty list those
  // crossing the window (the set is then made and freed here), in their colours or,
  // with keepColours 0, all in colour 7 on a copy in a side database. The user's drawing,
  // its view and its variables are never changed. The format ("" is "WMF") names the
  // extension the host appends to the path's folder and name. 1 written, else 0 (said on
  // the command line).
  static int ExportWMFFile(AcArray<AcDbObjectId>& ids, int64_t (&set)[2], AcDbExtents& window, double unused,
                           std::string path, std::string format, int keepColours, int background);
  static int ExportWMFFile(AcDbExtents& window, double unused, std::string path, std::string format, int keepColours,
                           int background);
  // The host's active selection set, through the automation model.
  static int ExportWMFFile(std::string path, std::string format, int, int);
  // Exactly the listed entities, through a named selection set "WMF".
  static int ExportWMFFile(AcArray<AcDbObjectId> ids, std::string path, std::string format, int, int);
  // ---- drawing settings ----
  // Object snaps to midpoints, centres and nodes; 1 when the host took the setting.
  static int setOsMode(const char* unused);
  static void switchToModelSpace();
  static void switchToPaperSpace();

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
};
