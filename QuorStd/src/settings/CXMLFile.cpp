#include "QuorStd/CXMLFile.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "QuorStd/CDataFile.h"
#include "SettingsText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

using quorstd::settings::FormatDouble;
using quorstd::settings::FormatInt;
using quorstd::settings::LeadingDouble;
using quorstd::settings::IsXmlName;

namespace {

constexpr const char* kDefaultRoot = "xmlRoot";
// Comments and processing instructions survive a load and save; the declaration is
// written anew (the saved file is UTF-8 whatever the old one declared).
// A value of blanks alone is a value: keep whitespace text that is an element's only child.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata_single;

// Settings nest a few levels; a file nested deeper than this is refused as damaged.
// The walks below recurse per level, and the indented save would grow with the
// square of the depth.
constexpr int kMaxDepth = 256;

// True when some node lies deeper than kMaxDepth below the document (pugi's
// traversal keeps no stack of its own).
bool TooDeep(pugi::xml_document& doc) {
  struct Walker : pugi::xml_tree_walker {
    bool deep = false;
    bool for_each(pugi::xml_node&) override {
      deep = depth() >= kMaxDepth;
      return !deep;
    }
  } walker;
  doc.traverse(walker);
  return walker.deep;
}

std::string IoPath(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}


bool AllNames(const std::vector<std::string>& steps) {
  return std::all_of(steps.begin(), steps.end(), IsXmlName);
}

std::string JoinPath(const std::string& section, const std::string& key) {
  if (!section.empty() && section.back() == '/') return section + key;
  return section + "/" + key;
}

void AppendText(const pugi::xml_node& node, std::string& out) {
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
      out += node.value();
      break;
    case pugi::node_element:
    case pugi::node_document:
      for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) AppendText(c, out);
      break;
    default:
      break;
  }
}

std::string NodeName(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_pcdata:
      return "#text";
    case pugi::node_cdata:
      return "#cdata-section";
    case pugi::node_comment:
      return "#comment";
    default:
      return node.name();
  }
}

// The first child element of each name, as the path search would find it.
std::unordered_map<std::string, pugi::xml_node> FirstChildByName(const pugi::xml_node& parent) {
  std::unordered_map<std::string, pugi::xml_node> first;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) first.emplace(c.name(), c);
  return first;
}

// XML 1.0 holds neither most C0 controls nor U+FFFE and U+FFFF, and a raw CR reads
// back as LF (CDATA, comments and PIs cannot even refer to it). Such characters are
// written as the noncharacter U+FDD0, which XML allows, followed by one ASCII code that
// load takes back: "@" to "_" for U+0000 to U+001F, "{" U+FFFE, "}" U+FFFF and "|"
// U+FDD0 itself. Texts that are no valid UTF-8 are taken as code page 936.
constexpr std::string_view kEsc = "\xEF\xB7\x90";  // U+FDD0

bool IsHeldControl(unsigned char c, bool crAsReference) {
  return c == '\t' || c == '\n' || (c == '\r' && crAsReference);
}

// The code that follows kEsc for the UTF-8 sequence at s[i] (0 when none is needed);
// len receives the sequence's length.
char EscapeCode(std::string_view s, std::size_t i, bool crAsReference, std::size_t& len) {
  auto c = static_cast<unsigned char>(s[i]);
  len = 1;
  if (c < 0x20) return IsHeldControl(c, crAsReference) ? 0 : static_cast<char>(0x40 + c);
  if (c != 0xEF || i + 2 >= s.size()) return 0;
  std::string_view seq = s.substr(i, 3);
  len = 3;
  if (seq == "\xEF\xBF\xBE") return '{';
  if (seq == "\xEF\xBF\xBF") return '}';
  if (seq == kEsc) return '|';
  len = 1;
  return 0;
}

