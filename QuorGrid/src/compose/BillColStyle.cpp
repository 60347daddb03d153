// Bill column styles and their XML form.
#include "platform/NumText.h"
#include "QuorGrid/BillColStyle.h"

#include <cmath>
#include <unordered_set>

#include "QuorStd/CStringOpr.h"

namespace {

// The leading decimal digits of a text, as the C library reads an int (blanks and a
// sign first); 0 without digits. Values beyond int are held at its limits.

}  // namespace

// ---- BillColStyle ----

BillColStyle::~BillColStyle() = default;

// Type, both names and width decide, the width within 0.00001, so that a double that lost its last
// digits on the way through text still matches. Combo items, default value, export flag and image
// position do not count: styles that differ only there are equal.
int BillColStyle::operator==(const BillColStyle& other) const {
  return nDType == other.nDType && sName == other.sName && sDbName == other.sDbName &&
                 std::fabs(dWidth - other.dWidth) <= 0.00001
             ? 1
             : 0;
}

// A stored value is a position in arsCmbItem: with the items "No" and "Yes", 1 gives "Yes". A
// negative index is refused before the cast to size_t, which would turn it into a huge position.
std::string BillColStyle::GetView(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(arsCmbItem.size())) return std::string();
  return arsCmbItem[static_cast<std::size_t>(nIndex)];
}

std::string BillColStyle::GetView(const std::string& sValue) const { return GetView(plat::CLeadingInt(sValue)); }

// The way back from GetView. Of two equal items the first one's position is returned; a text that
// is no item gives "-1", which no position can be.
std::string BillColStyle::GetValue(const std::string& sView) const {
  for (std::size_t i = 0; i < arsCmbItem.size(); ++i)
    if (arsCmbItem[i] == sView) return std::to_string(i);
  return "-1";
}

// Reads name, type and combo items from one line: "Size|3|S|M" gives sName "Size", nDType 3 and
// the items "S" and "M". A line without a type part leaves nDType as it was. Items are appended,
// so a style that already has some keeps them in front.
void BillColStyle::InitByCString(const std::string& sLine) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(sLine, "|", parts);
  sName = parts.empty() ? sDbName : parts[0];
  if (parts.size() >= 2) nDType = plat::CLeadingInt(parts[1]);
  for (std::size_t i = 2; i < parts.size(); ++i) arsCmbItem.push_back(parts[i]);
}

int BillColStyle::SaveAllDataToXML(const std::string& sSection, const std::string& sPrefix,
                                   CXMLFile xml) const {
  // &= does not short-circuit, so the fields after a failed one are still written. The keys must
  // stay the same as in LoadAllDataToXML.
  int ok = xml.SetData(sSection, sPrefix + "nDType", nDType);
  ok &= xml.SetData(sSection, sPrefix + "sDbName", sDbName);
  ok &= xml.SetData(sSection, sPrefix + "sName", sName);
  ok &= xml.SetData(sSection, sPrefix + "dWidth", dWidth);
  ok &= xml.SetData(sSection, sPrefix + "m_sDefault", m_sDefault);
  ok &= xml.SetData(sSection, sPrefix + "bExportExcel", bExportExcel);
  ok &= xml.SetData(sSection, sPrefix + "nColPosShowImage", nColPosShowImage);
  ok &= xml.SaveAllDataToXML(arsCmbItem, sSection, sPrefix + "arsCmbItem");
  return ok ? 1 : 0;
}

void BillColStyle::LoadAllDataToXML(const std::string& sSection, const std::string& sPrefix,
                                    CXMLFile xml) {
  // Each field is handed over as its own default, so a key that is missing keeps the present
  // value. The texts go in as copies, so that the default does not alias the string that receives
  // the result.
  xml.GetData(sSection, sPrefix + "nDType", nDType, nDType);
  xml.GetData(sSection, sPrefix + "sDbName", std::string(sDbName), sDbName);
  xml.GetData(sSection, sPrefix + "sName", std::string(sName), sName);
  xml.GetData(sSection, sPrefix + "dWidth", dWidth, dWidth);
  xml.GetData(sSection, sPrefix + "m_sDefault", std::string(m_sDefault), m_sDefault);
  xml.GetData(sSection, sPrefix + "bExportExcel", bExportExcel, bExportExcel);
  xml.GetData(sSection, sPrefix + "nColPosShowImage", nColPosShowImage, nColPosShowImage);
  xml.LoadAllDataToXML(arsCmbItem, sSection, sPrefix + "arsCmbItem");
}

// ---- BillStyle ----

BillStyle::~BillStyle() = default;

// Order counts: the same columns in another sequence are different styles.
int BillStyle::operator==(const BillStyle& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i) != other.GetAt(i)) return 0;
  return 1;
}

