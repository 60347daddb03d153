// Content between the drawing, drawing files and the run: placeholders made model
// geometry, picked entities kept as a drawing in a script variable and back, run entities
// saved as a drawing, blocks of drawing files read into the run.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/acedads.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

namespace fs = std::filesystem;

// The variable of the script whose variables the run took, by name; null for none.
JVariable* RunVariable(const std::string& name) {
  CRunningScript* rs = RunningScript();
  JScript* script = rs->m_pScript ? rs->m_pScript : rs->m_pCurScript;
  if (!script) return nullptr;
  const int i = script->m_variables.FindVariableByName(name);
  return i < 0 ? nullptr : &script->m_variables[i];
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

void AcJScript::Ac2e() {
  JDatabase* db = RunDatabase();
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(ParamText(0), ":", pieces);
  CIntArray made;
  for (const std::string& piece : pieces) {
    JImage* e = RunEntity(std::atoi(piece.c_str()));
    if (!e || !db) continue;
    if (e->IsA() != "IMAGE") {
      if (JImage* copy = e->clone()) made.push_back(db->AddImgToDb(copy));
      continue;
    }
    AcDbObjectId id;
    if (!CAcOpr::HandleStrToObjectId(e->m_sPlatformHandle, id, acdbHostApplicationServices()->workingDatabase()) ||
        id.isNull())
      continue;
    AcDbEntity* live = nullptr;
    if (acdbOpenObject(live, id, AcDb::kForRead) != Acad::eOk || !live) continue;
    const CIntArray ids = CAcJImage::AcDbEntityToJImage(db, live, 0);
    live->close();
    made.insert(made.end(), ids.begin(), ids.end());
  }
  STDGlobeInfo()->SetResult(JImage::EntID2String(made));
}

void AcJScript::Cad2Dwg() {
  JVariable* var = RunVariable(ParamText(0));
  if (!var) return;
  CSTDGlobeInfo* reg = STDGlobeInfo();
  reg->SetResult("0");
  if (!acDocManager || !acDocManager->curDocument()) return;
  // The script's window gets out of the user's way while entities are picked, and comes
  // back on every way out; one the user closed meanwhile is said, not shown again.
  const bool hadWindow = RunningScript()->FindWnd() != nullptr;
  auto windowGone = [&] {
    if (!hadWindow || RunningScript()->FindWnd()) return false;
    plat::Ui().MessageBox("对话框已关闭，请打开后再操作!", "", 0);
    return true;
  };
  FrameHide();
  struct ShowAgain {
    ~ShowAgain() { AcJScript::FrameShow(); }
  } showAgain;
  AcArray<AcDbObjectId> ids;
  CAcEntOpr::GetSelIdArray(ids, "");
  if (windowGone() || ids.length() == 0) return;
  ads_point picked;
  // A cancelled point keeps the variable as it was and says so.
  const int rc = acedGetPoint(nullptr, "\n请输入插入点:", picked);
  if (windowGone() || rc != RTNORM) return;
  AcGePoint3d base;
  CAcOpr::Ucs2Wcs(AcGePoint3d(picked[0], picked[1], picked[2]), base, 0);
  const CAcDocLock lock;
  AcDbDatabase* copy = nullptr;
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (working->wblock(copy, ids, base) != Acad::eOk || !copy) {
    delete copy;
    return;
  }
  std::unique_ptr<AcDbDatabase> owned(copy);
  // A file of its own in the run's private folder: no other session can meet it there.
  const std::string file = plat::UniqueTempPath("cad2dwg", ".dwg");
  if (!CAcOpr::SaveDatabase(copy, file, ParamInt(1))) return;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::error_code ec;
  fs::remove(file, ec);
  if (bytes.empty()) return;
  var->m_aData = std::move(bytes);
  AcArray<AcDbObjectId> model;
  AcGePoint3d origin;
  if (CAcJImage::getBlockIdArray(model, origin, "", copy)) {
    var->m_images.Reset();
    CAcJImage::getArrayAndImage(var->m_images, model, copy, 0, 0, 1);
  }
  reg->SetResult("1");
}

void AcJScript::Dwg2Cad() {
  JVariable* var = RunVariable(ParamText(0));
  JDatabase* db = RunDatabase();
  if (!var || !db) return;
  CRunningScript* rs = RunningScript();
  if (rs->IsPreview()) {
    CIntArray made;
    for (int i = 0; i < var->m_images.GetSize(); ++i)
      if (JImage* e = var->m_images[i]) made.push_back(db->AddImgToDb(e->clone()));
    STDGlobeInfo()->SetResult(JImage::EntID2String(made));
    return;
  }
  auto* holder = new JImage;
  holder->m_sPlatform = "AcDb";
  holder->m_sPlatformText.clear();
  holder->m_sPlatformData = "DEFBLOCK";
  holder->m_PlatformBytes = var->m_aData;
  STDGlobeInfo()->SetResult(NumberText(db->AddImgToDb(holder)));
}

void AcJScript::EntSaveDwg() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  JDatabase* db = RunDatabase();
  // A drawing by default, named as one.
  const std::string given = ParamText(0).empty() ? std::string("Temp.dwg") : ParamText(0);
  const std::string path = RunPath(given);
  reg->SetResult("0");
  if (!db || path.empty() || CLuaRestricted::RefuseWrite("QC_EntSaveDwg", path)) return;
  CIntArray ids;
  ids.SetDataByString(ParamText(1), ":");
  if (ids.empty()) ids = db->m_ImageArray.getID(0);
  // The format has a parameter of its own: an id list starting with 1 chooses nothing.
  const int legacy = ParamInt(2) == 1 ? 1 : 0;
  AcDbDatabase* target = nullptr;
  std::unique_ptr<AcDbDatabase> fresh;
  if (CAcOpr::IsOpenFile(target, path, 1)) {
    char text[1200];
    std::snprintf(text, sizeof text, "文件%s正在打开，是否继续添加保存？", path.c_str());
    if (plat::Ui().Question(text, "", plat::MB_YESNO, plat::IDNO) != plat::IDYES) return;
    target = acdbHostApplicationServices()->workingDatabase();
  } else {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    target = nullptr;
    if (!CAcOpr::CreateDatabase(target) || !target) return;
    fresh.reset(target);
  }
  // Entities gathered into script instances are saved as the instances.
  CIntArray grouped = RunningScript()->m_pOut ? RunningScript()->m_pOut->m_aErasedIds : CIntArray();
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [&](int id) { return std::find(grouped.begin(), grouped.end(), id) != grouped.end(); }),
            ids.end());
  const CAcDocLock lock;
  CAcJImage::DrawJImage2AcDb(ids, *db, target);
  reg->SetResult(CAcOpr::SaveDatabase(target, path, legacy) ? "1" : "0");
}

