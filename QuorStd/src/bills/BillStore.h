#pragma once
// Bulk access to settings files and XML documents for bills. A bill of n items is 3n
// keys in one section (or 3n sibling elements); asking the file or walking the
// siblings once per key makes loading and saving quadratic, so these take one snapshot
// of a section, or keep a name index per element, and answer every key from it.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuorStd/CXMLFile.h"

class BillItem;
class BillRecord;

namespace quorstd::bills {

// "Item<i>": the key part that places an item or record below its owner's prefix.
std::string ItemPrefix(const std::string& prefix, int index);

// The keys of one section of a settings file, read once, matched as the profile calls
// match them (blanks trimmed, letter case ignored, the first entry wins).
class IniSection {
 public:
  IniSection(const std::string& path, const std::string& section);
  // False (value untouched) when the key is absent.
  bool Get(const std::string& key, std::string& value) const;
  std::string Get(const std::string& key, const std::string& def) const;
  // The profile's integer form; def when absent.
  int GetInt(const std::string& key, int def) const;
  std::size_t KeyCount() const { return values_.size(); }

 private:
  std::unordered_map<std::string, std::string> values_;
};

// Keys of one section gathered and written with a single rewrite of the file.
class IniBatch {
 public:
  void Add(const std::string& key, const std::string& value);
  void Add(const std::string& key, int value);
  // 1 written, 0 refused (a line break in a text, a bad key) or not writable; the file
  // is then left as it was.
  int Commit(const std::string& path, const std::string& section) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Reads and writes the keys of CXMLFile (same paths, same text rules) through a name
// index of each element's children, built the first time the element is used. Only
// this object may change the document while it lives.
class XmlKeys {
 public:
  explicit XmlKeys(const CXMLFile& xml) : xml_(xml) {}
  bool Get(const std::string& section, const std::string& key, std::string& value);
  std::string Get(const std::string& section, const std::string& key, const std::string& def);
  int GetInt(const std::string& section, const std::string& key, int def);
  // 1 written, 0 not (no document, or a step that is no element name).
  int Set(const std::string& section, const std::string& key, const std::string& value);
  int Set(const std::string& section, const std::string& key, int value);

 private:
  struct Index {
    std::unordered_map<std::string, pugi::xml_node> first;
  };
  Index& IndexOf(pugi::xml_node node);
  pugi::xml_node Walk(const std::vector<std::string>& steps, std::size_t count, bool create);
  pugi::xml_node Reach(const std::string& section, const std::string& key, bool create);

  const CXMLFile& xml_;
  std::unordered_map<pugi::xml_node_struct*, Index> indexes_;
};

// The item's text form; texts that had to lose the separator are appended to *pLost.
std::string ItemForm(const BillItem& item, const std::string& sep, std::vector<std::string>* pLost);

// An item's three keys: <prefix>m_sName, <prefix>m_sValue, <prefix>m_sInfo. Loading
// keeps the current text of a missing key.
void AddItem(IniBatch& batch, const BillItem& item, const std::string& prefix);
void LoadItem(const IniSection& ini, BillItem& item, const std::string& prefix);
int SaveItem(XmlKeys& xml, const std::string& section, const BillItem& item,
             const std::string& prefix);
void LoadItem(XmlKeys& xml, const std::string& section, BillItem& item, const std::string& prefix);
// A record's XML form through a shared index (record lists keep one for all records).
int SaveRecord(XmlKeys& xml, const std::string& section, const BillRecord& record,
               const std::string& prefix);
void LoadRecord(XmlKeys& xml, const std::string& section, BillRecord& record,
                const std::string& prefix);

}  // namespace quorstd::bills
