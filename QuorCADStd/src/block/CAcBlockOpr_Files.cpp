/*
 * Brings blocks from drawing files into a database, and also resolves the paths of external
 * references and makes drawing previews. Unless a reload is asked for, a block name already
 * present in the target is answered without touching the file. Otherwise the source is an open
 * document's database or one kept by SourceDrawings, a short list shared by the whole process
 * under a mutex. Sources are inserted with the preserving flag set, because the next call may use
 * the same database again. ReleaseBlockSources empties the list.
 */
#include <sys/stat.h>

#include <list>
#include <memory>
#include <mutex>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CFileNameHelper.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcGeScale3d.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Modules.h"
#include "block/BlockSources.h"

namespace {

AcDbDatabase* Working() { return acdbHostApplicationServices()->workingDatabase(); }

std::string FileStem(const std::string& file) {
  CFileNameHelper name;
  name.setFullName(file);
  std::string stem;
  name.getNameWithoutPath(stem);
  return stem;
}

bool IsOpenDocument(const std::string& file) {
  AcApDocManager* docs = acDocManager;
  if (!docs) return false;
  // The document may be listed under the name as given or under the path that would really be
  // read, so both are compared, ignoring case.
  const std::string real = cadhostDrawingFileToRead(file);
  std::unique_ptr<AcApDocumentIterator> it(docs->newAcApDocumentIterator());
  for (; it && !it->done(); it->step()) {
    const AcApDocument* doc = it->document();
    if (doc && (plat::EqualsNoCase(doc->fileName(), file) || plat::EqualsNoCase(doc->fileName(), real))) return true;
  }
  return false;
}

// Drawings read as sources of blocks, kept while their file stays the same (path,
// modification time and size), so that a file used as a block again and again within a
// command is parsed once. They are only read from (written out and inserted with the
// source kept), and they go when the command ends: held longer, they would keep the
// memory of every drawing once inserted, and their objects would keep the modules of
// those objects' classes loaded.
class SourceDrawings {
 public:
  static SourceDrawings& Cache() {
    static auto* cache = new SourceDrawings;  // emptied, never destroyed: modules unload from exit handlers
    return *cache;
  }
  static void Release() {
    // Declared outside the locked scope, so the databases are destroyed after the mutex is free.
    // Destroying them under the lock would make other threads wait, and would deadlock if a
    // destructor came back to this cache.
    std::list<Entry> gone;
    {
      std::lock_guard<std::mutex> lock(Cache().m_lock);
      gone.swap(Cache().m_entries);
    }
  }
  static std::shared_ptr<AcDbDatabase> Get(const std::string& file) {
    const std::string path = cadhostDrawingFileToRead(file);
    struct stat st {};
    // A missing file, a folder or another special file ends here, before any parsing.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // Seconds and nanoseconds are joined in one 64-bit number: 2 s and 5 ns give 2000000005. Two
    // times within the same second therefore still count as different.
    const Stamp stamp{path, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      static_cast<int64_t>(st.st_size)};
    SourceDrawings* cache = &Cache();
    // The lock is held while the file is parsed, so a second thread asking for the same file waits
    // and then finds it kept. Requests for other files wait as well.
    std::lock_guard<std::mutex> lock(cache->m_lock);
    auto& entries = cache->m_entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->stamp.path != path) continue;
      if (it->stamp == stamp) {
        // A hit moves to the front, which keeps the list in order of last use; splice leaves the
        // iterator valid, so it can still be read on the next line.
        entries.splice(entries.begin(), entries, it);
        return it->db;
      }
      // Erasing the stale entry keeps the list at one entry per path. Whoever still holds the old
      // database through its shared pointer can finish with it. The iterator is dead now, hence
      // the break.
      entries.erase(it);  // the file changed
      break;
    }
    auto db = std::make_shared<AcDbDatabase>(false, true);
    if (db->readDwgFile(path.c_str(), CAcOpr::DbOpenMode(0x40), false, nullptr) != Acad::eOk) return nullptr;
    entries.push_front(Entry{stamp, db});
    // With kKept at 8, adding a ninth drawing drops the last entry, the one unused for longest.
    // Its database lives on while a caller holds it.
    if (entries.size() > kKept) entries.pop_back();
    return db;
  }

 private:
  static constexpr std::size_t kKept = 8;
  struct Stamp {
    std::string path;
    int64_t mtime = 0, size = 0;
    bool operator==(const Stamp& o) const { return path == o.path && mtime == o.mtime && size == o.size; }
  };
  struct Entry {
    Stamp stamp;
    std::shared_ptr<AcDbDatabase> db;
  };
  std::mutex m_lock;
  std::list<Entry> m_entries;
};

