// The library's start-up registration of its script functions and the two point
// readers that many of them share.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JSolid.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "download/DownloadFunctions.h"
#include "group/GroupTypes.h"
#include "qcfunc/QcFuncUtil.h"
#include "lua/ScriptServices.h"

namespace {

using Handler = void (*)();

// Stands in for the texture function until the model functions register their own.
void NoTexture() { STDGlobeInfo()->SetResult("0"); }

struct Row {
  const char* name;
  Handler handler;  // null: built by a later part of the library, not registered yet
};

// Every script-function name of the library in registration order. Rows whose handler
// is null are registered by the model functions or are not built yet; they are skipped
// here so that QC_HasFunction never reports a function that does nothing.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {"QC_ShellExecute", nullptr}, {"QC_OpenDir", nullptr}, {"QC_OpenX", nullptr},
      {"QC_DownLoad", &qcdownload::DownLoad}, {"QC_DownLoadMap", &qcdownload::DownLoadMap},
      {"QC_httpGet", &qcdownload::httpGet},
      {"QC_UnZipFile", nullptr}, {"QC_ZipFile", nullptr}, {"QC_CopyDir", nullptr},
      {"QC_OpenFileDlg", nullptr}, {"QC_OpenFilesDlg", nullptr}, {"QC_OpenDirDlg", nullptr},
      {"QC_DirFile", nullptr}, {"QC_DirDir", nullptr}, {"QC_mkdir", nullptr},
      {"QC_cmd", nullptr}, {"QC_cmdMsg", nullptr}, {"QC_cmdDlg", nullptr},
      {"QC_cmdReport", nullptr}, {"QC_cmdProgress", nullptr}, {"QC_Time", nullptr},
      {"QC_CurTime", nullptr}, {"QC_JsSleep", nullptr}, {"QC_PinYin", nullptr},
      {"QC_SpliteStringByType", nullptr}, {"QC_GetProperty", nullptr},
      {"QC_SetProperty", nullptr}, {"QC_FileVer", nullptr}, {"QC_FileInfo", nullptr},
      {"QC_FileXMLGet", nullptr}, {"QC_FileXMLSet", nullptr}, {"QC_FileINIGet", nullptr},
      {"QC_FileINISet", nullptr}, {"QC_table2json", nullptr}, {"QC_json2table", nullptr},
      {"QC_calGeometricError", nullptr}, {"QC_GroupLength", &CRunJImage::GroupLength},
      {"QC_GroupDouble", &CRunJImage::GroupDouble}, {"QC_GroupString", &CRunJImage::GroupDouble},
      {"QC_SetGroupLength", &CRunJImage::SetGroupLength}, {"QC_SetGroupDouble", &CRunJImage::SetGroupDouble},
      {"QC_SetGroupString", &CRunJImage::SetGroupDouble}, {"QC_QcfActCopy", &CRunJImage::QcfActCopy}, {"QC_QcfActDel", &CRunJImage::QcfActDel},
      {"QC_QcfVarCopy", &CRunJImage::QcfVarCopy}, {"QC_QcfVarDel", &CRunJImage::QcfVarDel}, {"QC_Progress", nullptr},
      {"QC_RunCancel", &CRunJImage::Cancel}, {"QC_Platform", &CRunJImage::Platform},
      {"QC_HasFunction", &CRunJImage::HasFunction},
      {"QC_GetClipBoard", &CRunJImage::GetClipBoard},
      {"QC_SetClipBoard", &CRunJImage::SetClipBoard}, {"QC_AcadGetVar", &CRunJImage::GetVar},
      {"QC_AcadSetVar", &CRunJImage::SetVar}, {"QC_EntityRunFun", &CRunJImage::EntityRunFun},
      {"QC_ColorIndex", &CRunJImage::ColorIndex}, {"QC_SelectDb", nullptr},
      {"QC_GetXData", nullptr}, {"QC_SetXData", nullptr}, {"QC_GetXRecord", nullptr},
      {"QC_SetXRecord", nullptr}, {"QC_CurveIntersect", nullptr},
      {"QC_CurveDistAtPoint", nullptr}, {"QC_CurvePointAtDist", nullptr},
      {"QC_CurveClosestPoint", nullptr}, {"QC_CurveEndDist", nullptr},
      {"QC_CurveBreak", nullptr}, {"QC_CurveMerge", nullptr}, {"QC_CurveOffset", nullptr},
      {"QC_CurveProjection", nullptr}, {"QC_CurveSmooth", nullptr},
      {"QC_CurveMergePoint", nullptr}, {"QC_CurveSortByDist", nullptr},
      {"QC_Face2Hatch", nullptr}, {"QC_ExplodeEnt", &CRunJImage::ExplodeEnt},
      {"QC_SetCustomEntProp", &CRunJImage::SetCustomEntProp},
      {"QC_SetRunState", &CRunJImage::SetRunState}, {"QC_GetRunState", &CRunJImage::GetRunState},
      {"QC_DragStart", &CRunJImage::DragStart}, {"QC_PointOpr", &CRunJImage::PointOpr},
      {"QC_VectorOpr", &CRunJImage::VectorOpr}, {"QC_MatrixOpr", nullptr},
      {"QC_TransformOpr", nullptr}, {"QC_InterLineArc", nullptr}, {"QC_InterLineCir", nullptr},
      {"QC_InterArcCir", nullptr}, {"QC_InterArcArc", nullptr}, {"QC_InterCirCir", nullptr},
      {"QC_ClothoidPtByLc", nullptr}, {"QC_ClothoidLcByPt", &CRunJImage::ClothoidLcByPt},
      {"QC_ClothoidCirCen", nullptr}, {"QC_ClothoidA", nullptr}, {"QC_ClothoidR", nullptr},
      {"QC_ClothoidLs", nullptr}, {"QC_ClothoidJD", nullptr}, {"QC_ClothoidJDpt", nullptr},
      {"QC_ClothoidJDLc", nullptr}, {"QC_ClothoidJDCcPt", nullptr},
      {"QC_ClothoidJDCcLc", nullptr}, {"QC_ClothoidR2RType", nullptr},
      {"QC_ClothoidR2R", nullptr}, {"QC_ClothoidR2Rpt", nullptr}, {"QC_ClothoidR2RLc", nullptr},
      {"QC_PointCloud", nullptr}, {"QC_PointCloudFind", nullptr},
      {"QC_PointCloudSort", nullptr}, {"QC_SetTableData", nullptr},
      {"QC_GetTableData", nullptr}, {"QC_DelCalc", nullptr}, {"QC_OpenRunScript", &CRunJImage::OpenRunScript},
      {"QC_OpenFrameParam", &CRunJImage::OpenFrameParam}, {"QC_OpenFrameScript", &CRunJImage::OpenFrameScript},
      {"QC_OpenFrameScriptLib", &CRunJImage::OpenFrameScriptLib}, {"QC_OpenMniMenu", &CRunJImage::OpenMniMenu},
      {"QC_OpenQcStore", &CRunJImage::OpenQcStore}, {"QC_FrameScript_OpenFile", &CRunJImage::OpenFrameScriptOpenFile},
      {"QC_updateDlg", &CRunJImage::UpdateDlg}, {"QC_updateQcf", &CRunJImage::updateQcf}, {"QC_saveQcf", &CRunJImage::saveQcf},
      {"QC_Window", &CRunJImage::Window}, {"QC_Dialog", &CRunJImage::Dialog},
      {"QC_DialogStyle", &CRunJImage::DialogStyle},
      {"QC_DialogGetStyle", &CRunJImage::DialogGetStyle},
      {"QC_DoModalSubDlg", &CRunJImage::DoModalSubDlg},
      {"QC_DoModalDlg", &CRunJImage::DoModalDlg}, {"AcDbEntityCreate", nullptr},
      {"AcDbEntityOperation", nullptr}, {"QC_AcadBoolOper", nullptr},
      {"QC_AcadBoolSlice", nullptr}, {"QC_Triangle", nullptr}, {"QC_Contour", nullptr},
      {"QC_Elevation", nullptr}, {"QC_AddMesh", nullptr}, {"QC_AddFace", nullptr},
      {"QC_getFace", nullptr}, {"QC_setFace", nullptr}, {"QC_setSolid", nullptr},
      {"QC_getSolid", nullptr}, {"QC_DEMPoint", nullptr}, {"QC_DEMFace", nullptr},
      {"QC_DEMCalc", nullptr}, {"QC_DEMCutPt", nullptr}, {"QC_DEMSplit", nullptr},
      {"QC_DEMDigFill", nullptr}, {"QC_DEMElev", nullptr}, {"QC_DEMDraw", nullptr},
      {"QC_DEMSave", nullptr}, {"QC_DEMLoad", nullptr}, {"QC_AcadMaterial", nullptr},
      {"QC_AcadTexture", &NoTexture}, {"QC_Peel", nullptr}, {"QC_FindFace", nullptr},
      {"QC_IsHole", nullptr}, {"QC_Tessellate", nullptr}, {"QC_AcadUpdateEnt", nullptr},
      {"QC_getBoundingBox", nullptr}, {"QC_getFaceCount", nullptr},
      {"QC_AcadSetView", nullptr}, {"QC_AcadSetViewRect", nullptr},
      {"QC_AcadRadiEnt", nullptr}, {"QC_EntSaveFile", nullptr}, {"QC_EntLoadFile", nullptr},
      {"QC_SaveBitmap", &CRunJImage::SaveBitmap}, {"QC_SaveBitmap3D", &CRunJImage::SaveBitmap3D},
      {"QC_MergeBitmap", &CRunJImage::MergeBitmap}, {"QC_SpliteBitmap", &CRunJImage::SpliteBitmap},
      {"QC_OverlayBitmap", &CRunJImage::OverlayBitmap},
      {"QC_MsgMap", &CRunJImage::MsgMap}, {"QC_regEnum", &CRunJImage::regEnum},
      {"QC_regRead", &CRunJImage::regRead}, {"QC_regWrite", &CRunJImage::regWrite},
      {"QC_regDel", &CRunJImage::regDel},
  };
  return rows;
}

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

