#include "QuorStd/CFunctionRegistry.h"

#include <utility>

#include "arrays/SeparatedText.h"
#include "platform/Encoding.h"

namespace {

// The names of a table, taken before removing so that removal never walks a table it
// changes.
template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

bool StartsWith(const std::string& sText, const std::string& sPrefix) {
  return sText.compare(0, sPrefix.size(), sPrefix) == 0;
}

}  // namespace

CFunctionRegistry::CFunctionRegistry() = default;

CFunctionRegistry::~CFunctionRegistry() { DelAllCalc(); }

// ---- registration and look-up ----

std::string CFunctionRegistry::AddFunction(const std::string& sName, Function pFunc, int bCheck) {
  ++m_nGeneration;
  if (bCheck) {
    if (!m_mapFunc.emplace(sName, pFunc).second) return std::string();
    return sName;
  }
  m_mapFunc[sName] = pFunc;
  return sName;
}

int CFunctionRegistry::AddCmd(const std::string& sCmd, const std::string& sFunction) {
  ++m_nGeneration;
  m_mapCmd[plat::AsciiUpper(sCmd)] = sFunction;
  return 1;
}

int CFunctionRegistry::HasFunction(const std::string& sName) const {
  return m_mapFunc.count(sName) ? 1 : 0;
}

int CFunctionRegistry::DelFunction(const std::string& sName, int bPrefix) {
  ++m_nGeneration;
  if (!bPrefix) return m_mapFunc.erase(sName) ? 1 : 0;
  return DelFunction(std::vector<std::string>{sName}, 1);
}

int CFunctionRegistry::DelFunction(const std::vector<std::string>& aryName, int bPrefix) {
  ++m_nGeneration;
  int nRemoved = 0;
  if (!bPrefix) {
    for (const std::string& sName : aryName) nRemoved += static_cast<int>(m_mapFunc.erase(sName));
    return nRemoved ? 1 : 0;
  }
  for (const std::string& sKey : KeysOf(m_mapFunc)) {
    for (const std::string& sPrefix : aryName) {
      if (StartsWith(sKey, sPrefix)) {
        nRemoved += static_cast<int>(m_mapFunc.erase(sKey));
        break;
      }
    }
  }
  return nRemoved ? 1 : 0;
}

void CFunctionRegistry::GetAllFunction(std::vector<std::string>& aryName) const {
  aryName.reserve(aryName.size() + m_mapFunc.size());
  for (const auto& entry : m_mapFunc) aryName.push_back(entry.first);
}

void CFunctionRegistry::GetAllCmd(std::vector<std::pair<std::string, std::string>>& aryCmd) const {
  aryCmd.reserve(aryCmd.size() + m_mapCmd.size());
  for (const auto& entry : m_mapCmd) aryCmd.push_back(entry);
}

int CFunctionRegistry::DelCmd(const std::string& sCmd) {
  ++m_nGeneration;
  return m_mapCmd.erase(plat::AsciiUpper(sCmd)) ? 1 : 0;
}

// ---- running ----

int CFunctionRegistry::RunFunction(const std::string& sName,
                                   const std::vector<std::string>& aryParam, void* pObject,
                                   int nDepth) {
  return Run(sName, &aryParam, pObject, nDepth);
}

int CFunctionRegistry::RunFunction(const std::string& sName, const std::string& s1,
                                   const std::string& s2, const std::string& s3,
                                   const std::string& s4, const std::string& s5,
                                   const std::string& s6) {
  const std::vector<std::string> aryParam{s1, s2, s3, s4, s5, s6};
  return Run(sName, &aryParam, nullptr, 1);
}

int CFunctionRegistry::Run(const std::string& sName, const std::vector<std::string>* pExtra,
                           void* pObject, int nDepth) {
  if (nDepth > 3) return 0;
  // A function that answers nothing must not hand back the previous run's answer.
  m_aryResult.clear();
  if (sName.empty()) return 0;

  const std::string::size_type nFirst = sName.find('>');
  const bool bParts = nFirst != std::string::npos;
  const std::string sHead = bParts ? sName.substr(0, nFirst) : std::string();
  const std::string& sKey = bParts ? sHead : sName;

  auto itFunc = m_mapFunc.find(sKey);
  if (itFunc == m_mapFunc.end()) {
    auto itCmd = m_mapCmd.find(plat::AsciiUpper(sKey));
    if (itCmd == m_mapCmd.end()) return 0;
    // Copied: the run may change the command table.
    const std::string sTarget = itCmd->second;
    return Run(sTarget, pExtra, pObject, nDepth + 1);
  }
  const Function pFunc = itFunc->second;
  if (!pFunc) return 0;
  return Invoke(pFunc, sName, nFirst, pExtra, pObject);
}