// The drawing of a file as a source of blocks: an open document's database (activated),
// else the kept reading of the file.
struct OpenedDrawing {
  AcDbDatabase* db = nullptr;
  // Set by ReadFileDwg; nonzero means that the database belongs to a document and must not be
  // deleted here.
  int fromDocument = 0;
  std::shared_ptr<AcDbDatabase> kept;
  ~OpenedDrawing() {
    // The one case left for deletion is a database that ReadFileDwg produced without taking it
    // from a document.
    if (!fromDocument && !kept) delete db;
  }
  bool Read(const std::string& file) {
    if (IsOpenDocument(file)) return CAcOpr::ReadFileDwg(db, fromDocument, file, 1) && db;
    kept = SourceDrawings::Get(file);
    // db only borrows from kept, which keeps the database alive even if the list drops its entry
    // meanwhile.
    db = kept.get();
    return db != nullptr;
  }
};

// The record written out of source and inserted into target under the name.
AcDbObjectId Transfer(AcDbDatabase* source, AcDbObjectId record, const std::string& name, AcDbDatabase* target) {
  AcDbDatabase* out = nullptr;
  if (source->wblock(out, record) != Acad::eOk || !out) {
    delete out;
    return AcDbObjectId::kNull;
  }
  std::unique_ptr<AcDbDatabase> written(out);
  AcDbObjectId id;
  if (target->insert(id, name.c_str(), written.get(), true) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

using PreviewFn = Acad::ErrorStatus (*)(AcDbDatabase*, const void*);

}  // namespace

// SourceDrawings is local to this file, so this is how code elsewhere empties it.
void ReleaseBlockSources() { SourceDrawings::Release(); }

// Works on the model space of the working database. The result is the id of the new reference or,
// with explode set, the ids of its pieces. No attributes are made for the reference, unlike in
// NewBlockReference.
AcArray<AcDbObjectId> CAcBlockOpr::InsertBlock(std::string block, std::string file, AcGePoint3d position,
                                               double rotation, double sx, double sy, double sz, int explode) {
  AcArray<AcDbObjectId> result;
  AcDbDatabase* db = Working();
  if (!db) return result;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return result;
  AcDbObjectId record;
  const Acad::ErrorStatus found = table->getAt(block.c_str(), record);
  // Closed before Transfer runs, because insert has to write the new record into this same table.
  table->close();
  // The file is consulted only when the name is missing. Any other error ends the call, since it
  // does not prove that the block is absent.
  if (found == Acad::eKeyNotFound) {
    const std::shared_ptr<AcDbDatabase> side = SourceDrawings::Get(file);
    if (!side) return result;
    AcDbObjectId source = getBlockId(block, side.get());
    // A file without a block of that name is taken as the block itself: its model space becomes
    // the definition, under the requested name.
    if (source.isNull()) source = getBlockId("*Model_Space", side.get());
    record = Transfer(side.get(), source, block, db);
    if (record.isNull()) return result;
  } else if (found != Acad::eOk) {
    return result;
  }
  auto* ref = new AcDbBlockReference;
  ref->setDatabaseDefaults(db);
  ref->setBlockTableRecord(record);
  ref->setPosition(position);
  ref->setRotation(rotation);
  ref->setScaleFactors(AcGeScale3d(sx, sy, sz));
  ref->setNormal(AcGeVector3d::kZAxis);
  AcDbBlockTableRecord* ms = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    delete ref;
    return result;
  }
  const Acad::ErrorStatus open = table->getAt("*Model_Space", ms, AcDb::kForWrite);
  table->close();
  if (open != Acad::eOk || !ms) {
    // Until the append succeeds no database owns the reference, so these failure paths delete it;
    // afterwards it may only be closed or erased.
    delete ref;
    return result;
  }
  AcDbObjectId refId;
  if (ms->appendAcDbEntity(refId, ref) != Acad::eOk) {
    ms->close();
    delete ref;
    return result;
  }
  // Model space must be closed by now, as AddToBlock opens it for write again for every piece.
  ms->close();
  if (!explode) {
    ref->close();
    result.append(refId);
    return result;
  }
  AcDbVoidPtrArray pieces;
  ref->explode(pieces);
  ref->erase(true);
  ref->close();
  // One id for each piece, in order; a piece that could not be appended leaves a null id in its
  // place.
  for (int i = 0; i < pieces.length(); ++i)
    result.append(AddToBlock(static_cast<AcDbEntity*>(pieces[i]), "*Model_Space", db, 1));
  return result;
}

