#pragma once
// How the columns of a bill are shown: BillColStyle is one column (caption, database
// name, data kind, width, default, the choices of a choice column, two flags),
// BillStyle the ordered columns, CBillParam a whole bill of records with its column
// styles and table name. Data kinds: 1 check box, 2 choice list whose value is the
// chosen item's index, anything else plain text.
#include <string>
#include <vector>

#include "QuorGrid/QuorGridExport.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/BillRecordArray.h"
#include "QuorStd/CXMLFile.h"
#include "platform/CArray.h"

class QUORGRID_EXPORT BillColStyle {
 public:
  BillColStyle() = default;
  BillColStyle(const BillColStyle&) = default;
  BillColStyle& operator=(const BillColStyle&) = default;
  virtual ~BillColStyle();

  // Kind, caption and database name exact, widths within 1e-5; the default, flags and
  // choices take no part.
  int operator==(const BillColStyle& other) const;
  int operator!=(const BillColStyle& other) const { return *this == other ? 0 : 1; }

  void Reset() { *this = BillColStyle(); }
  // The choice at that index; "" outside the list.
  std::string GetView(int nIndex) const;
  // The choice whose index is the value's leading digits (none reads 0).
  std::string GetView(const std::string& sValue) const;
  // The index of the first choice equal to the view, as text; "-1" when none is.
  std::string GetValue(const std::string& sView) const;
  // "caption|kind|choice|choice...": sets the caption (sDbName when the line is
  // empty), the kind when given, and appends the choices.
  void InitByCString(const std::string& sLine);

  // Keys prefix + field name under the section; the choices as the document's list
  // form under prefix + "arsCmbItem". Save: 1 written, 0 not.
  int SaveAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) const;
  // Missing keys leave their fields as they are.
  void LoadAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml);

  int nDType = 0;
  std::string sDbName;
  std::string sName;
  double dWidth = 0.0;
  std::string m_sDefault;
  int bExportExcel = 1;
  std::vector<std::string> arsCmbItem;
  int nColPosShowImage = -1;
};

class QUORGRID_EXPORT BillStyle : public plat::CArray<BillColStyle> {
 public:
  BillStyle() = default;
  BillStyle(const BillStyle&) = default;
  BillStyle& operator=(const BillStyle&) = default;
  ~BillStyle() override;

  int operator==(const BillStyle& other) const;
  int operator!=(const BillStyle& other) const { return *this == other ? 0 : 1; }
  void Reset() { RemoveAll(); }

  // A copy of the first style of that caption (database name), or a default style.
  BillColStyle GetStyleByName(const std::string& sName) const;
  BillColStyle GetStyleByDbName(const std::string& sDbName) const;
  // Every caption in list order; the list is emptied first.
  void GetAllColName(std::vector<std::string>& names) const;
  // One item per style while a piece is left: named by the style's caption, valued
  // by the piece. Pieces beyond the styles are dropped.
  BillRecord GetBillRecordByValueString(const std::string& sValues, const std::string& sSep) const;
  // The record's value for each style's caption ("" when it has none), joined.
  std::string SetBillRecordToValueString(const BillRecord& record, const std::string& sSep) const;

  // prefix + "/nCount", then style i under prefix + "Item" + i.
  int SaveAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml);
};

class QUORGRID_EXPORT CBillParam {
 public:
  CBillParam() = default;
  CBillParam(const CBillParam&) = default;
  CBillParam& operator=(const CBillParam&) = default;
  virtual ~CBillParam();

  // Records and styles; the table name takes no part.
  int operator==(const CBillParam& other) const;
  int operator!=(const CBillParam& other) const { return *this == other ? 0 : 1; }
  // Empties records and styles; the table name stays.
  void Reset();
  // Appends a default style for every item name of the records that has none, in
  // order of first appearance.
  void GetStyleByRecord();

  // prefix + "m_sTableName", the records under prefix + "arBillRecord", the styles
  // under prefix + "stBillStyle".
  int SaveAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sSection, const std::string& sPrefix, CXMLFile xml);

  BillRecordArray arBillRecord;
  BillStyle stBillStyle;
  std::string m_sTableName;
};
