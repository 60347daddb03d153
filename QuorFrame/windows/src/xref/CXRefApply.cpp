#include "QuorFrame/CXRefApply.h"

#include <cmath>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JVector.h"
#include "platform/Folders.h"
#include "platform/ArchiveFile.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool IsAbsolute(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  return path.size() >= 2 && path[1] == ':';
}

bool HasParentStep(const std::string& path) {
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (part == "..") return true;
      part.clear();
    } else {
      part += path[i];
    }
  }
  return false;
}

}  // namespace

void CXRefApply::Place(JImage* entity, const JXRef& ref) {
  if (!entity) return;
  const double toRad = kPi / 180;
  JMatrix scale, rotate, move;
  scale.Scaling(JVector(ref.m_ptScale.x, ref.m_ptScale.y, ref.m_ptScale.z, 0));
  rotate.Rotating(
      JVector(ref.m_ptRotate.x * toRad, ref.m_ptRotate.y * toRad, ref.m_ptRotate.z * toRad, 0));
  move.Translation(ref.m_ptPosition);
  entity->transformBy(scale);
  entity->transformBy(rotate);
  entity->transformBy(move);
}

void CXRefApply::Place(JDatabase& db, const CIntArray& ids, const JXRef& ref) {
  for (int id : ids) Place(db.OpenId(id), ref);
}

void CXRefApply::UpdateBox(JDatabase& db) {
  db.m_ImageArray.m_Box.clear();
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i)
    if (JImage* e = db.m_ImageArray[i]) db.m_ImageArray.m_Box.AddBox(e->GetBox());
}

std::string CXRefApply::DrawingPath(const std::string& folder, const JXRef& ref, std::string* why) {
  auto refuse = [&](const std::string& text) {
    if (why) *why = text;
    return std::string();
  };
  if (ref.m_sFile.empty() || folder.empty()) return std::string();
  if (IsAbsolute(ref.m_sFile) || HasParentStep(ref.m_sFile))
    return refuse(
        plat::CFormat("参照文件 %s 不在图形的参照文件夹内，已跳过。", ref.m_sFile.c_str()));
  const std::string base = CStringOpr::getNameWithoutPath(ref.m_sFile);
  if (base.empty() || base == "." || base == "..") return std::string();
  std::string dir = folder;
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  const std::string path = plat::CFile::ResolvePath(ref.GetJifPath(dir));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::string();
  if (!plat::IsInsideFolder(plat::CFile::ResolvePath(dir), path))
    return refuse(
        plat::CFormat("参照文件 %s 不在图形的参照文件夹内，已跳过。", ref.m_sFile.c_str()));
  return path;
}

JDatabase* CXRefApply::GetDrawing(JDatabase& db, JDatabaseArray& cache, const JXRef& ref) {
  if (JDatabase* cached = cache.FindValue(ref.m_sFile)) return cached;
  std::string why;
  const std::string path = DrawingPath(db.m_XRefArray.m_sFolder, ref, &why);
  if (path.empty()) {
    if (!why.empty()) plat::Ui().Diagnostic(why);
    return nullptr;
  }
  JDatabase loaded;
  loaded.m_ImageArray.m_bShowProgress = 0;
  if (!loaded.ReadFile(path, std::string(), 0)) return nullptr;
  loaded.m_sName = ref.m_sFile;
  return &cache[static_cast<std::size_t>(cache.AddValue(loaded))];
}

int CXRefApply::Apply(JDatabase& db, JDatabaseArray& cache, JXRefArray& edited) {
  bool changed = false;
  // Removed references take their entities with them.
  for (JXRef& old : db.m_XRefArray) {
    if (edited.FindByName(old.m_sName) >= 0) continue;
    const std::string name = old.GetValidName();
    CIntArray found;
    if (db.m_ImageArray.FindByXData(found, name, -1) > 0) changed = true;
    db.m_ImageArray.DelByXData(name, 1, 1, -1);
  }
  for (JXRef& ref : edited) {
    const int at = db.m_XRefArray.FindByName(ref.m_sName);
    if (at >= 0 && db.m_XRefArray[static_cast<std::size_t>(at)] == ref) continue;
    JDatabase* drawing = GetDrawing(db, cache, ref);
    if (!drawing) continue;
    const std::string name = ref.GetValidName();
    db.m_ImageArray.DelByXData(name, 1, 1, -1);
    drawing->m_ImageArray.SetXData(name, -1);
    // Only what this merge added is placed, whatever else the list holds.
    const CIntArray ids = db.AddImgToDb(*drawing);
    Place(db, ids, ref);
    changed = true;
  }
  // The extent (what a fit shows) follows the placed entities.
  if (changed) UpdateBox(db);
  const std::string folder = db.m_XRefArray.m_sFolder;
  static_cast<std::vector<JXRef>&>(db.m_XRefArray) = edited;
  db.m_XRefArray.m_sFolder = folder;
  return changed ? 1 : 0;
}
