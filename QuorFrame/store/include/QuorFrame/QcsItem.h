#pragma once
// One package of the script store: its key, name, release stamp, group and, for an
// installed package, the files its installation put in place. Online entries may also
// publish the zip file's size and SHA-256, which are checked before anything is unpacked.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

namespace plat {
class CArchive;
}

class QUORFRAME_EXPORT QcsItem {
 public:
  QcsItem();
  QcsItem(const std::string& id, const std::string& name, const std::string& ver);
  QcsItem(const QcsItem&) = default;
  QcsItem& operator=(const QcsItem&) = default;
  virtual ~QcsItem();

  // Name, ID, version and group key; the file list takes no part.
  bool operator==(const QcsItem& other) const;
  bool operator!=(const QcsItem& other) const { return !(*this == other); }

  void Reset();
  // "ID|name|version|files|group" (files each followed by "?"), and for online entries
  // optionally "|size|sha256". A trailing CR is dropped so CR LF catalogues read alike.
  void SetString(const std::string& line);
  std::string GetString() const;
  // The stamp with blanks, ":", separators and control characters made "-", for file
  // and folder names.
  std::string GetValidPathVer() const;
  int ESerialize(plat::CArchive& ar);

  std::string m_sID;
  std::string m_sName;
  std::string m_sVer;
  std::vector<std::string> m_aFile;
  std::string m_sGuid;
  double m_dVer = 0.0;
  // Published size in bytes of the zip file (-1: not published) and its SHA-256 (hex).
  std::int64_t m_nSize = -1;
  std::string m_sSha256;
};