// The text as a well-formed document can hold it, or false when it needs no change.
bool EscapeText(std::string_view text, bool crAsReference, std::string& out) {
  std::string utf8;
  bool converted = !plat::IsValidUtf8(text);
  if (converted) {
    utf8 = plat::MultibyteToUtf8(text);
    text = utf8;
  }
  std::size_t len = 0;
  std::size_t i = 0;
  while (i < text.size() && !EscapeCode(text, i, crAsReference, len)) i += len;
  if (i == text.size()) {
    if (converted) out = std::move(utf8);
    return converted;
  }
  out.assign(text.substr(0, i));
  while (i < text.size()) {
    if (char code = EscapeCode(text, i, crAsReference, len)) {
      out += kEsc;
      out += code;
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return true;
}

// Takes back what EscapeText wrote; false when the text holds no escape.
bool UnescapeText(std::string_view text, std::string& out) {
  std::size_t at = text.find(kEsc);
  if (at == std::string_view::npos) return false;
  out.clear();
  std::size_t from = 0;
  for (; at != std::string_view::npos; at = text.find(kEsc, from)) {
    out.append(text.substr(from, at - from));
    std::size_t next = at + kEsc.size();
    char code = next < text.size() ? text[next] : '\0';
    if (code >= 0x40 && code <= 0x5F) {
      out += static_cast<char>(code - 0x40);
    } else if (code == '{') {
      out += "\xEF\xBF\xBE";
    } else if (code == '}') {
      out += "\xEF\xBF\xBF";
    } else if (code == '|') {
      out += kEsc;
    } else {
      out += kEsc;  // not one of ours: kept as it stands
      from = next;
      continue;
    }
    from = next + 1;
  }
  out.append(text.substr(from));
  return true;
}

enum class TextKind { Name, Value, ValueCrAsReference };

// Calls fix(text, kind, set) for every name and value of the tree below node; set
// replaces that text.
template <class Fix>
void ForEachText(pugi::xml_node node, const Fix& fix) {
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
    pugi::xml_node_type t = n.type();
    if (t == pugi::node_element || t == pugi::node_pi || t == pugi::node_declaration)
      fix(n.name(), TextKind::Name, [&](const std::string& s) { n.set_name(s.c_str()); });
    if (t != pugi::node_element)
      fix(n.value(), t == pugi::node_pcdata ? TextKind::ValueCrAsReference : TextKind::Value,
          [&](const std::string& s) { n.set_value(s.c_str()); });
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      fix(a.name(), TextKind::Name, [&](const std::string& s) { a.set_name(s.c_str()); });
      fix(a.value(), TextKind::ValueCrAsReference,
          [&](const std::string& s) { a.set_value(s.c_str()); });
    }
    if (t == pugi::node_element) ForEachText(n, fix);
  }
}

// The saved bytes, with the CRs that EscapeText kept in texts and attribute values as
// character references (the writer escapes those of attribute values already).
class CrReferenceWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    std::string_view s(static_cast<const char*>(data), size);
    for (std::size_t cr; (cr = s.find('\r')) != std::string_view::npos; s.remove_prefix(cr + 1)) {
      out.append(s.substr(0, cr));
      out += "&#13;";
    }
    out.append(s);
  }
  std::string out;
};

std::string ChildText(const pugi::xml_node& node) {
  if (node.type() == pugi::node_comment || node.type() == pugi::node_pi) return node.value();
  return CXMLFile::GetNodeValue(node);
}

}  // namespace

CXMLFile::CXMLFile() = default;

CXMLFile::CXMLFile(const std::string& path) {
  m_sFilePath = path;
  load(path, kDefaultRoot);
}

CXMLFile::~CXMLFile() = default;