AcDbObjectId CAcBlockOpr::InsertBlockByDwgFile(std::string file, std::string block, AcDbDatabase* target,
                                               int reload) {
  if (!target) target = Working();
  if (!target) return AcDbObjectId::kNull;
  if (block.empty()) block = FileStem(file);
  if (!reload) {
    AcDbBlockTable* table = nullptr;
    if (target->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return AcDbObjectId::kNull;
    AcDbObjectId id;
    if (table->has(block.c_str())) table->getAt(block.c_str(), id);
    table->close();
    if (!id.isNull()) return id;
  }
  OpenedDrawing drawing;
  if (!drawing.Read(file)) return AcDbObjectId::kNull;
  if (reload) block = getBlockName(block, target);
  AcDbObjectId id;
  // The whole drawing becomes the block. The source must survive this, as it belongs to an open
  // document or to the kept list.
  if (target->insert(id, block.c_str(), drawing.db, true) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

AcDbObjectId CAcBlockOpr::InsertBlockByDwgFile(std::string file, std::string sourceBlock, std::string newBlock,
                                               AcDbDatabase* target, int reload) {
  if (!target) return AcDbObjectId::kNull;  // this form needs its drawing
  if (newBlock.empty()) newBlock = FileStem(file);
  if (!reload) {
    const AcDbObjectId present = getBlockId(newBlock, target);
    if (!present.isNull()) return present;
  }
  OpenedDrawing drawing;
  if (!drawing.Read(file)) return AcDbObjectId::kNull;
  // Without a source block the file's model space is used, still filed under newBlock.
  if (sourceBlock.empty()) sourceBlock = "*Model_Space";
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!CAcJImage::getBlockIdArray(ids, base, sourceBlock, drawing.db)) return AcDbObjectId::kNull;
  AcDbDatabase* out = nullptr;
  // Loose ids and a base point are written here, not a record as in Transfer, so the point has to
  // be handed over with them.
  if (drawing.db->wblock(out, ids, base) != Acad::eOk || !out) {
    delete out;
    return AcDbObjectId::kNull;
  }
  std::unique_ptr<AcDbDatabase> written(out);
  AcDbObjectId id;
  if (target->insert(id, newBlock.c_str(), written.get(), true) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

// Follows the reference to its definition and reads the path stored there. An ordinary block has
// no path and gives an empty string, the same as an id that is not a reference.
std::string CAcBlockOpr::GetXrefFilePath(AcDbObjectId id) {
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk || !ref) return "";
  const AcDbObjectId record = ref->blockTableRecord();
  AcDbDatabase* db = ref->database();
  ref->close();
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForRead) != Acad::eOk || !rec) return "";
  std::string result;
  const ACHAR* path = nullptr;
  if (rec->pathName(path) == Acad::eOk && path && *path) {
    result = path;
    const ACHAR* drawing = nullptr;
    // The colon is the whole test for an absolute path: C:/refs/a.dwg is kept as it is, while
    // refs/a.dwg is resolved against the folder of the drawing that holds the reference.
    if (result.find(':') == std::string::npos && db && db->getFilename(drawing) == Acad::eOk && drawing)
      result = CStringOpr::GetAbsolutePath(result, CStringOpr::getPath(drawing));
  }
  rec->close();
  return result;
}

Acad::ErrorStatus CAcBlockOpr::MakeThumbnail(AcDbDatabase* db) {
  if (!db) return Acad::eInvalidInput;
  static PreviewFn preview = nullptr;  // found once a process, tried again until found
  if (!preview) {
    // The host's own preview module, by its full path beside the host's library: a bare
    // name would be looked for in the current folder first, where any file could wait.
    const std::string lib = plat::ModuleFileOf(reinterpret_cast<const void*>(&acrxLoadModule));
    // The last path part is exchanged: /opt/host/libhost.so leads to /opt/host/AcBlock.arx.
    const std::size_t slash = lib.find_last_of('/');
    if (slash == std::string::npos) return Acad::eInvalidInput;
    const std::string path = lib.substr(0, slash) + "/AcBlock.arx";
    if (!acrxLoadModule(path.c_str(), false, false)) return Acad::eInvalidInput;
    plat::HMODULE module = plat::GetModuleHandle(path.c_str());
    if (!module) return Acad::eInvalidInput;
    // The cast is unchecked, so PreviewFn must match the exported function's real signature. The
    // pointer is kept for the process, which requires the module to stay loaded.
    preview = reinterpret_cast<PreviewFn>(plat::GetProcAddress(module, "acdbMakeDrawingPreview"));
    if (!preview) return Acad::eInvalidInput;
  }
  return preview(db, nullptr);
}
