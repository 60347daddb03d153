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

inline void CFunctionRegistry::ClearResults() {
  m_nResult = 0;
  // Spare texts are kept for the next answers, but not a long list of them.
  if (m_aryResult.size() > 16) [[unlikely]]
    m_aryResult.resize(16);
}

inline void CFunctionRegistry::AppendResult(const std::string& sText) {
  if (m_nResult < m_aryResult.size()) [[likely]] {
    std::string& sSlot = m_aryResult[m_nResult];
    // A spare that once held a long answer gives its storage back.
    if (sSlot.capacity() > 4096) [[unlikely]]
      sSlot = std::string(sText);
    else
      sSlot.assign(sText);
  } else {
    m_aryResult.push_back(sText);
  }
  ++m_nResult;
}

inline CFunctionRegistry::Frame& CFunctionRegistry::NextFrame() {
  if (m_nRunDepth + 1 == m_aryFrame.size()) [[unlikely]]
    AddFrame();
  return m_aryFrame[m_nRunDepth + 1];
}

void CFunctionRegistry::AddFrame() { m_aryFrame.emplace_back(); }

inline int CFunctionRegistry::Call(Function pFunc, void* pObject) {
  // The depth and object are put back after the run, also when the function unwinds (a
  // Lua error raised inside a script function passes through here), so the caller and
  // an outer function see their own parameters, object and name again.
  struct Restore {
    CFunctionRegistry& reg;
    void* pObject;
    ~Restore() {
      reg.m_pObject = pObject;
      --reg.m_nRunDepth;
    }
  } restore{*this, m_pObject};
  m_pObject = pObject;
  ++m_nRunDepth;
  pFunc();
  return 1;
}

int CFunctionRegistry::Run(const std::string& sName, const std::vector<std::string>* pExtra,
                           void* pObject, int nDepth) {
  if (nDepth > 3) return 0;
  // A function that answers nothing must not hand back the previous run's answer.
  ClearResults();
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
  ClearResults();
  if (!pFunc) return 0;
  // Taken parameters trade places with the frame's old texts instead of being copied;
  // the texts the caller gets back keep their storage for its next call.
  Frame& frame = NextFrame();
  frame.aryParam.swap(aryParam);
  frame.sRunFunction.assign(sName);
  return Call(pFunc, nullptr);
}

int CFunctionRegistry::Invoke(Function pFunc, const std::string& sName,
                              std::string::size_type nFirst,
                              const std::vector<std::string>* pExtra, void* pObject) {
  // The arguments are built in the frame of the new depth, whose strings keep their
  // capacity from earlier runs.
  Frame& frame = NextFrame();
  std::vector<std::string>& aryArg = frame.aryParam;
  size_t nArg = 0;
  if (nFirst != std::string::npos) {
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
  aryArg.resize(nArg);
  frame.sRunFunction.assign(sName);
  return Call(pFunc, pObject);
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
  const std::vector<std::string>& aryParam = Params();
  if (nIndex < 0 || nIndex >= static_cast<int>(aryParam.size())) return std::string();
  return aryParam[nIndex];
}

void CFunctionRegistry::GetParameter(std::vector<std::string>& aryParam) const {
  aryParam = Params();
}

int CFunctionRegistry::SetParameter() {
  Params().clear();
  return 1;
}

int CFunctionRegistry::SetParameter(const std::string& sText, int nIndex) {
  std::vector<std::string>& aryParam = Params();
  if (nIndex >= 0 && nIndex < static_cast<int>(aryParam.size())) {
    aryParam[nIndex] = sText;
  } else {
    aryParam.push_back(sText);
  }
  return 1;
}

int CFunctionRegistry::AddParameter(const std::string& sText, int nIndex) {
  std::vector<std::string>& aryParam = Params();
  if (nIndex >= 0 && nIndex < static_cast<int>(aryParam.size())) {
    aryParam.insert(aryParam.begin() + nIndex, sText);
  } else {
    aryParam.push_back(sText);
  }
  return 1;
}

// ---- results ----

const std::string& CFunctionRegistry::EmptyText() {
  static const std::string kEmpty;
  return kEmpty;
}

int CFunctionRegistry::SetResult(const std::string& sText) {
  // The text may be one of the results themselves.
  if (m_nResult > 0 && &sText == &m_aryResult[0]) {
    m_nResult = 1;
    return 1;
  }
  m_nResult = 0;
  AppendResult(sText);
  return 1;
}

int CFunctionRegistry::SetResult(const std::vector<std::string>& aryResult) {
  m_nResult = 0;
  for (const std::string& sText : aryResult) AppendResult(sText);
  return 1;
}

int CFunctionRegistry::SetResult(const std::string& sText, int nIndex) {
  if (nIndex == -1) {
    AppendResult(sText);
  } else if (nIndex < -1) {
    SetResult(sText);
  } else {
    const size_t nAt = static_cast<size_t>(nIndex);
    if (nAt >= m_nResult) {
      // Copied first: growing the list may move the text it came from.
      const std::string sCopy = sText;
      const std::string sEmpty;
      while (m_nResult < nAt) AppendResult(sEmpty);
      AppendResult(sCopy);
    } else {
      m_aryResult[nAt] = sText;
    }
  }
  return 1;
}

int CFunctionRegistry::AddResult(const std::string& sText) {
  AppendResult(sText);
  return 1;
}

std::string CFunctionRegistry::GetResult(int nIndex) const { return GetResultRef(nIndex); }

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