int CXMLFile::load(const std::string& path, const std::string& root) {
  if (m_pDoc) return 0;
  m_sFilePath = path;
  m_pDoc = std::make_shared<pugi::xml_document>();
  m_sRootName = root.empty() ? kDefaultRoot : root;
  std::string bytes;
  pugi::xml_parse_result result;
  if (!path.empty() && plat::ReadWholeFile(IoPath(path), bytes)) {
    bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                       (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    if (utf16) {
      result = m_pDoc->load_buffer(bytes.data(), bytes.size(), kParseFlags, pugi::encoding_auto);
    } else {
      // Files written by Windows installations may be in code page 936.
      std::string text = plat::MultibyteToUtf8(bytes);
      if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
      result = m_pDoc->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    }
  } else {
    std::string text = "<?xml version=\"1.0\" ?><" + m_sRootName + "></" + m_sRootName + ">";
    result = m_pDoc->load_string(text.c_str(), kParseFlags);
  }
  if (!result || TooDeep(*m_pDoc)) {
    m_pDoc->reset();
    return 1;
  }
  ForEachText(*m_pDoc, [](const char* text, TextKind kind, auto set) {
    std::string plain;
    if (kind != TextKind::Name && UnescapeText(text, plain)) set(plain);
  });
  return 2;
}

bool CXMLFile::save(const std::string& path) {
  if (!m_pDoc || !m_pDoc->document_element()) return false;
  const std::string& target = path.empty() ? m_sFilePath : path;
  if (target.empty()) return false;
  // A copy is made well-formed, so the document in memory keeps its texts as they are.
  pugi::xml_document copy;
  copy.reset(*m_pDoc);
  ForEachText(copy, [](const char* text, TextKind kind, auto set) {
    if (kind == TextKind::Name) {
      // Names are checked when written; only their encoding can be off.
      if (!plat::IsValidUtf8(text)) set(plat::MultibyteToUtf8(text));
      return;
    }
    std::string held;
    if (EscapeText(text, kind == TextKind::ValueCrAsReference, held)) set(held);
  });
  CrReferenceWriter out;
  copy.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  if (!plat::WriteFileAtomic(IoPath(target), out.out)) return false;
  if (!path.empty()) m_sFilePath = path;
  return true;
}

void CXMLFile::clear() {
  m_pDoc.reset();
  m_sRootName = kDefaultRoot;
  m_pDoc = std::make_shared<pugi::xml_document>();
  m_pDoc->append_child(kDefaultRoot);
}

void CXMLFile::DiscardChanges() { m_pDoc.reset(); }

int CXMLFile::IsValid() const { return m_pDoc ? 1 : 0; }

std::string CXMLFile::GetSaveFilePath() const { return m_sFilePath; }

int CXMLFile::GetRootElem(pugi::xml_node& element) const {
  element = m_pDoc ? m_pDoc->document_element() : pugi::xml_node();
  return element ? 0 : -1;
}

std::vector<std::string> CXMLFile::ParseKeys(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), ' ', '_');
  if (!p.empty() && p.back() == '/') p.pop_back();
  std::vector<std::string> steps;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = p.find('/', start);
    steps.push_back(
        p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return steps;
}

pugi::xml_node CXMLFile::FindNode(pugi::xml_node start, const std::vector<std::string>& steps,
                                  bool create) {
  // Checked before anything is created, so a bad step leaves no half-made path.
  if (!start || !AllNames(steps)) return pugi::xml_node();
  pugi::xml_node cur = start;
  for (const std::string& step : steps) {
    pugi::xml_node next = cur.child(step.c_str());
    if (!next) {
      if (!create) return pugi::xml_node();
      next = cur.append_child(step.c_str());
      if (!next) return pugi::xml_node();
    }
    cur = next;
  }
  return cur;
}

pugi::xml_node CXMLFile::Reach(const std::string& section, const std::string& key,
                               bool create) const {
  if (!m_pDoc) return pugi::xml_node();
  return FindNode(m_pDoc->document_element(), ParseKeys(JoinPath(section, key)), create);
}

std::string CXMLFile::GetAttributes(const pugi::xml_node& node, const std::string& attribute) {
  if (node.type() != pugi::node_element) return std::string();
  return node.attribute(attribute.c_str()).value();
}

std::string CXMLFile::GetNodeValue(const pugi::xml_node& node) {
  std::string out;
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
    out = node.value();
  else
    AppendText(node, out);
  return out;
}

int CXMLFile::GetNodeValue(const std::string& section, const std::string& key,
                           const std::string& def, std::string& value, const std::string& attribute,
                           const std::string& attributeDef, std::string& attributeValue) const {
  value = def;
  attributeValue = attributeDef;
  pugi::xml_node node = Reach(section, key, false);
  if (!node) return -1;
  value = GetNodeValue(node);
  if (!attribute.empty()) {
    pugi::xml_attribute a = node.attribute(attribute.c_str());
    if (!a) return -1;
    attributeValue = a.value();
  }
  return 0;
}

