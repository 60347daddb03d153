// The global settings object's support-path record, load-list readers and file search.
#include <string>
#include <vector>

#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/JArxFileArray.h"

void CSTDGlobeInfo::InitSupportPath() {
  // The named folders the script run-time asks for; the getters create them.
  m_billSupportPath.clear();
  m_billSupportPath.Add(BillItem("InstallPath", m_sRootPath, ""));
  m_billSupportPath.Add(BillItem("SupportPath", GetSuppPath(), ""));
  m_billSupportPath.Add(BillItem("SysScript", GetScriPath(), ""));
  m_billSupportPath.Add(BillItem("SysLua", GetSysLuaPath(), ""));
}

int CSTDGlobeInfo::GetAllArxFile(std::vector<std::string>& aryFile) {
  return JArxFileArray::ReadModuleNames(GetRxFileToRead(), aryFile);
}

std::string CSTDGlobeInfo::GetSoftName(int n) {
  return JArxFileArray::ReadSoftName(GetRxFileToRead(), n);
}

std::string CSTDGlobeInfo::GetSoftName() {
  // The name is fixed at construction; the list is only asked once someone cleared it.
  if (m_sSoftName.empty()) m_sSoftName = GetSoftName(100);
  return m_sSoftName;
}

std::string CSTDGlobeInfo::GetQuorBaseKey() { return "Software\\Quorvid\\" + GetSoftName(); }

int CSTDGlobeInfo::FindFilePath(const std::string& sPath, std::string& sFound) {
  sFound = sPath;
  if (CStringOpr::FindFile(sPath)) return 1;
  CSTDGlobeInfo* pGlobe = STDGlobeInfo();
  // The run empties the results first, so an earlier run's answer is never taken.
  if (!pGlobe->RunFunction(kFindFileName, sPath, "", "", "", "", "")) return 0;
  if (pGlobe->GetResult(0) != "1") return 0;
  sFound = pGlobe->GetResult(1);
  return 1;
}

void CSTDGlobeInfo::findfile() {
  CSTDGlobeInfo* pGlobe = STDGlobeInfo();
  std::string sName = CStringOpr::getNameExtWithoutPath(pGlobe->GetParameter(0));
  // Only a file name is looked for; "." and ".." would name the folders themselves.
  if (!sName.empty() && sName != "." && sName != "..") {
    // The SHX fonts first, as drawings name them most; then the other support folders,
    // where paths stored by other installations (drive forms) find their files.
    for (const std::string& sFolder :
         {pGlobe->GetShxsPath(), pGlobe->GetSuppPath(), pGlobe->GetScriPath(),
          pGlobe->GetSysLuaPath(), pGlobe->GetFontPath()}) {
      std::string sCandidate = sFolder + sName;
      if (CStringOpr::FindFile(sCandidate)) {
        pGlobe->SetResult(std::vector<std::string>{"1", sCandidate});
        return;
      }
    }
  }
  pGlobe->SetResult("0");
}
