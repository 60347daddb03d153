#pragma once
// One tool-bar button as it travels between modules and into tool-bar files: name,
// caption, command, two bitmap names, a free text and the file it was read from.
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CJButtonParam {
 public:
  CJButtonParam() = default;
  CJButtonParam(const std::string& sName, const std::string& sCaption, const std::string& sCommand,
                const std::string& sBitmap2, const std::string& sBitmap, const std::string& sInfo);
  CJButtonParam(const CJButtonParam&) = default;
  CJButtonParam(CJButtonParam&&) noexcept = default;
  CJButtonParam& operator=(const CJButtonParam&) = default;
  CJButtonParam& operator=(CJButtonParam&&) noexcept = default;
  virtual ~CJButtonParam();

  // The free text and the source file take no part in the comparison.
  bool operator==(const CJButtonParam& other) const;
  bool operator!=(const CJButtonParam& other) const { return !(*this == other); }

  // Name, command, caption, bitmap, second bitmap and free text joined by sSep (note:
  // not the declared order). A text that holds the separator (or would run into it) is
  // written without the separator's characters, so the texts after it keep their
  // places: *pnLost (when given) counts such texts, and the diagnostic hook names them.
  std::string GetString(const std::string& sSep) const;
  std::string GetString(const std::string& sSep, int* pnLost) const;
  // Fills the texts from that form; texts without a piece keep their values, and
  // blanks at the end of the command go.
  void SetString(const std::string& sText, const std::string& sSep);

  std::string m_sName;
  std::string m_sCaption;
  std::string m_sCommand;
  std::string m_sBitmap2;
  std::string m_sBitmap;
  std::string m_sInfo;
  std::string m_sFile;  // the tool-bar file it came from; never written
};