CFunctionRegistry::Function CFunctionRegistry::FindFunction(const std::string& sName) const {
  const auto it = m_mapFunc.find(sName);
  return it == m_mapFunc.end() ? nullptr : it->second;
}

int CFunctionRegistry::RunFound(Function pFunc, const std::string& sName,
                                std::vector<std::string>& aryParam) {
  m_aryResult.clear();
  if (!pFunc) return 0;
  return Invoke(pFunc, sName, std::string::npos, nullptr, nullptr, &aryParam);
}

int CFunctionRegistry::Invoke(Function pFunc, const std::string& sName,
                              std::string::size_type nFirst,
                              const std::vector<std::string>* pExtra, void* pObject,
                              std::vector<std::string>* pTaken) {
  const bool bParts = nFirst != std::string::npos;

  // The arguments are built in the saved slot of this depth, whose strings keep their
  // capacity from earlier runs, and then swapped with the shared slots.
  if (m_nRunDepth == m_arySaved.size()) m_arySaved.emplace_back();
  SavedSlots& saved = m_arySaved[m_nRunDepth];
  std::vector<std::string>& aryArg = saved.aryParam;
  size_t nArg = 0;
  if (bParts) {
    const std::vector<std::string> aryPart =
        quorstd_detail::SplitKeepEmpty(sName.substr(nFirst + 1), ">");
    // "F>" leaves one empty part, which the split of an empty text does not give.
    const size_t nPart = aryPart.empty() ? 1 : aryPart.size();
    aryArg.resize(nPart);
    for (size_t i = 0; i < aryPart.size(); ++i) aryArg[i].assign(aryPart[i]);
    if (aryPart.empty()) aryArg[0].clear();
    nArg = nPart;
  }
  if (pExtra) {
    aryArg.resize(nArg + pExtra->size());
    for (const std::string& sParam : *pExtra) aryArg[nArg++].assign(sParam);
  }
  // Taken parameters trade places with the slot's old texts instead of being copied;
  // the texts the caller gets back keep their storage for its next call.
  if (pTaken)
    aryArg.swap(*pTaken);
  else
    aryArg.resize(nArg);
  saved.sRunFunction.assign(sName);

  // The shared slots are put back after the run, also when the function unwinds (a Lua
  // error raised inside a script function passes through here), so the caller and an
  // outer function see their own parameters, object and name again.
  struct Restore {
    CFunctionRegistry& reg;
    SavedSlots& saved;
    void* pObject;
    ~Restore() {
      reg.m_aryParam.swap(saved.aryParam);
      reg.m_pObject = pObject;
      reg.m_sRunFunction.swap(saved.sRunFunction);
      --reg.m_nRunDepth;
    }
  } restore{*this, saved, pObject};
  ++m_nRunDepth;
  m_aryParam.swap(saved.aryParam);
  std::swap(m_pObject, restore.pObject);
  m_sRunFunction.swap(saved.sRunFunction);

  pFunc();
  return 1;
}

std::string CFunctionRegistry::MergeFunParam(const std::string& sName, const std::string& sParam,
                                             const std::string& sSep) {
  return MergeFunParam(sName, std::vector<std::string>{sParam}, sSep);
}

std::string CFunctionRegistry::MergeFunParam(const std::string& sName,
                                             const std::vector<std::string>& aryParam,
                                             const std::string& sSep) {
  std::string sText = sName + sSep;
  for (size_t i = 0; i < aryParam.size(); ++i) {
    if (i > 0) sText += sSep;
    sText += aryParam[i];
  }
  if (sSep.empty()) return sText;
  // The parameters must come back as they went in when the text is split again.
  std::vector<std::string> aryExpect =
      sName.empty() ? std::vector<std::string>(1) : quorstd_detail::SplitKeepEmpty(sName, sSep);
  if (aryParam.empty()) {
    aryExpect.emplace_back();
  } else {
    aryExpect.insert(aryExpect.end(), aryParam.begin(), aryParam.end());
  }
  if (quorstd_detail::SplitKeepEmpty(sText, sSep) != aryExpect) return std::string();
  return sText;
}

// ---- parameters ----

std::string CFunctionRegistry::GetParameter(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_aryParam.size())) return std::string();
  return m_aryParam[nIndex];
}

void CFunctionRegistry::GetParameter(std::vector<std::string>& aryParam) const {
  aryParam = m_aryParam;
}

