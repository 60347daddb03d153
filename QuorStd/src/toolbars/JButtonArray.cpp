#include "QuorStd/JButtonArray.h"

#include "QuorStd/CStringOpr.h"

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

std::string JButtonArray::GetString() const {
  const std::string* texts[] = {&m_sName, &m_sTitle, &m_sGroup, &m_sModule, &m_sBitmap, &m_sInfo};
  for (const std::string* t : texts)
    if (t->find('|') != std::string::npos) return std::string();
  return "***" + m_sName + "|" + m_sGroup + "|" + m_sModule + "|" + m_sTitle + "|" + m_sBitmap +
         "|" + m_sInfo;
}

int JButtonArray::GetNameByCString(const std::string& sText) {
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(sText, "|", pieces);
  std::string* targets[] = {&m_sName, &m_sGroup, &m_sModule, &m_sTitle, &m_sBitmap, &m_sInfo};
  for (std::size_t i = 0; i < pieces.size() && i < 6; ++i)
    *targets[i] = CStringOpr::TrimSpace(pieces[i], 0);
  return static_cast<int>(pieces.size());
}

std::string JButtonArray::GetArrayString() const {
  std::vector<std::string> forms;
  forms.reserve(size());
  for (const CJButtonParam& b : *this) {
    forms.push_back(b.GetString("|"));
    if (forms.back().empty()) return std::string();
  }
  std::string text = CStringOpr::MergeAryToStr(forms, "##", 1);
  // A "#" at the edge of a button form would join with "##" and split elsewhere.
  std::vector<std::string> back;
  CStringOpr::SpliteStrToAry(text, "##", back);
  return back == forms ? text : std::string();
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
