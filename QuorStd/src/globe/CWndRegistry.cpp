#include "QuorStd/CWndRegistry.h"

#include "platform/UiHooks.h"

const char* const CWndRegistry::kMissingText = "没找到此窗口得记忆体，需修改代码完成销毁！";

CRegWnd::CRegWnd() : m_life(std::make_shared<char>(0)) {}

CRegWnd::~CRegWnd() = default;

namespace {

bool StartsWith(const std::string& sText, const std::string& sPrefix) {
  return sText.compare(0, sPrefix.size(), sPrefix) == 0;
}

void ShowMissing() { plat::Ui().MessageBox(CWndRegistry::kMissingText, "", plat::MB_OK); }

}  // namespace

std::string CWndRegistry::BuildKey(const std::string& sFirst, const std::string& sSecond) {
  return sSecond.empty() ? sFirst : sFirst + kSeparator + sSecond;
}

std::string CWndRegistry::WndGetKey(const std::string& sFirst, const std::string& sSecond,
                                    int bUnique) const {
  std::string sKey = BuildKey(sFirst, sSecond);
  if (!bUnique || !m_mapWnd.count(sKey)) return sKey;
  for (unsigned long n = 0;; ++n) {
    std::string sCandidate = sKey + kSeparator + std::to_string(n);
    if (!m_mapWnd.count(sCandidate)) return sCandidate;
  }
}

void CWndRegistry::WndSetAt(const std::string& sKey, CRegWnd* pWnd) {
  if (!pWnd) return;
  m_mapWnd[sKey] = Entry{pWnd, pWnd->LifeToken()};
}

void CWndRegistry::WndSetAt(const std::string& sFirst, const std::string& sSecond, CRegWnd* pWnd) {
  WndSetAt(BuildKey(sFirst, sSecond), pWnd);
}

CRegWnd* CWndRegistry::WndLookUp(const std::string& sFirst, const std::string& sSecond) const {
  auto it = m_mapWnd.find(BuildKey(sFirst, sSecond));
  if (it == m_mapWnd.end()) return nullptr;
  // A closed window is still handed out, so its owner can create it anew; only a
  // deleted object reads as empty.
  return it->second.Object();
}

int CWndRegistry::WndLookUp(std::vector<CRegWnd*>& aryWnd, const std::string& sFirst,
                            const std::string& sSecond) const {
  aryWnd.clear();
  std::string sPrefix = BuildKey(sFirst, sSecond);
  // The map is sorted, so the keys with the prefix form one run starting at it.
  for (auto it = m_mapWnd.lower_bound(sPrefix);
       it != m_mapWnd.end() && StartsWith(it->first, sPrefix); ++it) {
    CRegWnd* pWnd = it->second.Object();
    if (pWnd && pWnd->HasWindow()) aryWnd.push_back(pWnd);
  }
  return static_cast<int>(aryWnd.size());
}

void CWndRegistry::WndDestroy(const std::string& sFirst, const std::string& sSecond) {
  auto it = m_mapWnd.find(BuildKey(sFirst, sSecond));
  if (it == m_mapWnd.end()) {
    ShowMissing();
    return;
  }
  CRegWnd* pWnd = it->second.Object();
  if (pWnd && pWnd->HasWindow()) pWnd->DestroyWindow();
}

void CWndRegistry::WndRemoveKey(const std::string& sFirst, const std::string& sSecond,
                                int bDelete) {
  auto it = m_mapWnd.find(BuildKey(sFirst, sSecond));
  if (it == m_mapWnd.end()) {
    ShowMissing();
    return;
  }
  // Taken out of the map first: a window's destructor may remove its own key again.
  CRegWnd* pWnd = it->second.Object();
  m_mapWnd.erase(it);
  if (bDelete && pWnd) delete pWnd;
}

void CWndRegistry::WndBatchDestroy(const std::string& sPrefix) {
  // Collected first: destroying a window may run code that changes the registry.
  std::vector<std::weak_ptr<void>> aryLife;
  std::vector<CRegWnd*> aryWnd;
  for (auto it = m_mapWnd.lower_bound(sPrefix);
       it != m_mapWnd.end() && StartsWith(it->first, sPrefix); ++it) {
    CRegWnd* pWnd = it->second.Object();
    if (pWnd && pWnd->HasWindow()) {
      aryWnd.push_back(pWnd);
      aryLife.push_back(it->second.life);
    }
  }
  for (size_t i = 0; i < aryWnd.size(); ++i) {
    if (!aryLife[i].expired() && aryWnd[i]->HasWindow()) aryWnd[i]->DestroyWindow();
  }
}
