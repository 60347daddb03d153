#pragma once
// Materials of a drawing in the least form the entities need: a name and texture slots
// (each an image file name). Entry 0 is the default material.
#include <string>
#include <vector>

struct JMaterial {
  std::string m_sName;
  std::vector<std::string> m_saTexture;  // image file of each texture slot
};

class JMaterialArray : public std::vector<JMaterial> {
 public:
  // Index of the material of that name, or −1.
  int FindByName(const std::string& name) const {
    for (std::size_t i = 0; i < size(); ++i)
      if ((*this)[i].m_sName == name) return static_cast<int>(i);
    return -1;
  }
  // Adds the material unless one of its name exists; its index either way.
  int AddByName(const JMaterial& m) {
    int at = FindByName(m.m_sName);
    if (at >= 0) return at;
    push_back(m);
    return static_cast<int>(size()) - 1;
  }
};
