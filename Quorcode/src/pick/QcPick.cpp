/*
 * Gets a script back out of entities it once drew, so it can be edited again. PickScriptEntity
 * takes a selection, has GetScriptXData name the head entity and the kind of storage, and lets
 * ReadDrawnScript load the script from there. It then saves a temporary copy and collects the
 * entities that belong to the drawing of the script. Picking does not decide whether the script
 * may run: the caller has to ask MayRunDrawnScript before using it.
 */
#include "Quorcode/QcPick.h"

#include "platform/Folders.h"

#include <sys/stat.h>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcScriptFields.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/DrawingScripts.h"
#include "cadhost/acedads.h"

namespace qc {

namespace {

constexpr const char* kNotScript = "\n不是QuorvidQuorcode脚本图形，请重试！";

std::string FileName(const std::string& path) {
  // A path without a separator is returned whole, and one that ends in a separator gives an empty
  // name, for which SafeName has a fallback.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A name taken from the drawing, made a plain file name of the local folder.
std::string SafeName(std::string name) {
  // Replaces characters first and strips leading dots second: "..a:b.qcf" becomes "a_b.qcf". A
  // name made only of dots ends up empty and takes the fixed name below.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
  while (!name.empty() && name[0] == '.') name.erase(0, 1);
  if (name.empty()) name = "drawn.qcf";
  return name;
}

}  // namespace

// Found as the CAD library finds them, which also reads what earlier releases wrote.
int GetScriptXData(const AcArray<AcDbObjectId>& ids, AcDbObjectId& head) {
  return AcJScript::GetScriptXData(ids, head);
}

std::string GetScriptEntKey(const AcArray<AcDbObjectId>& ids, AcArray<AcDbObjectId>* related) {
  return AcJScript::GetScriptEntKey(ids, related);
}

// Returns 1 with script filled, or 0 with script untouched. Kind 3 is an entity that carries the
// script itself; for other kinds the text is kept in the extension dictionary of the head entity.
int ReadDrawnScript(AcDbObjectId head, int kind, JScript& script) {
  if (kind == 3) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, head, AcDb::kForRead) != Acad::eOk || !e) return 0;
    auto* s = AcDbJScript3D::cast(e);
    if (s) {
      script = s->GetScript();
      script.m_bFromDrawing = 1;
      const AcGePoint3d c = s->GetCenter();
      InsertPoint(script) = JPoint3d(c.x, c.y, c.z);
    }
    e->close();
    return s ? 1 : 0;
  }
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, head, AcDb::kForRead) != Acad::eOk || !obj) return 0;
  std::string text, runPath;
  CAcOpr::GetXDict(obj, "QuorcodeXDict", text);
  CAcOpr::GetXDict(obj, "QuorcodeXDictRunPath", runPath);
  const std::string at = CAcOpr::GetXdata(obj, "QuorcodeXData");
  // The strings are already copied out, so the object can be closed before parsing and no failure
  // below leaves it open.
  obj->close();
  JScript read;
  if (text.empty() || !read.ReadString(text, 0, 0)) return 0;
  // The run path stays what it is: the metadata that resolves the script's own files.
  read.m_sFilePath = runPath;
  // Without this entry the insertion point stays as ReadString left it.
  if (!at.empty()) InsertPoint(read).SetDataByString(at, ",");
  read.m_bFromDrawing = 1;
  script = read;
  return 1;
}

std::string TempScriptPath(const JScript& script) {
  // The drawing never chooses where files go: the copy lives in the process's private
  // temporary folder (the install's script folder may not be writable, and is shared).
  return plat::ProcessTempDir() + "/" + SafeName(FileName(script.m_sFilePath)) + ".~~tmp";
}

// Returns 0 when nothing is selected or the selection carries no script data, and 1 when a script
// was read. Script data that cannot be read prints a message and asks again.
int PickScriptEntity(JScript& script, std::string& tempFile, AcArray<AcDbObjectId>& ids) {
  for (;;) {
    acutPrintf("\n请在图中选择：");
    int pickstyle = 0;
    const int had = CAcOpr::GetVar("PICKSTYLE", pickstyle);
    // PICKSTYLE 1 makes a pick on one member select its whole group. The user's setting is put
    // back straight after the selection, ahead of every return.
    CAcOpr::SetVar("PICKSTYLE", 1);
    AcArray<AcDbObjectId> sel;
    CAcEntOpr::GetSelIdArray(sel, "");
    if (had) CAcOpr::SetVar("PICKSTYLE", pickstyle);
    if (sel.length() == 0) return 0;
    AcDbObjectId head;
    const int kind = GetScriptXData(sel, head);
    if (kind == 0) return 0;
    JScript read;
    if (!ReadDrawnScript(head, kind, read)) {
      acutPrintf("%s", kNotScript);
      continue;
    }
    script = read;
    tempFile = TempScriptPath(script);
    JScript copy(script);
    copy.SaveFile(tempFile, 0);
    // The kinds differ in what belongs to the script: the head alone for 3, the whole group of the
    // head for 2, including members not selected, and otherwise the selection as made. The ids are
    // appended, so the caller passes an empty array.
    if (kind == 3) {
      ids.append(head);
    } else if (kind == 2) {
      AcArray<AcDbObjectId> members;
      CAcEntOpr::GetGroupIdArray(members, CAcEntOpr::GetGroupId(head));
      for (int i = 0; i < members.length(); ++i) ids.append(members[i]);
    } else {
      for (int i = 0; i < sel.length(); ++i) ids.append(sel[i]);
    }
    if (CADSTDGlobeInfo()) CADSTDGlobeInfo()->InitDwgSetting();
    return 1;
  }
}

bool MayRunDrawnScript(const JScript& script) {
  std::string text;
  JScript copy(script);
  // The host judges the script's text together with the current drawing, so its answer holds for
  // the script as passed and not for later edits.
  copy.SaveString(text, 0, 0);
  return cadhost::MayRunDrawingScript(acdbHostApplicationServices()->workingDatabase(), text);
}

}  // namespace qc
