// Pictures of drawing windows as Windows metafiles. Nothing of the user's drawing is
// changed to make one: a monochrome picture is made from a copy in a side database, so
// the export never leans on undo to put colours back.
#include <filesystem>
#include <memory>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcadSelectionSets.h"
#include "cadhost/acedads.h"

namespace {

std::string Format(const std::string& format) { return format.empty() ? "WMF" : format; }

// The folder and the name without extension: the host appends the format's extension.
std::string WithoutExtension(const std::string& path) {
  const std::filesystem::path p(path);
  return (p.parent_path() / p.stem()).string();
}

// Sets the variable for the scope and puts the value it had back.
class ScopedShort {
 public:
  ScopedShort(const char* name, int value, int assumed) : name_(name), old_(assumed) {
    if (CAcOpr::GetVar(name, old_) != RTNORM) old_ = assumed;
    CAcOpr::SetVar(name, value);
  }
  ~ScopedShort() { CAcOpr::SetVar(name_, old_); }
  ScopedShort(const ScopedShort&) = delete;
  ScopedShort& operator=(const ScopedShort&) = delete;

 private:
  const char* name_;
  int old_;
};

// Copies the entities (with the records and blocks they use) into a new side database;
// the copies' ids in the order given. Null when nothing could be copied.
std::unique_ptr<AcDbDatabase> CopyToSide(const AcArray<AcDbObjectId>& ids, AcArray<AcDbObjectId>& copies) {
  if (ids.isEmpty() || !ids[0].database()) return nullptr;
  AcDbDatabase* from = ids[0].database();
  auto side = std::make_unique<AcDbDatabase>(true, true);
  AcDbObjectIdArray list;
  for (int i = 0; i < ids.length(); ++i)
    if (ids[i].database() == from) list.append(ids[i]);
  AcDbIdMapping map;
  if (from->wblockCloneObjects(list, side->modelSpaceId(), map, AcDb::kDrcIgnore) != Acad::eOk) return nullptr;
  for (int i = 0; i < list.length(); ++i) {
    AcDbIdPair pair(list[i], AcDbObjectId::kNull, true);
    if (map.compute(pair) && !pair.value().isNull()) copies.append(pair.value());
  }
  if (copies.isEmpty()) return nullptr;
  return side;
}

int ExportIds(const AcArray<AcDbObjectId>& ids, const std::string& path, const std::string& format) {
  std::vector<AcDbObjectId> list;
  for (int i = 0; i < ids.length(); ++i) list.push_back(ids[i]);
  return plat::SUCCEEDED(cadhostExportEntities(list, WithoutExtension(path), Format(format))) ? 1 : 0;
}

}  // namespace

int CAcOpr::ExportWMFFile(AcArray<AcDbObjectId>& ids, int64_t (&set)[2], AcDbExtents& window, double,
                          std::string path, std::string format, int keepColours, int background) {
  format = Format(format);
  EnableCAD();
  bool ownSet = false;
  AcArray<AcDbObjectId> chosen;
  if (ids.isEmpty()) {
    // What crosses the window; the caller's list stays empty.
    set[0] = set[1] = 0;
    CAcEntOpr::GetSelIdArray(chosen, window.minPoint(), window.maxPoint(), "", 1, 1, set);
    ownSet = set[0] != 0 || set[1] != 0;
  } else {
    chosen = ids;
  }
  int ok = 0;
  if (!chosen.isEmpty()) {
    const ScopedShort bk("WMFBKGND", background, 1);
    if (keepColours) {
      ok = ExportIds(chosen, path, format);
    } else {
      AcArray<AcDbObjectId> copies;
      std::unique_ptr<AcDbDatabase> side = CopyToSide(chosen, copies);
      if (side) {
        CAcEntOpr::SetColor(copies, 7, side.get());
        ok = ExportIds(copies, path, format);
      }
    }
    if (!ok) acutPrintf("\n输出文件 %s 失败！", path.c_str());
  }
  if (ownSet) {
    acedSSFree(set);
    set[0] = set[1] = 0;
  }
  return ok;
}

int CAcOpr::ExportWMFFile(AcDbExtents& window, double number, std::string path, std::string format, int keepColours,
                          int background) {
  AcArray<AcDbObjectId> ids;
  int64_t set[2] = {0, 0};
  return ExportWMFFile(ids, set, window, number, std::move(path), std::move(format), keepColours, background);
}

int CAcOpr::ExportWMFFile(std::string path, std::string format, int, int) {
  IAcadDocument* doc = acedGetAcadApplication()->ActiveDocument();
  if (!doc) return 0;
  IAcadSelectionSet* active = nullptr;
  if (plat::FAILED(doc->ActiveSelectionSet(&active)) || !active) return 0;
  const bool ok = plat::SUCCEEDED(doc->Export(WithoutExtension(path), Format(format), active));
  active->Clear();
  active->Delete();
  return ok ? 1 : 0;
}

int CAcOpr::ExportWMFFile(AcArray<AcDbObjectId> ids, std::string path, std::string format, int, int) {
  std::vector<std::string> handles;
  ObjectIdToHandleStrs(ids, handles);
  IAcadDocument* doc = acedGetAcadApplication()->ActiveDocument();
  if (!doc) return 0;
  IAcadSelectionSets* sets = doc->SelectionSets();
  // A set left by an export that stopped half-way would refuse the name.
  if (IAcadSelectionSet* old = sets->Find("WMF")) old->Delete();
  IAcadSelectionSet* set = nullptr;
  if (plat::FAILED(sets->Add("WMF", &set)) || !set) return 0;
  for (const std::string& h : handles) {
    IAcadObject* obj = nullptr;
    if (plat::SUCCEEDED(doc->HandleToObject(h, &obj)) && obj) set->AddItems({static_cast<IAcadEntity*>(obj)});
  }
  const bool ok = plat::SUCCEEDED(doc->Export(path, Format(format), set));
  set->Delete();
  return ok ? 1 : 0;
}
