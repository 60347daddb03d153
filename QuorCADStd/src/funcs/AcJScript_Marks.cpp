// Drawn scripts marked in the drawing and found again: the script and its run path in the
// extension dictionary of the first drawn entity, the placement point as its extended
// data, the entities gathered in an anonymous group. Drawings written by earlier releases
// of the script plug-in carry the same entries and read the same.
#include <string>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JScript.h"
#include "QuorView/JPoint3d.h"
#include "cadhost/AcDbDatabase.h"

namespace {

constexpr const char* kScriptDict = "QuorcodeXDict";
constexpr const char* kRunPathDict = "QuorcodeXDictRunPath";
constexpr const char* kPlacementApp = "QuorcodeXData";

// A run from a picked script's temporary copy names the file it was copied from.
std::string MarkRunPath(const std::string& path) {
  static const std::string kTmp = ".~~tmp";
  if (path.size() >= kTmp.size() && path.compare(path.size() - kTmp.size(), kTmp.size(), kTmp) == 0)
    return path.substr(0, path.size() - kTmp.size());
  return path;
}

bool MarkCarriesScript(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk || !obj) return false;
  std::string text;
  const bool has = CAcOpr::GetXDict(obj, kScriptDict, text) && !text.empty();
  obj->close();
  return has;
}

bool MarkIsScriptEntity(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return false;
  const bool is = AcDbJScript3D::cast(e) != nullptr;
  e->close();
  return is;
}

}  // namespace

AcDbObjectId AcJScript::SetXDataInfo(CRunJScriptOut& out, AcArray<AcDbObjectId>& ids, int group) {
  return SetXDataInfo(out.m_script, ids, group);
}

AcDbObjectId AcJScript::SetXDataInfo(const JScript& script, AcArray<AcDbObjectId>& ids, int group) {
  if (ids.length() == 0) return AcDbObjectId::kNull;
  if (group) CAcEntAdd::AddGroup(ids, acdbHostApplicationServices()->workingDatabase(), "*a");
  const AcDbObjectId head = ids[0];
  std::string text;
  JScript copy(script);
  copy.SaveString(text, 0, 0);
  CAcOpr::SetXDict(head, kScriptDict, text);
  CAcOpr::SetXDict(head, kRunPathDict, MarkRunPath(script.m_sFilePath));
  return head;
}

int AcJScript::SetXData(const AcArray<AcDbObjectId>& ids, const JScript& script, const AcGePoint3d& at) {
  AcArray<AcDbObjectId> copy = ids;
  const AcDbObjectId head = SetXDataInfo(script, copy, 0);
  if (head.isNull()) return 0;
  return CAcOpr::SetXdata(head, kPlacementApp, JPoint3d(at.x, at.y, at.z).GetDataToString(","));
}

int AcJScript::GetScriptXData(const AcArray<AcDbObjectId>& ids, AcDbObjectId& found) {
  // A script entity among the ids wins over marked plain entities.
  for (int i = 0; i < ids.length(); ++i)
    if (MarkIsScriptEntity(ids[i])) {
      found = ids[i];
      return 3;
    }
  for (int i = 0; i < ids.length(); ++i) {
    if (MarkCarriesScript(ids[i])) {
      found = ids[i];
      return CAcEntOpr::GetGroupId(ids[i]).isNull() ? 1 : 2;
    }
    // A member of a group whose head carries the script.
    AcArray<AcDbObjectId> members;
    const AcDbObjectId group = CAcEntOpr::GetGroupId(ids[i]);
    if (group.isNull() || !CAcEntOpr::GetGroupIdArray(members, group)) continue;
    for (int k = 0; k < members.length(); ++k)
      if (MarkCarriesScript(members[k])) {
        found = members[k];
        return 2;
      }
  }
  return 0;
}

std::string AcJScript::GetScriptEntKey(const AcArray<AcDbObjectId>& ids, AcArray<AcDbObjectId>* related) {
  AcDbObjectId head;
  const int kind = GetScriptXData(ids, head);
  if (!kind) return "";
  if (related) {
    if (kind == 2) {
      CAcEntOpr::GetGroupIdArray(*related, CAcEntOpr::GetGroupId(head));
    } else {
      *related = kind == 3 ? AcArray<AcDbObjectId>() : ids;
      if (kind == 3) related->append(head);
    }
  }
  std::string key;
  CAcOpr::ObjectIdToHandleStr(head, key);
  return key;
}
