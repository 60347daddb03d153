#include "QuorStd/CJButtonParam.h"

#include <vector>

#include "QuorStd/CStringOpr.h"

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
  const std::vector<std::string> fields = {m_sName,   m_sCommand, m_sCaption,
                                           m_sBitmap, m_sBitmap2, m_sInfo};
  std::string text = CStringOpr::MergeAryToStr(fields, sSep, 1);
  if (sSep.empty()) return text;
  // A separator inside a text (or one that forms across a text's edge, for a longer
  // separator) would shift every later field; refuse instead of writing that.
  std::vector<std::string> back;
  CStringOpr::SpliteStrToAry(text, sSep, back);
  return back == fields ? text : std::string();
}

void CJButtonParam::SetString(const std::string& sText, const std::string& sSep) {
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(sText, sSep, pieces);
  if (pieces.empty()) return;
  std::string* targets[] = {&m_sName, &m_sCommand, &m_sCaption, &m_sBitmap, &m_sBitmap2, &m_sInfo};
  for (std::size_t i = 0; i < pieces.size() && i < 6; ++i) *targets[i] = pieces[i];
  std::size_t end = m_sCommand.find_last_not_of(' ');
  m_sCommand.erase(end == std::string::npos ? 0 : end + 1);
}
