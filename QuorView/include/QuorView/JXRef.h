#pragma once
// External references of a drawing in the least form the render pass needs.
#include <string>
#include <vector>

struct JXRef {
  std::string m_sName;
  int m_nSolidCount = 0;   // solids of the reference met in the current render pass
  int m_bOn = 1;
  int m_nDisplayMode = 0;  // 2: every solid of the reference is drawn and picked
  int m_nSolidLimit = 0;
};

class JXRefArray : public std::vector<JXRef> {
 public:
  int FindByName(const std::string& name) const {
    for (std::size_t i = 0; i < size(); ++i)
      if ((*this)[i].m_sName == name) return static_cast<int>(i);
    return -1;
  }
  std::string m_sFolder;
};
