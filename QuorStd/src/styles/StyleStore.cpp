#include "StyleStore.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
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
  // A field never holds a line break (JoinFields refuses one); a stray one from a damaged
  // file is dropped, so that the record read can be written back.
  for (std::string& p : parts)
    p.erase(std::remove_if(p.begin(), p.end(), [](char c) { return c == '\r' || c == '\n'; }),
            p.end());
  return parts;
}

std::string IntText(int value) { return settings::FormatInt(value); }
std::string DoubleText(double value) { return settings::FormatDouble(value); }
int TextToInt(const std::string& text) { return plat::CLeadingInt(text); }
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
  // The section's entries in one call, grown until the list is not cut. Its UTF-8 form
  // is at most half again the file's size (code page 936 or UTF-16 text).
  std::error_code ec;
  std::uintmax_t fileSize = std::filesystem::file_size(plat::ProfilePath(file), ec);
  if (ec || fileSize > (std::uintmax_t{1} << 30)) fileSize = 0;
  std::vector<char> buffer(static_cast<std::size_t>(fileSize) * 2 + 256);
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
                           std::vector<std::string> fields, bool create)
    : fields_(std::move(fields)) {
  // Record keys never hold "/" or blanks, so they all end up in the element that the
  // path of the first one names, as element names beginning with the same text.
  static const std::string kProbe = "Item0";
  std::vector<std::string> steps = CXMLFile::ParseKeys(JoinPath(section, keyPrefix + kProbe));
  const std::string last = steps.back();
  steps.pop_back();
  if (!IsElementName(last)) return;
  namePrefix_ = last.substr(0, last.size() - 1);
  pugi::xml_node root;
  if (xml.GetRootElem(root) != 0) return;
  parent_ = CXMLFile::FindNode(root, steps, create);
}

void XmlListIndex::Index(std::size_t count) {
  slots_.assign(count * fields_.size(), pugi::xml_node());
  for (pugi::xml_node c = parent_.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    std::string_view name = c.name();
    if (name.substr(0, namePrefix_.size()) != namePrefix_) continue;
    name.remove_prefix(namePrefix_.size());
    // The decimal position as "%d" writes it: no sign, no leading zero.
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9 || (digits > 1 && name[0] == '0')) continue;
    std::size_t i = 0;
    for (std::size_t d = 0; d < digits; ++d) i = i * 10 + static_cast<std::size_t>(name[d] - '0');
    if (i >= count) continue;
    std::string_view field = name.substr(digits);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
      if (fields_[f] != field) continue;
      pugi::xml_node& slot = slots_[i * fields_.size() + f];
      if (!slot) slot = c;
      break;
    }
  }
}

pugi::xml_node* XmlListIndex::Slot(std::size_t i, const std::string& field) {
  for (std::size_t f = 0; f < fields_.size(); ++f)
    if (fields_[f] == field) {
      std::size_t at = i * fields_.size() + f;
      return at < slots_.size() ? &slots_[at] : nullptr;
    }
  return nullptr;
}

bool XmlListIndex::Record::Get(const std::string& field, std::string& text) const {
  pugi::xml_node* slot = index_.Slot(i_, field);
  if (!slot || !*slot) return false;
  text = CXMLFile::GetNodeValue(*slot);
  return true;
}

bool XmlListIndex::Record::Set(const std::string& field, const std::string& text) {
  pugi::xml_node* slot = index_.Slot(i_, field);
  if (!slot || !index_.parent_) return false;
  if (!*slot) {
    std::string name = index_.namePrefix_ + IntText(static_cast<int>(i_)) + field;
    *slot = index_.parent_.append_child(name.c_str());
    if (!*slot) return false;
  }
  pugi::xml_node node = *slot;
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

namespace {

bool ListHas(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& entry : list)
    if (plat::EqualsNoCase(entry, name)) return true;
  return false;
}

}  // namespace

// The installation's shape-font lists live in the global settings object; the frame
// library and the CAD plug-in fill them at start-up.
bool HasShapeFont(const std::string& name) { return ListHas(STDGlobeInfo()->m_aryShxFont, name); }

bool HasBigFont(const std::string& name) { return ListHas(STDGlobeInfo()->m_aryBigFont, name); }

}  // namespace quorstd::styles