void CloseFrameLibrary() { FrameGlobeInfo()->Close(); }

// The library starts with the global settings object, after the per-user folders of
// the process are known. The frame settings object starts first; the office and echo
// functions register before the script-function library, so that the library's own
// names win where both name one function.

void FrameLibraryStartUp() {
  CFrameGlobeInfo::SetEntityTypeHooks(&quorframe::RegisterGroupTypes, &quorframe::ForgetGroupTypes);
  FrameGlobeInfo()->Init();
  // Runs before the settings object itself is destroyed, also when the library is
  // unloaded.
  std::atexit(&CloseFrameLibrary);
  CRunJSOffice::init();
  CRunJImage::init();
}

struct RegistrationStartUp {
  RegistrationStartUp() { STDAddStartUpStep(&FrameLibraryStartUp); }
} g_registrationStartUp;

// A point file: one point a line, coordinates separated by blanks or commas; lines with
// fewer than three numbers are skipped.
void ReadPointFile(const std::string& path, JPoint3dArray& points) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    plat::Ui().MessageBox("无法打开文件", "", plat::MB_OK);
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
      if (c == ',' || c == '\t') c = ' ';
    std::vector<std::string> parts;
    CStringOpr::SpliteStrToAry(line, " ", parts);
    std::vector<std::string> fields;
    for (const std::string& p : parts)
      if (!p.empty()) fields.push_back(p);
    if (fields.size() < 3) continue;
    points.Add(JPoint3d(qcfunc::ReadNum(fields[0]), qcfunc::ReadNum(fields[1]),
                        qcfunc::ReadNum(fields[2])));
  }
}

