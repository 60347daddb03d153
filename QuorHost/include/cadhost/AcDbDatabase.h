#pragma once
// A drawing: its objects by id and handle, the named tables, the named-object
// dictionary, header settings, transactions and undo groups. Its file is DXF.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbSymbolTable.h"

class AcDbBlockTableRecord;
class AcDbDictionary;
class AcDbLayoutManager;
class AcDbTransactionManager;
class AcDbUndoRecorder;
// Password protection of a saved drawing (not offered by the host).
struct SecurityParams;

class CADHOST_EXPORT AcDbDatabase : public AcRxObject {
 public:
  enum OpenMode { kForReadAndReadShare = 1, kForReadAndWriteNoShare = 2, kForReadAndAllShare = 3,
                  kTryForReadShare = 4 };
  // With buildDefaultDrawing the tables, the model and paper spaces, layer "0",
  // Standard styles and the named-object dictionary exist; without it the database
  // is empty until a file is read into it.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  // ---- objects ----
  // Adds an object in no database (it stays open for write; the caller closes it).
  Acad::ErrorStatus addAcDbObject(AcDbObject* obj);
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  // The id of a handle; with createIfNotFound a placeholder id for a handle not yet
  // read (filled when its object arrives).
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& h,
                                    uint32_t reserved = 0);
  AcDbHandle handseed() const { return m_handseed; }
  // Number of objects that are in the database and not erased.
  int32_t approxNumObjects() const;

  // ---- tables and dictionaries ----
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewTable(AcDbViewTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode mode) { return getBlockTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode mode) { return getLayerTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode mode) { return getTextStyleTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode mode) { return getLinetypeTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& t, AcDb::OpenMode mode) { return getDimStyleTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbViewTable*& t, AcDb::OpenMode mode) { return getViewTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbUCSTable*& t, AcDb::OpenMode mode) { return getUCSTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode mode) { return getRegAppTable(t, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbViewportTable*& t, AcDb::OpenMode mode) { return getViewportTable(t, mode); }
  AcDbObjectId blockTableId() const { return m_tables[kBlock]; }
  AcDbObjectId layerTableId() const { return m_tables[kLayer]; }
  AcDbObjectId textStyleTableId() const { return m_tables[kStyle]; }
  AcDbObjectId linetypeTableId() const { return m_tables[kLtype]; }
  AcDbObjectId dimStyleTableId() const { return m_tables[kDimStyle]; }
  AcDbObjectId viewTableId() const { return m_tables[kView]; }
  AcDbObjectId UCSTableId() const { return m_tables[kUcs]; }
  AcDbObjectId regAppTableId() const { return m_tables[kAppId]; }
  AcDbObjectId viewportTableId() const { return m_tables[kVport]; }
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode mode = AcDb::kForRead);
  AcDbObjectId namedObjectsDictionaryId() const { return m_nod; }
  // "ACAD_GROUP" of the named-object dictionary.
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& d, AcDb::OpenMode mode = AcDb::kForRead);
  AcDbObjectId groupDictionaryId() const;
  // "ACAD_LAYOUT": the layouts by name.
  Acad::ErrorStatus getLayoutDictionary(AcDbDictionary*& d, AcDb::OpenMode mode = AcDb::kForRead);
  AcDbObjectId layoutDictionaryId() const;
  // "ACAD_MATERIAL" (made when missing and the mode is write).
  Acad::ErrorStatus getMaterialDictionary(AcDbDictionary*& d, AcDb::OpenMode mode = AcDb::kForRead);
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  // Model space when TILEMODE is on or a layout works in model space (acedMspace), else
  // paper space.
  AcDbObjectId currentSpaceId() const;
  // Registers an application name for extended data (nothing when it exists).
  Acad::ErrorStatus registerApplication(const ACHAR* name);

  // ---- header settings ----
  AcDbObjectId clayer() const { return m_clayer; }
  Acad::ErrorStatus setClayer(AcDbObjectId id);
  AcDbObjectId textstyle() const { return m_textstyle; }
  Acad::ErrorStatus setTextstyle(AcDbObjectId id);
  AcDbObjectId dimstyle() const { return m_dimstyle; }
  Acad::ErrorStatus setDimstyle(AcDbObjectId id);
  AcDbObjectId celtype() const { return m_celtype; }
  Acad::ErrorStatus setCeltype(AcDbObjectId id);
  bool tilemode() const { return m_tilemode; }
  Acad::ErrorStatus setTilemode(bool on);
  double ltscale() const { return m_ltscale; }
  Acad::ErrorStatus setLtscale(double s);
  // How points are shown (PDMODE, PDSIZE): the drawing's own, kept in its file.
  int16_t pdmode() const { return m_pdmode; }
  Acad::ErrorStatus setPdmode(int16_t mode);
  double pdsize() const { return m_pdsize; }
  Acad::ErrorStatus setPdsize(double size);
  AcGePoint3d insbase() const { return m_insbase; }
  Acad::ErrorStatus setInsbase(const AcGePoint3d& p);
  AcGePoint3d extmin() const { return m_extmin; }
  AcGePoint3d extmax() const { return m_extmax; }
  // Recomputes the drawing extents from the model space entities.
  Acad::ErrorStatus updateExt(bool bestFit = false);
  int16_t insunits() const { return m_insunits; }
  void setInsunits(int16_t u) { m_insunits = u; }
  // The UCS of model space (origin and axes), which the editor sets.
  AcGePoint3d ucsorg() const { return m_ucsorg; }
  AcGeVector3d ucsxdir() const { return m_ucsx; }
  AcGeVector3d ucsydir() const { return m_ucsy; }
  void setUcs(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y);
  // The same for paper space, and the current elevation of each space. An axis of no
  // length is refused (eInvalidInput); axes are kept as unit vectors.
  AcGePoint3d pucsorg() const { return m_pucsorg; }
  AcGeVector3d pucsxdir() const { return m_pucsx; }
  AcGeVector3d pucsydir() const { return m_pucsy; }
  double elevation() const { return m_elevation; }
  double pelevation() const { return m_pelevation; }
  Acad::ErrorStatus setUcsorg(const AcGePoint3d& p);
  Acad::ErrorStatus setUcsxdir(const AcGeVector3d& v);
  Acad::ErrorStatus setUcsydir(const AcGeVector3d& v);
  Acad::ErrorStatus setPucsorg(const AcGePoint3d& p);
  Acad::ErrorStatus setPucsxdir(const AcGeVector3d& v);
  Acad::ErrorStatus setPucsydir(const AcGeVector3d& v);
  Acad::ErrorStatus setElevation(double z);
  Acad::ErrorStatus setPelevation(double z);

  // ---- files ----
  // Reads a DXF drawing. A damaged file gives eDxfReadAborted (with the reason in
  // lastFileError()) and leaves the database as it was. A missing ".dwg" is read from
  // the ".dxf" beside it (cadhost/DrawingFileNames.h); a binary DWG file gives
  // eInvalidDwgVersion and a missing file eFileNotFound.
  Acad::ErrorStatus readDxfFile(const ACHAR* path);
  // The host's drawing file is DXF; readDwgFile reads it.
  Acad::ErrorStatus readDwgFile(const ACHAR* path, OpenMode mode = kForReadAndReadShare,
                                bool allowCPConversion = false, const ACHAR* password = nullptr);
  // Writes the DXF file (to a temporary name beside it, then renamed over the old) in the
  // drawing's own version: the one it was read in or last saved as (R2000 for older and new
  // drawings), or the first later one that holds what it contains.
  Acad::ErrorStatus dxfOut(const ACHAR* path, int precision = 16, bool saveThumbnail = false);
  // Writes the drawing to path and makes it the drawing's file. With bBakAndRename an
  // existing file is kept beside the new one as name.bak first (eFileAccessErr, nothing
  // written, when it cannot be).
  Acad::ErrorStatus saveAs(const ACHAR* path, bool bBakAndRename = true);
  // The same in a drawing format: the host writes its DXF from the 2000 format on
  // (eInvalidDwgVersion for older ones), never older than the drawing's own version or
  // than its contents need (a mesh, say). With bBakAndRename an existing file is kept
  // beside the new one as name.bak. Password protection is not offered: a security
  // parameter other than null gives eNotApplicable and writes nothing.
  Acad::ErrorStatus saveAs(const ACHAR* path, bool bBakAndRename, AcDb::AcDbDwgVersion version,
                           const SecurityParams* security = nullptr);
  Acad::ErrorStatus save();
  const ACHAR* filename() const { return m_filename.c_str(); }
  Acad::ErrorStatus getFilename(const ACHAR*& name) const { name = m_filename.c_str(); return Acad::eOk; }
  const std::string& lastFileError() const { return m_fileError; }
  // The drawing's preview picture: a device-independent bitmap (its info header, then
  // its rows), kept in the file's thumbnail section; empty when it has none.
  const std::string& thumbnailDib() const { return m_thumbnail; }
  void setThumbnailDib(std::string dib) { m_thumbnail = std::move(dib); }
  void setLastFileError(const std::string& e) { m_fileError = e; }

  // ---- copying between databases ----
  // Clones the objects (and what they own) into the owner, in the given order.
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                     bool deferXlation = false);
  // Clones into another database; the records the objects use (layers, styles, line
  // types, blocks) come along, merged by name as the cloning rule says, and so do the
  // named objects they use (an image's definition), dest's own of that key kept.
  Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                       AcDb::DuplicateRecordCloning drc, bool deferXlation = false);
  // A new database whose model space holds copies of the entities, placed so that
  // basePoint becomes its insertion base.
  Acad::ErrorStatus wblock(AcDbDatabase*& out, const AcDbObjectIdArray& ids, const AcGePoint3d& basePoint);
  // A new database from one block's entities (model space for the model space id).
  Acad::ErrorStatus wblock(AcDbDatabase*& out, AcDbObjectId blockId);
  // A copy of the whole drawing: both spaces with their draw order, every record (the
  // standard ones with this drawing's settings), the named-object dictionary (groups,
  // image definitions, materials, what plug-ins keep there) and the header settings.
  Acad::ErrorStatus wblock(AcDbDatabase*& out);
  // Defines a block of the name from the source's model space (the source's tables
  // merged in, existing records kept); the id of the new record.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* name, AcDbDatabase* source,
                           bool preserveSource = true);
  // Copies the source's model space into this model space, transformed.
  Acad::ErrorStatus insert(const AcGeMatrix3d& xform, AcDbDatabase* source, bool preserveSource = true);
  // Leaves in ids only the objects nothing refers to (so they may be erased).
  Acad::ErrorStatus purge(AcDbObjectIdArray& ids);
  // Loads a line type from a .lin file found beside the host's support files.
  Acad::ErrorStatus loadLineTypeFile(const ACHAR* name, const ACHAR* filename);

  // ---- transactions and undo ----
  AcDbTransactionManager* transactionManager() const { return m_tm.get(); }
  // An undo group: everything changed until its end is taken back by undoGroup().
  void beginUndoGroup();
  void endUndoGroup();
  // Takes back the last closed undo group; false when there is none.
  bool undoGroup();
  // Puts back what the last undo took (REDO), when nothing changed since.
  bool redoGroup();
  int undoGroupCount() const;
  void setUndoRecording(bool on) { m_undoOn = on; }
  bool undoRecording() const { return m_undoOn; }

  // ---- host internals ----
  enum TableIndex { kBlock, kLayer, kStyle, kLtype, kDimStyle, kView, kUcs, kAppId, kVport, kTableCount };
  AcDbObjectId cadhostTableId(int i) const { return m_tables[i]; }
  void cadhostSetTableId(int i, AcDbObjectId id) { m_tables[i] = id; }
  void cadhostSetNod(AcDbObjectId id) { m_nod = id; }
  // Adds an object under a given handle (files); eHandleInUse when taken.
  Acad::ErrorStatus cadhostAddWithHandle(AcDbObject* obj, AcDbHandle h, AcDbObjectId& id);
  AcDbStub* cadhostNewStub(AcDbHandle h);
  void cadhostSetHandseed(AcDbHandle h) { m_handseed = h; }
  // Called when an object is opened for write or created: the undo and transaction
  // recorders keep its state before the change.
  void cadhostBeforeChange(AcDbObject* obj);
  void cadhostCreated(AcDbObject* obj);
  AcDbUndoRecorder* cadhostRecorder() const { return m_recorder.get(); }
  // The undo group of a running command (the host opens one around each command it
  // runs); false when none was opened (undo off, or inside a group or transaction).
  bool cadhostBeginCommandGroup();
  void cadhostEndCommandGroup();
  // Whether the database still exists (a command may close its drawing).
  static bool cadhostIsLive(const AcDbDatabase* db);
  // Every database of the run: the documents' and the side databases plug-ins hold.
  static std::vector<AcDbDatabase*> cadhostLiveDatabases();
  // Takes an object out (rolled back): its handle is free again, its id stays gone.
  void cadhostRemoveObject(AcDbStub* stub);
  // Brings an object back under the stub it was removed from (redo).
  void cadhostRestoreObject(AcDbStub* stub, AcDbObject* obj);
  // Every stub in handle-creation order.
  const std::deque<AcDbStub>& cadhostStubs() const { return m_stubs; }
  // Names the drawing's file; what the file is on disk now (or that there is none) is
  // noted, so that a later save notices another program or run saved it meanwhile.
  void cadhostSetFilename(const std::string& f);
  // The note of what the file at path is now (its identity, size and time, or that it
  // does not exist); saves over that path are checked against it.
  void cadhostMarkFile(const std::string& path);
  // True (with the reason in why) when path is the noted file and it changed on disk
  // since it was noted.
  bool cadhostChangedOnDisk(const std::string& path, std::string& why) const;
  // The DXF version the drawing was read in or last saved as (the codec's numbers:
  // 14 for AC1015 up to 19 for AC1032; 0 for a drawing never read or saved) and the
  // code page its file named. A save writes that version or a later one.
  int cadhostFileVersion() const { return m_fileVersion; }
  const std::string& cadhostFileCodePage() const { return m_fileCodePage; }
  void cadhostSetFileFormat(int version, const std::string& codePage) {
    m_fileVersion = version, m_fileCodePage = codePage;
  }
  // The ACDSDATA section of an R2013 or later file but for the bodies' own records (which
  // their entities keep): its head, schemas and other records, as groups, each record
  // after a group 0 with its type. Written back as read.
  const std::vector<AcDbDxfGroup>& cadhostKeptAcDsData() const { return m_acdsKept; }
  void cadhostSetKeptAcDsData(std::vector<AcDbDxfGroup> groups) { m_acdsKept = std::move(groups); }
  // Swaps the whole contents with another database (reading a file into a fresh
  // database and taking its contents only when the read succeeded).
  void cadhostSwapContents(AcDbDatabase& other);
  void cadhostSetHeader(AcDbObjectId clayer, AcDbObjectId textstyle, AcDbObjectId dimstyle, AcDbObjectId celtype);
  // Adds the tables, dictionaries and standard records a drawing must have (a read file may lack them).
  void cadhostCompleteDrawing();
  void cadhostSetExtents(const AcGePoint3d& mn, const AcGePoint3d& mx) { m_extmin = mn; m_extmax = mx; }
  // A number no other database of the run has had; it goes with the contents when
  // they are swapped. Entity names carry it with the stub's place in the list.
  uint64_t cadhostSerial() const { return m_serial; }
  // The stub of a name's serial and place; null when that database is gone or the
  // place was never filled. Follows no pointer the name holds.
  static AcDbStub* cadhostStubOf(uint64_t serial, uint64_t index);
  // With TILEMODE off: whether the layout works in its paper space (else in model space).
  bool cadhostPaperSpaceActive() const { return m_pspaceActive; }
  void cadhostSetPaperSpaceActive(bool on) { m_pspaceActive = on; }

 private:
  void buildDefaultDrawing();
  AcDbObjectId cadhostSpaceId(AcDbObjectId& kept, const char* name) const;
  std::deque<AcDbStub> m_stubs;
  uint64_t m_serial = 0;
  // Stubs by handle. Handles are mostly given out one after another, so those index a
  // vector; the few far beyond the rest go to a map.
  class HandleIndex {
   public:
    AcDbStub* find(uint64_t h) const;
    void set(uint64_t h, AcDbStub* s);
    void erase(uint64_t h);

   private:
    std::vector<AcDbStub*> dense_;
    std::unordered_map<uint64_t, AcDbStub*> sparse_;
  };
  HandleIndex m_byHandle;
  AcDbHandle m_handseed = 1;
  AcDbObjectId m_tables[kTableCount];
  AcDbObjectId m_nod;
  mutable AcDbObjectId m_modelSpace, m_paperSpace;
  AcDbObjectId m_clayer, m_textstyle, m_dimstyle, m_celtype;
  bool m_tilemode = true;
  bool m_pspaceActive = true;
  double m_ltscale = 1;
  int16_t m_pdmode = 0;
  double m_pdsize = 0;
  int16_t m_insunits = 6;
  AcGePoint3d m_insbase, m_extmin{1e20, 1e20, 1e20}, m_extmax{-1e20, -1e20, -1e20};
  AcGePoint3d m_ucsorg;
  AcGeVector3d m_ucsx = AcGeVector3d::kXAxis, m_ucsy = AcGeVector3d::kYAxis;
  AcGePoint3d m_pucsorg;
  AcGeVector3d m_pucsx = AcGeVector3d::kXAxis, m_pucsy = AcGeVector3d::kYAxis;
  double m_elevation = 0, m_pelevation = 0;
  std::string m_filename, m_fileError, m_thumbnail;
  int m_fileVersion = 0;
  std::string m_fileCodePage;
  std::vector<AcDbDxfGroup> m_acdsKept;
  struct FileMark {
    std::string path;
    bool existed = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t sec = 0, nsec = 0;
  } m_mark;
  std::unique_ptr<AcDbTransactionManager> m_tm;
  std::unique_ptr<AcDbUndoRecorder> m_recorder;
  bool m_undoOn = true;
};

