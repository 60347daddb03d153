#include "bills/BillStore.h"

#include <sys/stat.h>

#include <cstdio>

#include "QuorStd/BillItem.h"
#include "QuorStd/CDataFile.h"
#include "arrays/SeparatedText.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/Profile.h"
#include "settings/SettingsText.h"

namespace quorstd::bills {
using settings::IsXmlName;
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

std::string FoldKey(std::string_view key) { return plat::AsciiLower(Trim(key)); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string Unquote(std::string v) {
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The profile calls trim a value's blanks and strip one pair of enclosing quotes when
// reading; a value that would lose either goes out quoted, which every reader of the
// format strips again.
std::string ProtectValue(const std::string& v) {
  if (v.empty()) return v;
  bool edgeBlank = kBlanks.find(v.front()) != std::string_view::npos ||
                   kBlanks.find(v.back()) != std::string_view::npos;
  bool quoted = v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
  return edgeBlank || quoted ? "\"" + v + "\"" : v;
}


std::string JoinPath(const std::string& section, const std::string& key) {
  if (!section.empty() && section.back() == '/') return section + key;
  return section + "/" + key;
}

}  // namespace

std::string ItemPrefix(const std::string& prefix, int index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d", "Item", index);
  return prefix + buf;
}

// ---- settings files ----

IniSection::IniSection(const std::string& path, const std::string& section) {
  std::string file = plat::ProfilePath(path);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return;
  // The section's entries in one call; UTF-8 may take up to 1.5 times the bytes of a
  // code page 936 or UTF-16 file, and a list that still does not fit is asked again.
  std::size_t size = static_cast<std::size_t>(st.st_size) * 2 + 64;
  std::vector<char> buffer;
  std::uint32_t got = 0;
  for (int tries = 0; tries < 8; ++tries, size *= 2) {
    if (size > UINT32_MAX) return;
    buffer.assign(size, '\0');
    got = plat::GetPrivateProfileSection(section.c_str(), buffer.data(),
                                         static_cast<std::uint32_t>(size), path.c_str());
    if (got + 2 != size) break;
  }
  if (got + 2 == size) return;
  for (std::size_t pos = 0; pos < got;) {
    std::string_view entry(buffer.data() + pos);
    pos += entry.size() + 1;
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    values_.emplace(FoldKey(entry.substr(0, eq)), Unquote(std::string(entry.substr(eq + 1))));
  }
}

bool IniSection::Get(const std::string& key, std::string& value) const {
  auto it = values_.find(FoldKey(key));
  if (it == values_.end()) return false;
  value = it->second;
  return true;
}

std::string IniSection::Get(const std::string& key, const std::string& def) const {
  std::string value = def;
  Get(key, value);
  return value;
}

int IniSection::GetInt(const std::string& key, int def) const {
  std::string text;
  return Get(key, text) ? plat::CLeadingInt(text) : def;
}

void IniBatch::Add(const std::string& key, const std::string& value) {
  entries_.emplace_back(key, ProtectValue(value));
}

void IniBatch::Add(const std::string& key, int value) {
  entries_.emplace_back(key, quorstd::settings::FormatInt(value));
}

int IniBatch::Commit(const std::string& path, const std::string& section) const {
  CDataFile file(path);  // makes the file's folder
  return plat::WriteProfileStrings(file.m_sPath, section, entries_) ? 1 : 0;
}

// ---- XML documents ----

XmlKeys::Index& XmlKeys::IndexOf(pugi::xml_node node) {
  auto [it, added] = indexes_.try_emplace(node.internal_object());
  if (added) {
    // Like xml_node::child(name): the first child of that name, whatever its kind.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
      if (*c.name()) it->second.first.emplace(c.name(), c);
  }
  return it->second;
}

pugi::xml_node XmlKeys::Walk(const std::vector<std::string>& steps, std::size_t count,
                             bool create) {
  if (!xml_.m_pDoc) return pugi::xml_node();
  pugi::xml_node cur = xml_.m_pDoc->document_element();
  for (std::size_t i = 0; cur && i < count; ++i) {
    Index& index = IndexOf(cur);
    auto found = index.first.find(steps[i]);
    if (found != index.first.end()) {
      cur = found->second;
      continue;
    }
    if (!create) return pugi::xml_node();
    pugi::xml_node next = cur.append_child(steps[i].c_str());
    if (next) index.first.emplace(steps[i], next);
    cur = next;
  }
  return cur;
}

pugi::xml_node XmlKeys::Reach(const std::string& section, const std::string& key, bool create) {
  std::vector<std::string> steps = CXMLFile::ParseKeys(JoinPath(section, key));
  for (const std::string& s : steps)
    if (!IsXmlName(s)) return pugi::xml_node();
  return Walk(steps, steps.size(), create);
}

bool XmlKeys::Get(const std::string& section, const std::string& key, std::string& value) {
  pugi::xml_node node = Reach(section, key, false);
  if (!node) return false;
  value = CXMLFile::GetNodeValue(node);
  return true;
}

std::string XmlKeys::Get(const std::string& section, const std::string& key,
                         const std::string& def) {
  std::string value = def;
  Get(section, key, value);
  return value;
}

int XmlKeys::GetInt(const std::string& section, const std::string& key, int def) {
  std::string text;
  return Get(section, key, text) ? plat::CLeadingInt(text) : def;
}

int XmlKeys::Set(const std::string& section, const std::string& key, const std::string& value) {
  pugi::xml_node node = Reach(section, key, true);
  if (!node) return 0;
  // The element's own text is replaced; child elements stay.
  for (pugi::xml_node c = node.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) node.remove_child(c);
    c = next;
  }
  if (value.empty()) return 1;
  pugi::xml_node text = node.prepend_child(pugi::node_pcdata);
  return text && text.set_value(value.c_str()) ? 1 : 0;
}

int XmlKeys::Set(const std::string& section, const std::string& key, int value) {
  return Set(section, key, quorstd::settings::FormatInt(value));
}

// ---- items ----

std::string ItemForm(const BillItem& item, const std::string& sep,
                     std::vector<std::string>* pLost) {
  // The name and value must come back as the first two pieces; the information text
  // takes whatever follows, separators included.
  std::string name = item.m_sName;
  std::string value = item.m_sValue;
  if (quorstd_detail::FitField(name, sep, false) && pLost) pLost->push_back(item.m_sName);
  if (quorstd_detail::FitField(value, sep, false) && pLost) pLost->push_back(item.m_sValue);
  return name + sep + value + sep + item.m_sInfo;
}

void AddItem(IniBatch& batch, const BillItem& item, const std::string& prefix) {
  batch.Add(prefix + "m_sName", item.m_sName);
  batch.Add(prefix + "m_sValue", item.m_sValue);
  batch.Add(prefix + "m_sInfo", item.m_sInfo);
}

void LoadItem(const IniSection& ini, BillItem& item, const std::string& prefix) {
  ini.Get(prefix + "m_sName", item.m_sName);
  ini.Get(prefix + "m_sValue", item.m_sValue);
  ini.Get(prefix + "m_sInfo", item.m_sInfo);
}

int SaveItem(XmlKeys& xml, const std::string& section, const BillItem& item,
             const std::string& prefix) {
  return xml.Set(section, prefix + "m_sName", item.m_sName) &&
                 xml.Set(section, prefix + "m_sValue", item.m_sValue) &&
                 xml.Set(section, prefix + "m_sInfo", item.m_sInfo)
             ? 1
             : 0;
}

void LoadItem(XmlKeys& xml, const std::string& section, BillItem& item, const std::string& prefix) {
  xml.Get(section, prefix + "m_sName", item.m_sName);
  xml.Get(section, prefix + "m_sValue", item.m_sValue);
  xml.Get(section, prefix + "m_sInfo", item.m_sInfo);
}

}  // namespace quorstd::bills