// Rows of a table variable, each cell a point text.
void AddTableRows(JScript* script, const std::string& name, JPoint3dTable& table) {
  if (!script) return;
  const int i = script->m_variables.FindVariableByName(name);
  if (i < 0) return;
  const JVariable& var = script->m_variables.GetAt(i);
  const CTableParam& t = var.m_table;
  for (int r = 0; r < t.GetSize(); ++r) {
    JPoint3dArray row;
    for (int c = 0; c < t[r].GetSize(); ++c) {
      JPoint3d p(0, 0, 0);
      p.SetDataByString(t[r][c].m_sText, ",");
      row.Add(p);
    }
    table.Add(row);
  }
}

}  // namespace

CRunJImage::CRunJImage() = default;
CRunJImage::~CRunJImage() = default;

void CRunJImage::init() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  std::vector<std::string>& names = Names();
  std::vector<std::string> mine;
  for (const Row& row : Table()) {
    if (!row.handler) continue;
    names.push_back(globe->AddFunction(row.name, row.handler, 0));
    mine.push_back(row.name);
  }
  InitModelFunctions();
  // The model functions register themselves; their names are recorded for close too.
  for (const Row& row : Table()) {
    if (row.handler || !globe->HasFunction(row.name)) continue;
    names.push_back(row.name);
  }
  // The later groups of the library register themselves and name what they added.
  InitSolidOpFunctions(names);
  InitEntityDataFunctions(names);
  InitTerrainDrawFunctions(names);
  InitFileFunctions(names);
  InitCurveFunctions(names);
  quorframe::RegisterScriptServices(names);
}

