#include "QuorStd/CJButtonParam.h"

#include <vector>

#include "arrays/SeparatedText.h"

CJButtonParam::CJButtonParam(const std::string& sName, const std::string& sCaption,
                             const std::string& sCommand, const std::string& sBitmap2,
                             const std::string& sBitmap, const std::string& sInfo)
    : m_sName(sName),
      m_sCaption(sCaption),
      m_sCommand(sCommand),
      m_sBitmap2(sBitmap2),
      m_sBitmap(sBitmap),
      m_sInfo(sInfo) {}

CJButtonParam::~CJButtonParam() = default;

bool CJButtonParam::operator==(const CJButtonParam& other) const {
  return m_sName == other.m_sName && m_sCaption == other.m_sCaption &&
         m_sCommand == other.m_sCommand && m_sBitmap2 == other.m_sBitmap2 &&
         m_sBitmap == other.m_sBitmap;
}

std::string CJButtonParam::GetString(const std::string& sSep) const {
  return GetString(sSep, nullptr);
}

std::string CJButtonParam::GetString(const std::string& sSep, int* pnLost) const {
  const std::vector<std::string> fields = {m_sName,   m_sCommand, m_sCaption,
                                           m_sBitmap, m_sBitmap2, m_sInfo};
  std::vector<std::string> lost;
  std::string text = quorstd_detail::JoinFitted(fields, sSep, &lost);
  quorstd_detail::ReportUnheld("Tool-bar button text", sSep, lost);
  if (pnLost) *pnLost = static_cast<int>(lost.size());
  return text;
}

void CJButtonParam::SetString(const std::string& sText, const std::string& sSep) {
  // Only six pieces are used: a long line is not split past them.
  std::vector<std::string> pieces = quorstd_detail::LeadingPieces(sText, sSep, 6);
  if (pieces.empty()) return;
  std::string* targets[] = {&m_sName, &m_sCommand, &m_sCaption, &m_sBitmap, &m_sBitmap2, &m_sInfo};
  for (std::size_t i = 0; i < pieces.size() && i < 6; ++i) *targets[i] = pieces[i];
  std::size_t end = m_sCommand.find_last_not_of(' ');
  m_sCommand.erase(end == std::string::npos ? 0 : end + 1);
}
