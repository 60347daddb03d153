#include "StyleStore.h"

#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/Profile.h"
#include "settings/SettingsText.h"

namespace quorstd::styles {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string Trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return std::string();
  std::size_t e = s.find_last_not_of(kBlanks);
  return std::string(s.substr(b, e - b + 1));
}

// The value as a single read gives it: enclosing quotes removed.
std::string Unquoted(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::string JoinPath(const std::string& section, const std::string& key) {
  if (!section.empty() && section.back() == '/') return section + key;
  return section + "/" + key;
}

bool IsElementName(const std::string& name) {
  pugi::xml_document scratch;
  return static_cast<bool>(CXMLFile::FindNode(scratch.append_child("r"), {name}, true));
}

}  // namespace

bool JoinFields(const std::vector<std::string>& fields, std::string& line) {
  line.clear();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].find_first_of("|\r\n") != std::string::npos) {
      line.clear();
      return false;
    }
    if (i) line += '|';
    line += fields[i];
  }
  return true;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(line, "|", parts);
  return parts;
}

std::string IntText(int value) { return settings::FormatInt(value); }
std::string DoubleText(double value) { return settings::FormatDouble(value); }
int TextToInt(const std::string& text) { return settings::LeadingInt(text); }
double TextToDouble(const std::string& text) { return settings::LeadingDouble(text); }

void ReadText(const KeySource& src, const std::string& key, std::string& field) {
  std::string text;
  if (src.Get(key, text)) field = std::move(text);
}

void ReadInt(const KeySource& src, const std::string& key, int& field) {
  std::string text;
  if (src.Get(key, text)) field = TextToInt(text);
}

void ReadDouble(const KeySource& src, const std::string& key, double& field) {
  std::string text;
  if (src.Get(key, text)) field = TextToDouble(text);
}

ProfileSection::ProfileSection(const std::string& file, const std::string& section) {
  // The section's entries in one call, grown until the list is not cut.
  std::vector<char> buffer(std::size_t{1} << 16);
  std::uint32_t got = 0;
  for (;;) {
    auto size = static_cast<std::uint32_t>(buffer.size());
    got = plat::GetPrivateProfileSection(section.c_str(), buffer.data(), size, file.c_str());
    if (got + 2 != size || buffer.size() >= (std::size_t{1} << 31)) break;
    buffer.resize(buffer.size() * 2);
  }
  std::size_t pos = 0;
  while (pos < got && buffer[pos] != '\0') {
    std::string_view entry(buffer.data() + pos);
    pos += entry.size() + 1;
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    values_.emplace(plat::AsciiLower(Trimmed(entry.substr(0, eq))),
                    Unquoted(std::string(entry.substr(eq + 1))));
  }
}

bool ProfileSection::Get(const std::string& key, std::string& text) const {
  auto it = values_.find(plat::AsciiLower(Trimmed(key)));
  if (it == values_.end()) return false;
  text = it->second;
  return true;
}

bool XmlKeys::Get(const std::string& key, std::string& text) const {
  std::string attr;
  return xml_.GetNodeValue(section_, key, std::string(), text, std::string(), std::string(),
                           attr) == 0;
}

bool XmlKeys::Set(const std::string& key, const std::string& text) {
  return xml_.SetString(section_, key, text) == 0;
}

XmlListIndex::XmlListIndex(CXMLFile& xml, const std::string& section, const std::string& keyPrefix,
                           bool create) {
  // Record keys never hold "/" or blanks, so they all end up in the element that the
  // path of the first one names, as element names beginning with the same text.
  static const std::string kProbe = "Item0";
  std::vector<std::string> steps = CXMLFile::ParseKeys(JoinPath(section, keyPrefix + kProbe));
  const std::string last = steps.back();
  steps.pop_back();
  if (!IsElementName(last)) return;
  namePrefix_ = last.substr(0, last.size() - kProbe.size());
  pugi::xml_node root;
  if (xml.GetRootElem(root) != 0) return;
  parent_ = CXMLFile::FindNode(root, steps, create);
  for (pugi::xml_node c = parent_.first_child(); c; c = c.next_sibling()) {
    ++childCount_;
    if (c.type() == pugi::node_element) children_.emplace(c.name(), c);
  }
}

bool XmlListIndex::Get(const std::string& key, std::string& text) const {
  auto it = children_.find(namePrefix_ + key);
  if (it == children_.end()) return false;
  text = CXMLFile::GetNodeValue(it->second);
  return true;
}

bool XmlListIndex::Set(const std::string& key, const std::string& text) {
  if (!parent_) return false;
  std::string name = namePrefix_ + key;
  auto it = children_.find(name);
  pugi::xml_node node;
  if (it != children_.end()) {
    node = it->second;
  } else {
    node = parent_.append_child(name.c_str());
    if (!node) return false;
    ++childCount_;
    children_.emplace(std::move(name), node);
  }
  // As CXMLFile writes a value: the element's own text is replaced, children stay.
  for (pugi::xml_node c = node.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) node.remove_child(c);
    c = next;
  }
  if (text.empty()) return true;
  pugi::xml_node t = node.prepend_child(pugi::node_pcdata);
  return t && t.set_value(text.c_str());
}

// The installation's shape-font lists live in the global settings object.
bool HasShapeFont(const std::string& name) {
  (void)name;
  return false;
}

bool HasBigFont(const std::string& name) {
  (void)name;
  return false;
}

}  // namespace quorstd::styles
