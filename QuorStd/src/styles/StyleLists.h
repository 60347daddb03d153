#pragma once
// The stored forms of a list of records, shared by text-style and layer lists. Each
// list form reads its section or element once, so a list of n records loads in time
// linear in n.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "StyleStore.h"
#include "platform/Archive.h"
#include "platform/Profile.h"

namespace quorstd::styles {

template <class Rec>
struct ListForms {
  const char* word;  // "FONT" or "LAYER"
  bool (*line)(const Rec&, std::string&);
  void (*applyLine)(Rec&, const std::string&);
  bool (*saveKeys)(const Rec&, KeySink&);
  void (*loadKeys)(Rec&, const KeySource&);
  std::uint64_t minArchiveBytes;       // the smallest archive form of one record
  std::vector<std::string> xmlFields;  // the key names of one record in the XML form
};

inline std::string ItemKey(const std::string& keyPrefix, const char* word, int i) {
  return keyPrefix + word + "_" + IntText(i);
}

// The count and every record in one rewrite of the file; nothing is written when a
// record cannot be stored.
template <class Rec>
int SaveListToProfile(const std::vector<Rec>& list, const ListForms<Rec>& forms,
                      const std::string& section, const std::string& keyPrefix,
                      const std::string& file) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(list.size() + 1);
  entries.emplace_back(keyPrefix + "Count", IntText(static_cast<int>(list.size())));
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string line;
    if (!forms.line(list[i], line)) return 0;
    entries.emplace_back(ItemKey(keyPrefix, forms.word, static_cast<int>(i)), std::move(line));
  }
  CDataFile folders(file);  // makes the file's folder
  return plat::WriteProfileStrings(file, section, entries) ? 1 : 0;
}

template <class Rec>
void LoadListFromProfile(std::vector<Rec>& list, const ListForms<Rec>& forms,
                         const std::string& section, const std::string& keyPrefix,
                         const std::string& file) {
  ProfileSection entries(file, section);
  std::string text;
  if (!entries.Get(keyPrefix + "Count", text)) return;
  int count = TextToInt(text);
  // The count decides (missing records read as new ones); one beyond any real list is
  // damage and leaves the list as it was.
  if (count == -1 || count > CDataFile::kMaxListCount) return;
  list.clear();
  list.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) {
    Rec rec;
    if (entries.Get(ItemKey(keyPrefix, forms.word, i), text)) forms.applyLine(rec, text);
    list.push_back(std::move(rec));
  }
}

template <class Rec>
int SaveListToXml(const std::vector<Rec>& list, const ListForms<Rec>& forms,
                  const std::string& section, const std::string& keyPrefix, CXMLFile& xml) {
  if (!xml.SetData(section, keyPrefix + "/nCount", static_cast<int>(list.size()))) return 0;
  if (list.empty()) return 1;
  XmlListIndex items(xml, section, keyPrefix, forms.xmlFields, true);
  if (!items.Valid()) return 0;
  items.Index(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    XmlListIndex::Record keys(items, i);
    if (!forms.saveKeys(list[i], keys)) return 0;
  }
  return 1;
}

template <class Rec>
void LoadListFromXml(std::vector<Rec>& list, const ListForms<Rec>& forms,
                     const std::string& section, const std::string& keyPrefix,
                     const CXMLFile& xml) {
  int count = xml.GetData(section, keyPrefix + "/nCount", 0);
  list.clear();
  if (count <= 0 || count > CDataFile::kMaxListCount) return;
  CXMLFile doc = xml;
  XmlListIndex items(doc, section, keyPrefix, forms.xmlFields, false);
  items.Index(static_cast<std::size_t>(count));
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Rec rec;
    forms.loadKeys(rec, XmlListIndex::Record(items, static_cast<std::size_t>(i)));
    list.push_back(std::move(rec));
  }
}

template <class Rec>
int SerializeList(std::vector<Rec>& list, const ListForms<Rec>& forms, plat::CArchive& ar) {
  int32_t nVersion = 0;
  if (ar.IsStoring()) {
    ar << nVersion << static_cast<int32_t>(list.size());
    for (Rec& rec : list)
      if (!rec.ESerialize(ar)) return 0;
    return 1;
  }
  ar >> nVersion;
  if (nVersion != 0) return 0;
  list.clear();
  int32_t nCount = 0;
  ar >> nCount;
  // A negative count reads as a huge one and is refused like any count past the end.
  ar.CheckCount(static_cast<uint64_t>(static_cast<int64_t>(nCount)), forms.minArchiveBytes);
  for (int32_t i = 0; i < nCount; ++i) {
    Rec rec;
    if (!rec.ESerialize(ar)) return 0;
    list.push_back(std::move(rec));
  }
  return 1;
}

}  // namespace quorstd::styles
