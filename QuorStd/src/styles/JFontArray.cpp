/*
 * Keeps a list of text styles that is searched, merged and stored as a whole. The Find methods
 * ignore case and give an index, while the Get methods need an exact match and give a copy.
 * Merging rests on FindStyleBySymbol, so the tag, without regard to case, identifies a style.
 * Storage goes through shared list helpers, driven by one table of font functions.
 */
#include "QuorStd/JFontArray.h"

#include "StyleFields.h"
#include "StyleLists.h"
#include "platform/Encoding.h"

using namespace quorstd::styles;

namespace {

// Version word, four empty strings and two doubles.
constexpr std::uint64_t kMinFontArchiveBytes = 4 + 4 + 16;

// Built once, on first use, and shared by the profile, XML and archive methods. The smallest
// archived style takes 24 bytes: 4 for the version, 1 for each of four empty strings and 8 for
// each of two doubles.
const ListForms<JFont>& FontForms() {
  static const ListForms<JFont> forms{"FONT",        FontLine,     ApplyFontLine,
                                      SaveFontKeys,  LoadFontKeys, kMinFontArchiveBytes,
                                      FontKeyNames()};
  return forms;
}

// The member pointer selects the field to compare; the first match wins, and -1 means none.
template <class Field>
int FindNoCase(const JFontArray& list, const std::string& text, Field field) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (plat::EqualsNoCase(list[i].*field, text)) return static_cast<int>(i);
  return -1;
}

// No match gives a default-constructed style. A tag stored as "Dim" is not returned for "DIM",
// though FindStyleBySymbol finds it.
template <class Field>
JFont GetExact(const JFontArray& list, const std::string& text, Field field) {
  for (const JFont& f : list)
    if (f.*field == text) return f;
  return JFont();
}

}  // namespace

JFontArray::~JFontArray() = default;

// Order counts: the same styles in another sequence are not equal.
int JFontArray::operator==(const JFontArray& other) const {
  if (size() != other.size()) return 0;
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return 0;
  return 1;
}

int JFontArray::FindStyleBySymbol(const std::string& tag) const {
  return FindNoCase(*this, tag, &JFont::TextTag);
}

int JFontArray::FindStyleByName(const std::string& styleName) const {
  return FindNoCase(*this, styleName, &JFont::StyleName);
}

JFont JFontArray::GetStyleBySymbol(const std::string& tag) const {
  return GetExact(*this, tag, &JFont::TextTag);
}

JFont JFontArray::GetStyleByName(const std::string& styleName) const {
  return GetExact(*this, styleName, &JFont::StyleName);
}

void JFontArray::ClearInvalid() {
  // Walks from the back, so an erase shifts only elements that were already checked.
  for (std::size_t i = size(); i-- > 0;)
    if (!(*this)[i].isValid()) erase(begin() + static_cast<std::ptrdiff_t>(i));
}

// Updates styles whose tag also occurs in other and adds none, so the size and order stay the
// same.
void JFontArray::SetValue(const JFontArray& other) {
  for (JFont& own : *this) {
    int i = other.FindStyleBySymbol(own.TextTag);
    if (i >= 0) own = other[static_cast<std::size_t>(i)];
  }
}

// Replaces the first style with this tag; without one the call does nothing.
void JFontArray::SetValue(const JFont& style) {
  int i = FindStyleBySymbol(style.TextTag);
  if (i >= 0) (*this)[static_cast<std::size_t>(i)] = style;
}

void JFontArray::AddValue(const JFontArray& other) {
  // A list added onto itself is walked as it was, never while it grows.
  const JFontArray source = other;
  for (const JFont& style : source) AddValue(style);
}

// Adding "DIM" to a list that holds "Dim" overwrites that entry in place, tag spelling included.
// Styles with empty tags match each other in the same way.
void JFontArray::AddValue(const JFont& style) {
  int i = FindStyleBySymbol(style.TextTag);
  if (i >= 0)
    (*this)[static_cast<std::size_t>(i)] = style;
  else
    push_back(style);
}

int JFontArray::SaveAllData(const std::string& section, const std::string& keyPrefix,
                            const std::string& file) const {
  return SaveListToProfile<JFont>(*this, FontForms(), section, keyPrefix, file);
}

void JFontArray::LoadAllData(const std::string& section, const std::string& keyPrefix,
                             const std::string& file) {
  LoadListFromProfile<JFont>(*this, FontForms(), section, keyPrefix, file);
}

int JFontArray::SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                                 CXMLFile xml) const {
  return SaveListToXml<JFont>(*this, FontForms(), section, keyPrefix, xml);
}

void JFontArray::LoadAllDataToXML(const std::string& section, const std::string& keyPrefix,
                                  CXMLFile xml) {
  LoadListFromXml<JFont>(*this, FontForms(), section, keyPrefix, xml);
}

int JFontArray::ESerialize(plat::CArchive& ar) { return SerializeList<JFont>(*this, FontForms(), ar); }
