#include "QuorStd/JLayerArray.h"

#include "StyleFields.h"
#include "StyleLists.h"
#include "platform/Encoding.h"

using namespace quorstd::styles;

namespace {

// Version word, five empty strings and the colour of a version-0 record.
constexpr std::uint64_t kMinLayerArchiveBytes = 4 + 5 + 4;

const ListForms<JLayer>& LayerForms() {
  static const ListForms<JLayer> forms{"LAYER",        LayerLine,     ApplyLayerLine,
                                       SaveLayerKeys,  LoadLayerKeys, kMinLayerArchiveBytes,
                                       LayerKeyNames()};
  return forms;
}

template <class Field>
int FindNoCase(const JLayerArray& list, const std::string& text, Field field) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (plat::EqualsNoCase(list[i].*field, text)) return static_cast<int>(i);
  return -1;
}

template <class Field>
JLayer GetExact(const JLayerArray& list, const std::string& text, Field field) {
  for (const JLayer& l : list)
    if (l.*field == text) return l;
  return JLayer();
}

}  // namespace

JLayerArray::~JLayerArray() = default;

void JLayerArray::Reset() {
  clear();
  m_DefLayer = JLayer();
}

int JLayerArray::operator==(const JLayerArray& other) const {
  if (size() != other.size()) return 0;
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return 0;
  return 1;
}

int JLayerArray::FindStyleBySymbol(const std::string& tag, int bAdd) {
  int i = FindNoCase(*this, tag, &JLayer::LayerTag);
  if (i >= 0 || !bAdd) return i;
  push_back(JLayer());
  return static_cast<int>(size()) - 1;
}

int JLayerArray::FindStyleByName(const std::string& name, int bAdd) {
  int i = FindNoCase(*this, name, &JLayer::Name);
  if (i >= 0 || !bAdd) return i;
  push_back(JLayer());
  return static_cast<int>(size()) - 1;
}

int JLayerArray::FindLineType(const std::string& lineType) const {
  return FindNoCase(*this, lineType, &JLayer::LineType);
}

JLayer JLayerArray::GetStyleBySymbol(const std::string& tag) const {
  return GetExact(*this, tag, &JLayer::LayerTag);
}

JLayer JLayerArray::GetStyleByName(const std::string& name) const {
  return GetExact(*this, name, &JLayer::Name);
}

void JLayerArray::SetValue(const JLayerArray& other) {
  for (JLayer& own : *this) {
    int i = FindNoCase(other, own.LayerTag, &JLayer::LayerTag);
    if (i >= 0) own = other[static_cast<std::size_t>(i)];
  }
}

void JLayerArray::SetValue(const JLayer& layer) {
  int i = FindNoCase(*this, layer.LayerTag, &JLayer::LayerTag);
  if (i >= 0) (*this)[static_cast<std::size_t>(i)] = layer;
}

void JLayerArray::AddValue(const JLayerArray& other) {
  // A list added onto itself is walked as it was, never while it grows.
  const std::vector<JLayer> source = other;
  for (const JLayer& layer : source) AddValue(layer);
}

void JLayerArray::AddValue(const JLayer& layer) {
  int i = FindNoCase(*this, layer.LayerTag, &JLayer::LayerTag);
  if (i >= 0)
    (*this)[static_cast<std::size_t>(i)] = layer;
  else
    push_back(layer);
}

JLayerArray JLayerArray::GetLineType() const {
  JLayerArray out;
  for (const JLayer& l : *this)
    if (out.FindLineType(l.LineType) < 0) out.push_back(l);
  return out;
}

int JLayerArray::SaveAllData(const std::string& section, const std::string& keyPrefix,
                             const std::string& file) const {
  return SaveListToProfile<JLayer>(*this, LayerForms(), section, keyPrefix, file);
}

void JLayerArray::LoadAllData(const std::string& section, const std::string& keyPrefix,
                              const std::string& file) {
  LoadListFromProfile<JLayer>(*this, LayerForms(), section, keyPrefix, file);
}

int JLayerArray::SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                                  CXMLFile xml) const {
  return SaveListToXml<JLayer>(*this, LayerForms(), section, keyPrefix, xml);
}

void JLayerArray::LoadAllDataToXML(const std::string& section, const std::string& keyPrefix,
                                   CXMLFile xml) {
  LoadListFromXml<JLayer>(*this, LayerForms(), section, keyPrefix, xml);
}

int JLayerArray::ESerialize(plat::CArchive& ar) {
  return SerializeList<JLayer>(*this, LayerForms(), ar);
}