// The application services the database asks: the working database (the document
// manager keeps it on the current document) and file search.
class CADHOST_EXPORT AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices() = default;
  AcDbDatabase* workingDatabase() const { return m_working; }
  void setWorkingDatabase(AcDbDatabase* db) { m_working = db; }
  // Finds a file by name: as given, then in the support folders.
  virtual Acad::ErrorStatus findFile(std::string& found, const ACHAR* name, AcDbDatabase* db = nullptr) const;
  void setSupportPaths(const std::vector<std::string>& paths) { m_support = paths; }
  AcDbLayoutManager* layoutManager() const;
  const std::vector<std::string>& supportPaths() const { return m_support; }
  // The host product's registry key (relative to HKEY_CURRENT_USER for the user's one,
  // which holds "Profiles" naming the current profile; HKEY_LOCAL_MACHINE for the
  // machine's).
  const ACHAR* getUserRegistryProductRootKey() const;
  const ACHAR* getMachineRegistryProductRootKey() const;

 private:
  AcDbDatabase* m_working = nullptr;
  std::vector<std::string> m_support;
};
CADHOST_EXPORT AcDbHostApplicationServices* acdbHostApplicationServices();
// Replaces the services object (the host program installs its own); null restores the default.
CADHOST_EXPORT void acdbSetHostApplicationServices(AcDbHostApplicationServices* services);