int CXMLFile::Write(const std::string& section, const std::string& key, const std::string* value,
                    const std::string& attribute, const std::string& attributeValue) {
  if (!attribute.empty() && !IsXmlName(attribute)) return -2;
  pugi::xml_node node = Reach(section, key, true);
  if (!node) return -2;
  if (value) {
    // The element's own text is replaced; child elements stay.
    for (pugi::xml_node c = node.first_child(); c;) {
      pugi::xml_node next = c.next_sibling();
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) node.remove_child(c);
      c = next;
    }
    if (!value->empty()) {
      pugi::xml_node text = node.prepend_child(pugi::node_pcdata);
      if (!text || !text.set_value(value->c_str())) return -3;
    }
  }
  if (!attribute.empty()) {
    pugi::xml_attribute a = node.attribute(attribute.c_str());
    if (!a) a = node.append_attribute(attribute.c_str());
    if (!a || !a.set_value(attributeValue.c_str())) return -3;
  }
  return 0;
}

int CXMLFile::SetNodeValue(const std::string& section, const std::string& key,
                           const std::string& value, const std::string& attribute,
                           const std::string& attributeValue) {
  return Write(section, key, &value, attribute, attributeValue);
}

std::string CXMLFile::GetString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  std::string value, attr;
  GetNodeValue(section, key, def, value, std::string(), std::string(), attr);
  return value;
}

int CXMLFile::SetString(const std::string& section, const std::string& key,
                        const std::string& value) {
  return Write(section, key, &value, std::string(), std::string());
}

int CXMLFile::GetLong(const std::string& section, const std::string& key, int def) const {
  std::string value, attr;
  if (GetNodeValue(section, key, std::string(), value, std::string(), std::string(), attr) != 0)
    return def;
  return plat::CLeadingInt(value);
}

int CXMLFile::SetLong(const std::string& section, const std::string& key, int value) {
  return SetString(section, key, FormatInt(value));
}

std::string CXMLFile::GetAttribute(const std::string& section, const std::string& key,
                                   const std::string& attribute, const std::string& def) const {
  std::string value, attr;
  GetNodeValue(section, key, std::string(), value, attribute, def, attr);
  return attr;
}

int CXMLFile::SetAttribute(const std::string& section, const std::string& key,
                           const std::string& attribute, const std::string& value) {
  return Write(section, key, nullptr, attribute, value);
}

int CXMLFile::DeleteSetting(const std::string& section, const std::string& key) {
  if (!m_pDoc) return -2;
  std::string path = key.empty() ? section : JoinPath(section, key);
  pugi::xml_node node = FindNode(m_pDoc->document_element(), ParseKeys(path), false);
  if (!node) return -1;
  return node.parent().remove_child(node) ? 0 : -1;
}

int CXMLFile::GetKeys(const std::string& path, std::vector<std::string>& names) const {
  if (!m_pDoc) return -1;
  pugi::xml_node node = FindNode(m_pDoc->document_element(), ParseKeys(path), false);
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) names.push_back(NodeName(c));
  return 0;
}

int CXMLFile::GetKeysValue(const std::string& path, std::vector<std::string>& texts) const {
  if (!m_pDoc) return -1;
  pugi::xml_node node = FindNode(m_pDoc->document_element(), ParseKeys(path), false);
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    texts.push_back(ChildText(c));
  return 0;
}

int CXMLFile::GetNode(const std::string& path, pugi::xml_node& node) const {
  node = pugi::xml_node();
  if (!m_pDoc) return -1;
  std::vector<std::string> steps = ParseKeys(path);
  if (!AllNames(steps)) return -1;
  // An element named by the last step whose ancestors carry the earlier steps, first in
  // document order; names are compared, never turned into a query.
  node = m_pDoc->find_node([&](const pugi::xml_node& n) {
    if (n.type() != pugi::node_element) return false;
    pugi::xml_node cur = n;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if (cur.type() != pugi::node_element || *it != cur.name()) return false;
      cur = cur.parent();
    }
    return true;
  });
  return node ? 0 : -1;
}

