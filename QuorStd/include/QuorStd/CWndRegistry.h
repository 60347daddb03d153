#pragma once
// Non-modal windows that one module creates and another finds, destroys or forgets by
// a text key. The registry knows windows only through CRegWnd, so the base library
// needs no widget library; the window libraries derive their windows (or small
// adapters) from it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

// A window as the registry sees it. Deleting the object ends its life token, so a
// registry entry whose window was deleted without being removed reads as empty
// instead of leaving a dangling pointer.
class QUORSTD_EXPORT CRegWnd {
 public:
  CRegWnd();
  CRegWnd(const CRegWnd&) = delete;
  CRegWnd& operator=(const CRegWnd&) = delete;
  virtual ~CRegWnd();

  // True while the platform window exists (it has been created and not destroyed).
  virtual bool HasWindow() const = 0;
  // Closes the platform window; the object stays.
  virtual void DestroyWindow() = 0;

  // Observes the object's lifetime without owning it.
  std::weak_ptr<void> LifeToken() const { return m_life; }

 private:
  std::shared_ptr<void> m_life;
};

class QUORSTD_EXPORT CWndRegistry {
 public:
  static constexpr const char* kSeparator = "=|=";
  // Shown when a key to destroy or remove is not registered.
  static const char* const kMissingText;

  CWndRegistry() = default;
  CWndRegistry(const CWndRegistry&) = delete;
  CWndRegistry& operator=(const CWndRegistry&) = delete;

  std::string WndGetKey(const std::string& sFirst, const std::string& sSecond,
                        int bUnique = 0) const;
  // A null window is ignored: an existing entry stays.
  void WndSetAt(const std::string& sKey, CRegWnd* pWnd);
  void WndSetAt(const std::string& sFirst, const std::string& sSecond, CRegWnd* pWnd);
  // Null when the key is absent or the window object was deleted; a window whose
  // platform window is closed is still returned.
  CRegWnd* WndLookUp(const std::string& sFirst, const std::string& sSecond) const;
  // Live windows whose key begins with the built key; returns their number.
  int WndLookUp(std::vector<CRegWnd*>& aryWnd, const std::string& sFirst,
                const std::string& sSecond) const;
  void WndDestroy(const std::string& sFirst, const std::string& sSecond);
  void WndRemoveKey(const std::string& sFirst, const std::string& sSecond, int bDelete = 0);
  void WndBatchDestroy(const std::string& sPrefix);

  int GetCount() const { return static_cast<int>(m_mapWnd.size()); }
  bool HasKey(const std::string& sKey) const { return m_mapWnd.count(sKey) != 0; }

 private:
  struct Entry {
    CRegWnd* pWnd = nullptr;
    std::weak_ptr<void> life;
    // The object behind the entry, or null when it has been deleted.
    CRegWnd* Object() const { return pWnd && !life.expired() ? pWnd : nullptr; }
  };
  static std::string BuildKey(const std::string& sFirst, const std::string& sSecond);

  std::map<std::string, Entry> m_mapWnd;
};
