// Blocks of a drawing as preview items, and block references counted for a bill with
// the drawing of each block as bytes.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorGrid/BillColStyle.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CJSysVar.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/ImageSetupArray.h"
#include "QuorView/JImageArray.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbHandle.h"
#include "cadhost/AcDbSymbolTable.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

const char* const CAcJImage::kUnsavedStatText =
    "你所统计的图纸没有保存，这将影响您统计图块的定位！";

namespace {

AcDbDatabase* OrWorking(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// The block's entities read into the item's drawing; false when the block has none.
bool ReadBlock(ImageSetup& item, const std::string& block, AcDbDatabase* db, int copyFirst,
               int progress) {
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!CAcJImage::getBlockIdArray(ids, base, block, db) || ids.isEmpty()) return false;
  JImageArray read;
  CAcJImage::getArrayAndImage(read, ids, db, copyFirst, progress, 1);
  item.Database().AddImgToDb(read);
  return true;
}

// The bytes of a drawing that defines the entities as a block of that name, based at
// the lower-left corner of their extents. Written to a file of its own in a private
// folder and removed again; empty when any step fails.
std::vector<uint8_t> BlockDrawingBytes(const AcArray<AcDbObjectId>& ids, const std::string& name,
                                       AcDbDatabase* db) {
  std::vector<uint8_t> bytes;
  const AcDbExtents box = CAcEntOpr::GetGeomExtents(ids);
  const AcGePoint3d base = box.isValid() ? box.minPoint() : AcGePoint3d::kOrigin;
  AcDbDatabase* raw = nullptr;
  if (db->wblock(raw, ids, base) != Acad::eOk || !raw) {
    delete raw;
    return bytes;
  }
  std::unique_ptr<AcDbDatabase> scratch(raw);
  AcDbDatabase drawing(true, true);
  AcDbObjectId made;
  if (drawing.insert(made, name.c_str(), scratch.get(), true) != Acad::eOk || made.isNull())
    return bytes;
  std::string dir = plat::ProcessTempDir() + "/block-XXXXXX";
  if (!::mkdtemp(dir.data())) return bytes;
  const std::string path = dir + "/block.dwg";
  if (CAcOpr::SaveDatabase(&drawing, path, 0)) {
    std::string data;
    if (plat::ReadWholeFile(path, data)) bytes.assign(data.begin(), data.end());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return bytes;
}

std::string HandleText(const AcDbObject* obj) {
  char text[40] = {0};
  obj->handle().getIntoAsciiBuffer(text, sizeof text);
  return std::string(text).substr(0, 32);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void CAcJImage::LoadBlockImage(ImageSetup& item, std::string block, AcDbDatabase* db, int copyFirst,
                               int progress) {
  item.Reset();
  db = OrWorking(db);
  if (!db) return;
  if (ReadBlock(item, block, db, copyFirst, progress)) item.m_sImgName = block;
}

void CAcJImage::LoadBlockImage(ImageSetupArray& items, const std::vector<std::string>& blocks,
                               AcDbDatabase* db, int copyFirst, int progress) {
  for (const std::string& name : blocks) {
    if (name.empty()) continue;
    ImageSetup item;
    LoadBlockImage(item, name, db, copyFirst, progress);
    items.Add(item);
  }
}

void CAcJImage::LoadDatabaseImage(ImageSetupArray& items, AcDbDatabase* db, int starNames,
                                  int allBlocks, int copyFirst, int progress) {
  db = OrWorking(db);
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    plat::Ui().MessageBox("BlockTable wrong!", "", plat::MB_OK);
    return;
  }
  AcDbBlockTableIterator* raw = nullptr;
  const Acad::ErrorStatus es = table->newIterator(raw, true, true);
  table->close();
  if (es != Acad::eOk || !raw) return;
  std::unique_ptr<AcDbBlockTableIterator> it(raw);
  std::vector<std::string> names;
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk || !rec) continue;
    std::string name;
    const bool named = rec->getName(name) == Acad::eOk;
    const bool anonymous = rec->isAnonymous();
    rec->close();
    if (!named || anonymous) continue;
    if (!starNames && !name.empty() && name[0] == '*') continue;
    if (!allBlocks && Upper(name) != "*MODEL_SPACE") continue;
    names.push_back(name);
  }
  LoadBlockImage(items, names, db, copyFirst, progress);
}

void CAcJImage::LoadDwgFileImage(ImageSetupArray& items, std::string path, int starNames,
                                 int allBlocks, int progress) {
  AcDbDatabase* db = nullptr;
  int fromDocument = 0;
  if (!CAcOpr::ReadFileDwg(db, fromDocument, path, 1) || !db) return;
  LoadDatabaseImage(items, db, starNames, allBlocks, 0, progress);
  if (!fromDocument) delete db;
}

