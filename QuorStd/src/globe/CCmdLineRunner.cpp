#include "QuorStd/CCmdLineRunner.h"

#include <cstdio>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

namespace {

std::vector<std::string>& AllowList() {
  static std::vector<std::string> s_aryAllow;
  return s_aryAllow;
}

// The registry runs on one thread; the origin belongs to the runs of that thread.
thread_local CCmdLineRunner::Origin t_origin = CCmdLineRunner::kOriginTrusted;

std::string TrimBlanks(const std::string& sText) {
  const char* kBlanks = " \t\r\n";
  size_t nBegin = sText.find_first_not_of(kBlanks);
  if (nBegin == std::string::npos) return std::string();
  size_t nEnd = sText.find_last_not_of(kBlanks);
  return sText.substr(nBegin, nEnd - nBegin + 1);
}

// An untrusted line may run its name only when the list allows it; says why not.
bool MayRun(const std::string& sName, CCmdLineRunner::Origin origin) {
  if (origin == CCmdLineRunner::kOriginTrusted || CCmdLineRunner::IsAllowed(sName)) return true;
  char sText[512];
  std::snprintf(sText, sizeof sText,
                "The command \"%.400s\" comes from a file or a download and is not allowed to run.",
                sName.c_str());
  plat::Ui().MessageBox(sText, "", plat::MB_OK | plat::MB_ICONWARNING);
  return false;
}

}  // namespace

CCmdLineRunner::OriginScope::OriginScope(Origin origin) : m_saved(t_origin) {
  // A scope never makes a line more trusted than the one it runs inside.
  if (origin > t_origin) t_origin = origin;
}

CCmdLineRunner::OriginScope::~OriginScope() { t_origin = m_saved; }

CCmdLineRunner::Origin CCmdLineRunner::CurrentOrigin() { return t_origin; }

int CCmdLineRunner::RunLine(const std::string& sLine, Origin origin) {
  OriginScope scope(origin);
  return STDGlobeInfo()->RunFunction(kRegisteredName, std::vector<std::string>{sLine}, nullptr, 1);
}

void CCmdLineRunner::SetAllowList(const std::vector<std::string>& aryName) {
  AllowList() = aryName;
}

std::vector<std::string> CCmdLineRunner::GetAllowList() { return AllowList(); }

bool CCmdLineRunner::IsAllowed(const std::string& sName) {
  // The registry runs the part before the first ">".
  std::string sHead = sName.substr(0, sName.find('>'));
  if (sHead.empty()) return false;
  CSTDGlobeInfo* pInfo = STDGlobeInfo();
  bool bFunction = pInfo->HasFunction(sHead) != 0;
  for (const std::string& sAllowed : AllowList()) {
    if (sAllowed == sHead) return true;
    // An allowed command word is reached in any letter case, as the registry does.
    if (!bFunction && !pInfo->HasFunction(sAllowed) && plat::EqualsNoCase(sAllowed, sHead))
      return true;
  }
  return false;
}

void CCmdLineRunner::RunPlatformCommand() {
  CSTDGlobeInfo* pInfo = STDGlobeInfo();
  std::string sLine = pInfo->GetParameter(0);
  Origin origin = CurrentOrigin();
  if (RunFunctionLine(sLine, "\"", 2, origin)) return;
  if (RunFunctionLine(sLine, " ", 1, origin)) return;
  if (sLine.empty() || !MayRun(sLine, origin)) return;
  pInfo->RunFunction(sLine, "", "", "", "", "", "");
}

int CCmdLineRunner::RunFunctionLine(const std::string& sLine, const std::string& sSep, int nStep,
                                    Origin origin) {
  std::vector<std::string> aryPiece;
  CStringOpr::SpliteStrToAry(sLine, sSep, aryPiece);
  if (aryPiece.size() < 2) return 0;
  std::string sName = TrimBlanks(aryPiece[0]);
  // A step below 1 would never move on.
  size_t nMove = nStep < 1 ? 1 : static_cast<size_t>(nStep);
  std::vector<std::string> aryArg;
  for (size_t i = 1; i < aryPiece.size(); i += nMove) aryArg.push_back(aryPiece[i]);
  if (MayRun(sName, origin)) STDGlobeInfo()->RunFunction(sName, aryArg, nullptr, 1);
  return 1;
}
