// Model files read into the run's output drawing and written from it.
#include <algorithm>
#include <filesystem>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CStlFileReader.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JMatrix.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcmodel/ModelArgs.h"

using qcmodel::Param;

namespace {

std::string LowerExt(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string JoinIds(const CIntArray& ids) {
  std::string s;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) s += ':';
    s += std::to_string(ids[i]);
  }
  return s;
}

}  // namespace

// A missing or unreadable file answers the empty text, so a script never takes the
// answer of an earlier call for ids it loaded.
void CRunJImage::EntLoadFile() {
  std::string path = Param(0);
  STDGlobeInfo()->SetResult(std::string());
  JDatabase* out = qcmodel::OutDb();
  if (!out || path.empty()) return;
  path = qcfunc::AbsoluteToScript(path);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  const std::string ext = LowerExt(path);
  JDatabase read;
  if (ext == ".jif") {
    read.ReadFile(path, std::string(), 0);
  } else if (ext == ".obj") {
    read.Reset();
    J3DFile::ObjLoadFile(path, read, JMatrix());
  } else if (ext == ".stl") {
    read.Reset();
    CStlFileReader::Load(path, read);
  } else if (ext == ".dxf") {
    JDatabaseDxf::ReadDxf(read, path);
  } else if (ext == ".glb" || ext == ".gltf") {
    J3DFile::LoadGltfFile(path, read, std::string());
  } else {
    return;
  }
  const CIntArray ids = out->AddImgToDb(read);
  STDGlobeInfo()->SetResult(JImage::EntID2String(ids));
}

// Ids that name no entity are dropped for every format, so no writer is handed one.
// Answers "1" when every file was written and "0" otherwise (unknown extension, nothing
// to write, a writer that failed), so a script can stop before using partial results.
void CRunJImage::EntSaveFile() {
  std::string path = Param(0);
  const std::string idText = Param(1);
  JDatabase* db = qcmodel::OutDb();
  STDGlobeInfo()->SetResult(std::string("0"));
  if (!db) return;
  if (path.empty()) path = "Temp.txt";
  path = qcfunc::AbsoluteToScript(path);
  if (CLuaRestricted::RefuseWrite("QC_EntSaveFile", path)) return;
  const std::string ext = LowerExt(path);

  std::vector<int> listed = quor::ReadIdList(idText);
  if (listed.empty()) {
    const int n = db->m_ImageArray.GetSize();
    for (int i = 0; i < n; ++i) listed.push_back(i);
  }
  CIntArray joined;
  joined.assign(listed.begin(), listed.end());
  // Inside the CAD host this turns its drawing entities into entities of db; its
  // answer names them. Elsewhere nothing answers.
  STDGlobeInfo()->SetResult(std::string());
  if (STDGlobeInfo()->RunFunction("ACADENTITY_TO_JIMAGE", std::vector<std::string>{JoinIds(joined)},
                                  db, 0))
    for (int id : quor::ReadIdList(STDGlobeInfo()->GetResult(0))) listed.push_back(id);
  const auto answer = [](bool ok) { STDGlobeInfo()->SetResult(std::string(ok ? "1" : "0")); };
  answer(false);
  if (path.empty()) return;

  CIntArray solids, others, all;
  for (int id : listed) {
    JImage* e = db->OpenId(id);
    if (!e) continue;
    all.push_back(id);
    (e->IsA() == "SOLID" ? solids : others).push_back(id);
  }
  if (ext == ".dxf") {
    answer(JDatabaseDxf::SaveDxf(*db, path, all) != 0);
    return;
  }
  if (all.empty()) return;
  if (ext == ".obj") {
    if (solids.empty() || others.empty()) {
      answer(J3DFile::ObjSaveFile(path, all, *db, "progress") != 0);
      return;
    }
    if (!J3DFile::ObjSaveFile(path, solids, *db, "progress")) return;
    const std::filesystem::path p(path);
    const std::string second =
        (p.parent_path() / (p.stem().string() + "2D" + p.extension().string())).string();
    answer(J3DFile::ObjSaveFile(second, others, *db, "progress") != 0);
    return;
  }
  CIntArray ordered = others;
  ordered.insert(ordered.end(), solids.begin(), solids.end());
  if (ext == ".glb" || ext == ".gltf")
    answer(J3DFile::SaveGltfFile(path, ordered, *db, std::string()) != 0);
  else if (ext == ".b3dm")
    answer(J3DFile::Save3DTilesFile(path, ordered, *db, std::string()) != 0);
}