void CAcJImage::LoadObjectIdImage(ImageSetupArray& items, AcArray<AcDbObjectId>& ids,
                                  AcDbDatabase* db, int copyFirst, int progress) {
  std::vector<std::string> names;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, ids[i], AcDb::kForRead) != Acad::eOk || !ref) continue;
    const AcDbObjectId block = ref->blockTableRecord();
    ref->close();
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk || !rec) continue;
    std::string name;
    const bool named = rec->getName(name) == Acad::eOk;
    rec->close();
    if (named && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  LoadBlockImage(items, names, db, copyFirst, progress);
}

void CAcJImage::StatBlock(ImageSetup& item, AcDbDatabase* db, int copyFirst) {
  item.Database().Reset();
  item.m_arFile.clear();
  item.m_dScale = 1.0;
  item.m_bColor = 1, item.m_bBlack = 1;
  db = OrWorking(db);
  if (!db) return;
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!getBlockIdArray(ids, base, item.m_sImgName, db) || ids.isEmpty()) return;
  JImageArray read;
  getArrayAndImage(read, ids, db, copyFirst, 0, 1);
  item.Database().AddImgToDb(read);
  item.m_arFile =
      BlockDrawingBytes(ids, item.m_sImgName.empty() ? "*Model_Space" : item.m_sImgName, db);
}

void CAcJImage::StatBlockArray(ImageSetupArray& items, const std::vector<std::string>& names,
                               AcDbDatabase* db, int copyFirst) {
  for (const std::string& name : names) {
    ImageSetup item;
    item.m_sImgName = name;
    StatBlock(item, db, copyFirst);
    items.Add(item);
  }
}

void CAcJImage::StatObjectIdBlock(ImageSetupArray& items, CBillParam& bill,
                                  AcArray<AcDbObjectId>& ids, AcDbDatabase* db, int copyFirst) {
  db = OrWorking(db);
  if (!db) return;
  const ACHAR* file = nullptr;
  std::string dwgName;
  if (db->getFilename(file) == Acad::eOk && file) dwgName = file;
  if (dwgName.empty()) plat::Ui().MessageBox(kUnsavedStatText, "", plat::MB_OK);
  const int first = items.GetSize();
  std::vector<std::string> names;
  std::vector<int> nameOf;
  const bool withAttributes = CJSysVar::GetVar("DWG_B_STATATT") != 0;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, ids[i], AcDb::kForRead) != Acad::eOk || !ref) continue;
    AcDbBlockTableRecord* rec = nullptr;
    std::string name;
    if (acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk && rec) {
      if (rec->getName(name) != Acad::eOk) name.clear();
      rec->close();
    }
    const std::string handle = HandleText(ref);
    bool listed = name.empty();
    for (int k = 0; k < items.GetSize() && !listed; ++k)
      listed = items[k].m_sHandle == handle && items[k].m_sDwgName == dwgName;
    if (listed) {
      ref->close();
      continue;
    }
    ImageSetup item;
    item.m_sImgName = name;
    item.m_sDwgName = dwgName;
    item.m_sHandle = handle;
    item.m_sLayer = ref->layer();
    item.m_dScale = 1.0;
    item.m_bColor = 1, item.m_bBlack = 1;
    BillRecord record;
    CAcOpr::GetXdata(record, ref, "QR_BLOCK_AT");
    if (withAttributes) CAcOpr::GetAttBlock(record, ref);
    ref->close();
    auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) at = names.insert(names.end(), name);
    nameOf.push_back(static_cast<int>(at - names.begin()));
    items.Add(item);
    bill.arBillRecord.push_back(record);
  }
  ImageSetupArray blocks;
  StatBlockArray(blocks, names, db, copyFirst);
  for (int k = first, n = 0; k < items.GetSize(); ++k, ++n) {
    const ImageSetup& block = blocks[nameOf[static_cast<size_t>(n)]];
    items[k].CopyDatabase(block);
    items[k].m_arFile = block.m_arFile;
  }
}

void CAcJImage::StatDatabaseBlock(ImageSetupArray& items, CBillParam& bill, AcDbDatabase* db,
                                  int copyFirst) {
  db = OrWorking(db);
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!db || !getBlockIdArray(ids, base, "*Model_Space", db) || ids.isEmpty()) return;
  StatObjectIdBlock(items, bill, ids, db, copyFirst);
}

void CAcJImage::StatDwgFileBlock(ImageSetupArray& items, CBillParam& bill, std::string path) {
  AcDbDatabase* db = nullptr;
  int fromDocument = 0;
  if (!CAcOpr::ReadFileDwg(db, fromDocument, path, 1) || !db) return;
  StatDatabaseBlock(items, bill, db, fromDocument);
  if (!fromDocument) delete db;
}
