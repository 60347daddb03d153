#include "qcentity/EntityUtil.h"

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/EntityGroupMembers.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"

namespace qcentity {

JDatabase* OutputDb() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  return out ? &out->m_db : nullptr;
}

std::vector<JImage*> ListedEntities(const std::string& idList) {
  std::vector<JImage*> list;
  JDatabase* db = OutputDb();
  if (!db) return list;
  for (int id : quor::ReadIdList(idList))
    if (JImage* e = db->OpenId(id)) list.push_back(e);
  return list;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace qcentity
