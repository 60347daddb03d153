#include "QuorStd/JButtonArray.h"

#include <algorithm>
#include <climits>

#include "QuorStd/CStringOpr.h"
#include "arrays/SeparatedText.h"

JButtonArray::~JButtonArray() = default;

void JButtonArray::Reset() {
  clear();
  m_sName.clear();
  m_sGroup.clear();
  m_sModule.clear();
  m_sTitle.clear();
  m_sBitmap.clear();
  m_sInfo.clear();
}

bool JButtonArray::operator==(const JButtonArray& other) const {
  return static_cast<const std::vector<CJButtonParam>&>(*this) ==
         static_cast<const std::vector<CJButtonParam>&>(other);
}

std::string JButtonArray::GetString() const { return GetString(nullptr); }

std::string JButtonArray::GetString(int* pnLost) const {
  std::vector<std::string> lost;
  std::string text =
      "***" + quorstd_detail::JoinFitted(
                  {m_sName, m_sGroup, m_sModule, m_sTitle, m_sBitmap, m_sInfo}, "|", &lost);
  quorstd_detail::ReportUnheld("Tool-bar header", "|", lost);
  if (pnLost) *pnLost = static_cast<int>(lost.size());
  return text;
}

int JButtonArray::GetNameByCString(const std::string& sText) {
  // Six pieces are used and the rest only counted: a long line is not split past them.
  std::size_t count = 0;
  std::vector<std::string> pieces = quorstd_detail::LeadingPieces(sText, "|", 6, &count);
  std::string* targets[] = {&m_sName, &m_sGroup, &m_sModule, &m_sTitle, &m_sBitmap, &m_sInfo};
  for (std::size_t i = 0; i < pieces.size(); ++i) *targets[i] = CStringOpr::TrimSpace(pieces[i], 0);
  return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

std::string JButtonArray::GetArrayString() const { return GetArrayString(nullptr); }

std::string JButtonArray::GetArrayString(int* pnLost) const {
  std::vector<std::string> forms;
  forms.reserve(size());
  int lost = 0;
  for (const CJButtonParam& b : *this) {
    int n = 0;
    forms.push_back(b.GetString("|", &n));
    lost += n;
  }
  // A "#" at the end of a button form would join with "##" and split elsewhere.
  std::vector<std::string> lostForms;
  std::string text = quorstd_detail::JoinFitted(forms, "##", &lostForms);
  quorstd_detail::ReportUnheld("Tool-bar button list", "##", lostForms);
  if (pnLost) *pnLost = lost + static_cast<int>(lostForms.size());
  return text;
}

int JButtonArray::GetArrayByCString(const std::string& sText) {
  clear();
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(sText, "##", pieces);
  reserve(pieces.size());
  for (const std::string& piece : pieces) {
    CJButtonParam b;
    b.SetString(piece, "|");
    push_back(std::move(b));
  }
  return static_cast<int>(size());
}

CJButtonParam JButtonArray::GetValueByName(const std::string& sName) const {
  for (const CJButtonParam& b : *this)
    if (b.m_sName == sName) return b;
  return CJButtonParam();
}

int JButtonArray::SetValueByName(const std::string& sName, CJButtonParam button) {
  for (CJButtonParam& b : *this) {
    if (b.m_sName == sName) {
      b = std::move(button);
      return 1;
    }
  }
  return 0;
}
