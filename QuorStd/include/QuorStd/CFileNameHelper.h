#pragma once
// Splits a file name into drive, folder, name and extension. Both "/" and "\" are
// separators; the parts it hands out use "/". A name of the form "//server/share/..."
// (or "\\server\share\...") keeps "//server" as its drive part.
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CFileNameHelper {
 public:
  CFileNameHelper() = default;
  CFileNameHelper(const CFileNameHelper&) = default;
  CFileNameHelper& operator=(const CFileNameHelper&) = default;
  virtual ~CFileNameHelper();

  // Stores the text and splits it. Always returns 1.
  int setFullName(const std::string& fullName);

  // Each getter writes its part into out and returns 1.
  int getPath(std::string& out) const;                // drive + folder, e.g. "D:/work/"
  int getNameWithoutPath(std::string& out) const;     // "plan.rev" of "D:/work/plan.rev.qcf"
  int getNameExtWithoutPath(std::string& out) const;  // "plan.rev.qcf"
  int getExt(std::string& out) const;                 // ".qcf" (with the dot)

 protected:
  // Empties the four parts; the full name stays.
  void clear();

  std::string m_sExt;
  std::string m_sName;
  std::string m_sDir;
  std::string m_sDrive;
  std::string m_sFullName;
};
