#include "QuorFrame/JImgMenuItem.h"

#include "QuorStd/CStringOpr.h"

JImgMenuItem::~JImgMenuItem() = default;

void JImgMenuItem::Reset() { *this = JImgMenuItem(); }

std::string JImgMenuItem::GetString() const {
  const auto num = [](double v) { return CStringOpr::TrimZero(v, -1, 1); };
  return m_sGroupName + "|" + m_sGroupTip + "|" + std::to_string(m_nRowCount) + "|" +
         std::to_string(m_nColCount) + "|" + num(m_dCellWidth) + "|" + num(m_dCellHeight) + "|" +
         std::to_string(m_nCurSel) + "|" + std::to_string(m_nBlackBack) + "|" +
         std::to_string(m_nColorful) + "|" + std::to_string(m_nShowTip);
}

std::string JImgMenuItem::ButtonLine(const CJButtonParam& b) {
  std::string path = b.m_sName;
  if (!b.m_sCommand.empty()) {
    std::string params = b.m_sCommand;
    for (char& c : params)
      if (c == ';') c = '&';
    path += "?" + params;
  }
  return path + "|" + b.m_sCaption + "|" + b.m_sInfo + "|" + b.m_sBitmap2 + "|" + b.m_sBitmap;
}