int CXMLFile::GetData(const std::string& section, const std::string& key, const std::string& def,
                      std::string& value) const {
  value = GetString(section, key, def);
  return 1;
}

std::string CXMLFile::GetData(const std::string& section, const std::string& key,
                              const std::string& def) const {
  return GetString(section, key, def);
}

int CXMLFile::GetData(const std::string& section, const std::string& key, int def,
                      int& value) const {
  value = GetLong(section, key, def);
  return 1;
}

int CXMLFile::GetData(const std::string& section, const std::string& key, int def) const {
  return GetLong(section, key, def);
}

int CXMLFile::GetData(const std::string& section, const std::string& key, double def,
                      double& value) const {
  std::string text, attr;
  if (GetNodeValue(section, key, std::string(), text, std::string(), std::string(), attr) != 0)
    value = def;
  else
    value = LeadingDouble(text);
  return 1;
}

double CXMLFile::GetData(const std::string& section, const std::string& key, double def) const {
  double value = 0.0;
  GetData(section, key, def, value);
  return value;
}

int CXMLFile::SetData(const std::string& section, const std::string& key,
                      const std::string& value) {
  return SetString(section, key, value) == 0 ? 1 : 0;
}

int CXMLFile::SetData(const std::string& section, const std::string& key, const char* value) {
  return SetData(section, key, std::string(value ? value : ""));
}

int CXMLFile::SetData(const std::string& section, const std::string& key, int value) {
  return SetLong(section, key, value) == 0 ? 1 : 0;
}

int CXMLFile::SetData(const std::string& section, const std::string& key, double value) {
  return SetString(section, key, FormatDouble(value)) == 0 ? 1 : 0;
}

int CXMLFile::SaveAllDataToXML(const std::vector<std::string>& list, const std::string& section,
                               const std::string& key) {
  int ok = SetData(section, key + "nCount", static_cast<int>(list.size()));
  pugi::xml_node sec = ok ? Reach(section, std::string(), false) : pugi::xml_node();
  std::string itemName = ParseKeys(key + "Item").back();
  if (!sec || key.find('/') != std::string::npos || !IsXmlName(itemName + "0")) {
    for (std::size_t i = 0; ok && i < list.size(); ++i)
      ok = SetData(section, key + "Item" + FormatInt(static_cast<int>(i)), list[i]);
    return ok;
  }
  // One pass over the section instead of a search per item keeps long lists linear.
  std::unordered_map<std::string, pugi::xml_node> first = FirstChildByName(sec);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string name = itemName + FormatInt(static_cast<int>(i));
    pugi::xml_node& node = first[name];
    if (!node) node = sec.append_child(name.c_str());
    if (!node) return 0;
    for (pugi::xml_node c = node.first_child(); c;) {
      pugi::xml_node next = c.next_sibling();
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) node.remove_child(c);
      c = next;
    }
    if (!list[i].empty() && !node.prepend_child(pugi::node_pcdata).set_value(list[i].c_str()))
      return 0;
  }
  return 1;
}

void CXMLFile::LoadAllDataToXML(std::vector<std::string>& list, const std::string& section,
                                const std::string& key) const {
  int count = GetData(section, key + "nCount", 0);
  list.clear();
  // The count decides (a missing item reads empty); one beyond any real list is damage.
  if (count <= 0 || count > CDataFile::kMaxListCount) return;
  pugi::xml_node sec = Reach(section, std::string(), false);
  std::string itemName = ParseKeys(key + "Item").back();
  if (key.find('/') != std::string::npos) {
    for (int i = 0; i < count; ++i)
      list.push_back(GetString(section, key + "Item" + FormatInt(i), std::string()));
    return;
  }
  std::unordered_map<std::string, pugi::xml_node> first = FirstChildByName(sec);
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto it = first.find(itemName + FormatInt(i));
    list.push_back(it == first.end() ? std::string() : GetNodeValue(it->second));
  }
}