int CFunctionRegistry::SetParameter() {
  m_aryParam.clear();
  return 1;
}

int CFunctionRegistry::SetParameter(const std::string& sText, int nIndex) {
  if (nIndex >= 0 && nIndex < static_cast<int>(m_aryParam.size())) {
    m_aryParam[nIndex] = sText;
  } else {
    m_aryParam.push_back(sText);
  }
  return 1;
}

int CFunctionRegistry::AddParameter(const std::string& sText, int nIndex) {
  if (nIndex >= 0 && nIndex < static_cast<int>(m_aryParam.size())) {
    m_aryParam.insert(m_aryParam.begin() + nIndex, sText);
  } else {
    m_aryParam.push_back(sText);
  }
  return 1;
}

// ---- results ----

int CFunctionRegistry::SetResult(const std::string& sText) {
  m_aryResult.clear();
  m_aryResult.push_back(sText);
  return 1;
}

int CFunctionRegistry::SetResult(const std::vector<std::string>& aryResult) {
  m_aryResult = aryResult;
  return 1;
}

int CFunctionRegistry::SetResult(const std::string& sText, int nIndex) {
  if (nIndex == -1) {
    m_aryResult.push_back(sText);
  } else if (nIndex < -1) {
    SetResult(sText);
  } else {
    if (static_cast<int>(m_aryResult.size()) <= nIndex) m_aryResult.resize(nIndex + 1);
    m_aryResult[nIndex] = sText;
  }
  return 1;
}

int CFunctionRegistry::AddResult(const std::string& sText) {
  m_aryResult.push_back(sText);
  return 1;
}

const std::string& CFunctionRegistry::GetResultRef(int nIndex) const {
  static const std::string kEmpty;
  if (nIndex < 0 || nIndex >= static_cast<int>(m_aryResult.size())) return kEmpty;
  return m_aryResult[nIndex];
}

std::string CFunctionRegistry::GetResult(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_aryResult.size())) return std::string();
  return m_aryResult[nIndex];
}

// ---- function items ----

int CFunctionRegistry::AddFunctionItem(void* pItem) {
  m_aryFunctionItem.push_back(pItem);
  return static_cast<int>(m_aryFunctionItem.size()) - 1;
}

void* CFunctionRegistry::GetFunctionItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_aryFunctionItem.size())) return nullptr;
  return m_aryFunctionItem[nIndex];
}

int CFunctionRegistry::SetFunctionItem(void* pItem) {
  m_aryFunctionItem.clear();
  m_aryFunctionItem.push_back(pItem);
  return 0;
}

// ---- calculation objects ----

int CFunctionRegistry::AddCalc(const std::string& sName, void* pObject, CalcDeleter pDeleter,
                               int bCheck) {
  if (bCheck && m_mapCalc.count(sName)) return 0;
  // An earlier object under the name is dropped, not destroyed: its owner may still use it.
  m_mapCalc[sName] = CalcEntry{pObject, pDeleter};
  return 1;
}

int CFunctionRegistry::HasCalc(const std::string& sName) const {
  return m_mapCalc.count(sName) ? 1 : 0;
}

void* CFunctionRegistry::GetCalc(const std::string& sName) const {
  auto it = m_mapCalc.find(sName);
  return it == m_mapCalc.end() ? nullptr : it->second.pObject;
}

int CFunctionRegistry::DelCalc(const std::string& sName, int bPrefix) {
  if (!bPrefix) return m_mapCalc.erase(sName) ? 1 : 0;
  // Taken out of the table before any object is destroyed, so a destructor that uses
  // the table sees it consistent.
  std::vector<CalcEntry> aryGone;
  for (const std::string& sKey : KeysOf(m_mapCalc)) {
    if (!StartsWith(sKey, sName)) continue;
    auto it = m_mapCalc.find(sKey);
    aryGone.push_back(it->second);
    m_mapCalc.erase(it);
  }
  for (const CalcEntry& entry : aryGone) {
    if (entry.pObject && entry.pDeleter) entry.pDeleter(entry.pObject);
  }
  return aryGone.empty() ? 0 : 1;
}

int CFunctionRegistry::DelAllCalc() {
  std::unordered_map<std::string, CalcEntry> mapGone;
  mapGone.swap(m_mapCalc);
  int nReleased = 0;
  for (const auto& entry : mapGone) {
    if (!entry.second.pObject) continue;
    ++nReleased;
    if (entry.second.pDeleter) entry.second.pDeleter(entry.second.pObject);
  }
  return nReleased ? 1 : 0;
}