void AcJScript::BlockInsert() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  JDatabase* out = RunDatabase();
  // A .dwg name is read from the .dxf beside it.
  const std::string block = ParamText(0), path = cadhostDrawingFileToRead(RunPath(ParamText(1)));
  std::string name = ParamText(2).empty() ? block : ParamText(2);
  const int redefine = ParamInt(3);
  if (path.empty() || !FileExists(path)) {
    reg->SetResult("0");
    return;
  }
  reg->SetResult("-1");
  if (!out) return;
  const CAcDocLock lock;
  AcDbDatabase* db = nullptr;
  int open = 0;
  if (!CAcOpr::ReadFileDwg(db, open, path, 1) || !db) return;
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  JImageArray entities;
  const bool found = CAcJImage::getBlockIdArray(ids, base, block, db) &&
                     CAcJImage::getArrayAndImage(entities, ids, db, 0, 0, 1) && entities.GetSize() > 0;
  if (!open) delete db;
  if (!found) return;
  auto* def = new JBlockTable;
  def->m_images.Append(entities);
  def->m_nCurrent = redefine;
  def->m_ptBase = JPoint3d(base.x, base.y, base.z);
  if (name.empty()) name = fs::path(path).stem().string();
  def->m_sBlockName = name;
  def->m_sXData = block;
  def->m_sExtra = path;
  reg->SetResult(NumberText(out->AddImgToDb(def)));
}

void AcJScript::BlockExplode() { STDGlobeInfo()->SetResult("0"); }