void CRunJImage::close() {
  STDGlobeInfo()->DelFunction(Names(), 0);
  // A later init records them again.
  Names().clear();
}

const std::vector<std::string>& CRunJImage::RegisteredNames() { return Names(); }

void CRunJImage::GetParam0Points(JPoint3dArray& points, int index, int valueIndex) {
  const std::string text = STDGlobeInfo()->GetParameter(index);
  if (text.empty()) return;
  CRunningScript* rs = RunningScript();
  // A relative path names a file beside the running script, never one of the process's
  // current folder, which a form input could otherwise reach.
  const std::string file = qcfunc::ScriptFile(text);
  if (!file.empty()) {
    ReadPointFile(file, points);
    return;
  }
  if (JScript* script = rs->m_pCurScript) {
    const int i = script->m_variables.FindVariableByName(text);
    if (i >= 0) {
      script->m_variables.GetAt(i).GetValue(points, valueIndex);
      return;
    }
  }
  points.SetDataByString(text, ":");
}

void CRunJImage::GetParam0Points(JPoint3dTable& table, int index, int valueIndex,
                                 const std::string& variable) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::string text = globe->GetParameter(index);
  CRunningScript* rs = RunningScript();
  if (CStringOpr::IsNumber(text)) {
    if (!rs->m_pOut) return;
    const int id = qcfunc::ReadInt(text);
    JImage* e = rs->m_pOut->m_db.OpenId(id);
    if (!e || e->IsA() != "SOLID") return;
    globe->SetResult(qcfunc::Num(id));
    auto* solid = static_cast<JSolid*>(e);
    for (int f = 0; f < solid->m_Faces.GetSize(); ++f)
      table.Add(solid->m_Faces.GetAt(f).m_aVertex.GetPoint(valueIndex));
    return;
  }
  const std::string file = qcfunc::ScriptFile(text);
  if (!file.empty()) {
    if (variable.empty()) {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        plat::Ui().MessageBox("无法打开文件", "", plat::MB_OK);
        return;
      }
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char& c : line) {
          if (c == ' ') c = ',';
          else if (c == '\t') c = ':';
        }
        JPoint3dArray row;
        row.SetDataByString(line, ":");
        table.Add(row);
      }
      return;
    }
    AddTableRows(GetMemeryFile(file), variable, table);
    return;
  }
  AddTableRows(rs->m_pCurScript, text, table);
}

JScript* CRunJImage::GetMemeryFile(const std::string& path, int* loaded) {
  if (loaded) *loaded = 0;
  CRunningScript* rs = RunningScript();
  if (path.empty()) return rs->m_pCurScript ? rs->m_pCurScript : rs->m_pScript;
  const std::string abs = qcfunc::AbsoluteToScript(path);
  if (abs.empty() || !CStringOpr::FindFile(abs)) return nullptr;
  for (JScript& doc : rs->m_memFiles)
    if (plat::CompareNoCase(doc.m_sFilePath, abs) == 0) return &doc;
  JScript script;
  if (!script.ReadFile(abs, 0)) return nullptr;
  script.m_sFilePath = abs;
  rs->m_memFiles.push_back(std::move(script));
  if (loaded) *loaded = 1;
  return &rs->m_memFiles.back();
}