// Returns a copy of the first match, so changing it does not change the list. An unknown name
// gives a default style, not an error.
BillColStyle BillStyle::GetStyleByName(const std::string& sName) const {
  for (const BillColStyle& s : *this)
    if (s.sName == sName) return s;
  return BillColStyle();
}

BillColStyle BillStyle::GetStyleByDbName(const std::string& sDbName) const {
  for (const BillColStyle& s : *this)
    if (s.sDbName == sDbName) return s;
  return BillColStyle();
}

void BillStyle::GetAllColName(std::vector<std::string>& names) const {
  names.clear();
  for (const BillColStyle& s : *this) names.push_back(s.sName);
}

// Pairs pieces and columns by position and stops at the shorter of the two: columns A, B, C with
// the pieces 1 and 2 give items for A and B and none for C. Surplus pieces are dropped.
BillRecord BillStyle::GetBillRecordByValueString(const std::string& sValues, const std::string& sSep) const {
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(sValues, sSep, pieces);
  BillRecord record;
  for (int i = 0; i < GetSize() && i < static_cast<int>(pieces.size()); ++i)
    record.Add(BillItem(GetAt(i).sName, pieces[static_cast<std::size_t>(i)], std::string()));
  return record;
}

std::string BillStyle::SetBillRecordToValueString(const BillRecord& record, const std::string& sSep) const {
  std::string out;
  // A separator goes before every column but the first, whatever the record holds, so three
  // columns give two separators and a piece's position still tells its column. Values are not
  // escaped: sSep must not occur in them.
  for (int i = 0; i < GetSize(); ++i) {
    if (i) out += sSep;
    out += record.GetValueByName(GetAt(i).sName, 1, std::string());
  }
  return out;
}

// The index goes straight into the key: with the prefix "st" the type of the first column is
// stored under "stItem0nDType", the count under "st/nCount".
int BillStyle::SaveAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) const {
  int ok = xml.SetData(sSection, sPrefix + "/nCount", GetSize());
  for (int i = 0; i < GetSize(); ++i)
    ok &= GetAt(i).SaveAllDataToXML(sSection, sPrefix + "Item" + std::to_string(i), xml);
  return ok ? 1 : 0;
}

void BillStyle::LoadAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) {
  // Without a stored count the list ends up empty, since the old styles are removed in either
  // case.
  int count = 0;
  xml.GetData(sSection, sPrefix + "/nCount", 0, count);
  RemoveAll();
  // A damaged count must not make room for styles the document cannot hold.
  if (count > 0 && count <= 100000) Reserve(count);
  for (int i = 0; i < count; ++i) {
    // A fresh style for each entry: a missing key then falls back to the default and not to the
    // value of the column before.
    BillColStyle style;
    style.LoadAllDataToXML(sSection, sPrefix + "Item" + std::to_string(i), xml);
    Add(style);
  }
}

// ---- CBillParam ----

CBillParam::~CBillParam() = default;

// m_sTableName takes no part in the comparison, and Reset leaves it alone as well.
int CBillParam::operator==(const CBillParam& other) const {
  return arBillRecord == other.arBillRecord && stBillStyle == other.stBillStyle ? 1 : 0;
}

void CBillParam::Reset() {
  arBillRecord.Reset();
  stBillStyle.Reset();
}

// Appends a style for every item name that has none, in order of first appearance: style A with
// the records (A, B) and (B, C) becomes A, B, C. Existing styles are not touched, and a second
// call adds nothing.
void CBillParam::GetStyleByRecord() {
  std::unordered_set<std::string> known;
  for (const BillColStyle& s : stBillStyle) known.insert(s.sName);
  for (const BillRecord& record : arBillRecord)
    for (const BillItem& item : record) {
      // insert reports false both for names that had a style at the start and for those added in
      // this loop, so one set covers both cases.
      if (!known.insert(item.m_sName).second) continue;
      BillColStyle style;
      style.sName = item.m_sName;
      stBillStyle.Add(style);
    }
}

int CBillParam::SaveAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) const {
  int ok = xml.SetData(sSection, sPrefix + "m_sTableName", m_sTableName);
  ok &= arBillRecord.SaveAllDataToXML(sSection, sPrefix + "arBillRecord", xml);
  ok &= stBillStyle.SaveAllDataToXML(sSection, sPrefix + "stBillStyle", xml);
  return ok ? 1 : 0;
}

// The table name survives a missing key, while the style list is replaced by what the document
// holds.
void CBillParam::LoadAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) {
  xml.GetData(sSection, sPrefix + "m_sTableName", std::string(m_sTableName), m_sTableName);
  arBillRecord.LoadAllDataToXML(sSection, sPrefix + "arBillRecord", xml);
  stBillStyle.LoadAllDataToXML(sSection, sPrefix + "stBillStyle", xml);
}
