// The variable's fields, code tables, record, copying and comparison.
#include "QuorFrame/JVariable.h"

#include <cmath>
#include <cstdint>

#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"

namespace {

const std::vector<std::string>& TypeNames() {
  static const std::vector<std::string> names = {"数字", "文字", "组", "表格", "文件", "组名"};
  return names;
}

const std::vector<std::string>& NumberStatNames() {
  static const std::vector<std::string> names = {
      "小数",     "整数",     "是/否",    "1位小数",  "2位小数", "3位小数", "4位小数",
      "5位小数",  "6位小数",  "7位小数",  "8位小数",  "9位小数", "10位小数"};
  return names;
}

const std::vector<std::string>& StatNames(int type) {
  static const std::vector<std::string> text = {"文字", "3D点", "富文本", "颜色"};
  static const std::vector<std::string> group = {"数字", "文字", "自定义", "3D点"};
  static const std::vector<std::string> table = {"数字", "文字"};
  static const std::vector<std::string> file = {"文件",       "Office文件", "文本文件",
                                                "AutoCAD文件", "文件夹",     "Quorcode文件"};
  static const std::vector<std::string> caption = {"提示词名", "显示/隐藏", "是否可用"};
  static const std::vector<std::string> none;
  switch (type) {
    case 1: return text;
    case 2: return group;
    case 3: return table;
    case 4: return file;
    case 5: return caption;
    case 6: return none;
    default: return NumberStatNames();
  }
}

const std::vector<std::string>& CustNames(int type) {
  static const std::vector<std::string> number = {"用户输入", "不显示",   "结果显示",
                                                  "偏移距离", "两点角度", "拾取文字"};
  static const std::vector<std::string> text = {"用户输入", "不显示",   "结果显示", "偏移距离",
                                                "两点角度", "拾取文字", "绘制拖动", "夹点拖动"};
  static const std::vector<std::string> file = {"内部文件", "用户文件", "固定路径", "用户路径"};
  static const std::vector<std::string> caption = {"字体加粗", "正常字体", "字体斜体", "加粗斜体"};
  static const std::vector<std::string> other = {"用户输入", "不显示", "结果显示", "绘制拖动",
                                                 "夹点拖动"};
  switch (type) {
    case 0: return number;
    case 1: return text;
    case 4: return file;
    case 5: return caption;
    default: return other;
  }
}

std::string NameAt(const std::vector<std::string>& list, int pos, std::vector<std::string>* names) {
  if (names) *names = list;
  if (list.empty()) return std::string();
  if (pos < 0 || pos >= static_cast<int>(list.size())) return list.front();
  return list[static_cast<std::size_t>(pos)];
}

int PositionOf(const std::vector<std::string>& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

// Number stats map to list positions: -1 -> 0, 0 -> 1, -2 -> 2, n >= 1 -> n + 2.
int NumberStatPosition(int stat) {
  if (stat == -1) return 0;
  if (stat == 0) return 1;
  if (stat == -2) return 2;
  if (stat >= 1) return stat + 2;
  return -1;
}

}  // namespace

JVariable::JVariable() : m_pVarArray(nullptr) { Reset(); }

JVariable::JVariable(const JVariable& other) : m_pVarArray(nullptr) {
  Reset();
  *this = other;
}

JVariable::JVariable(int type, const std::string& value, const std::string& name,
                     const std::string& info)
    : m_pVarArray(nullptr) {
  Reset();
  m_nType = type;
  m_sName = name;
  m_sInfo = info;
  SetValue(value);
}

JVariable::~JVariable() { Reset(); }

void JVariable::Reset() {
  m_nCust = 0;
  m_sAux1.clear();
  m_sAux2.clear();
  m_sName.clear();
  m_sInfo.clear();
  m_sUnit.clear();
  m_nType = 0;
  m_nStat = -1;
  m_dValue = 0.0;
  m_sValue.clear();
  m_aData.clear();
  m_sAux3.clear();
  m_sAux4.clear();
  m_sAux5.clear();
  delete m_pVarArray;
  m_pVarArray = nullptr;
  m_nMemory = 0;
  m_nGridCol = 0;
  m_nGridRow = 0;
  m_nRun1 = 0;
  m_nRun2 = 0;
  m_nRun3 = -1;
  m_nRun4 = 0;
  m_nRun5 = 0;
  m_rcRun = JRect();
  m_nID = 0;
}

JVariable& JVariable::operator=(const JVariable& other) {
  if (this == &other) return *this;
  m_nCust = other.m_nCust;
  m_sAux1 = other.m_sAux1;
  m_sAux2 = other.m_sAux2;
  m_sName = other.m_sName;
  m_sInfo = other.m_sInfo;
  m_sUnit = other.m_sUnit;
  m_nType = other.m_nType;
  m_nStat = other.m_nStat;
  m_dValue = other.m_dValue;
  m_sValue = other.m_sValue;
  m_aData = other.m_aData;
  m_sAux3 = other.m_sAux3;
  m_sAux4 = other.m_sAux4;
  m_sAux5 = other.m_sAux5;
  m_table = other.m_table;
  m_images = other.m_images;
  JVariableArray* copy = other.m_pVarArray ? new JVariableArray(*other.m_pVarArray) : nullptr;
  m_nMemory = other.m_nMemory;
  m_nGridCol = other.m_nGridCol;
  m_nGridRow = other.m_nGridRow;
  m_nRun1 = other.m_nRun1;
  m_nRun2 = other.m_nRun2;
  m_nRun3 = other.m_nRun3;
  m_nRun4 = other.m_nRun4;
  m_nRun5 = other.m_nRun5;
  m_rcRun = other.m_rcRun;
  m_nID = other.m_nID;
  // The old sub-list goes last: the source may live inside it.
  delete m_pVarArray;
  m_pVarArray = copy;
  return *this;
}

int JVariable::operator==(const JVariable& other) const {
  if (m_nCust != other.m_nCust) return 0;
  if (m_sAux1 != other.m_sAux1 || m_sAux2 != other.m_sAux2) return 0;
  if (m_sName != other.m_sName || m_sInfo != other.m_sInfo || m_sUnit != other.m_sUnit) return 0;
  if (m_nType != other.m_nType || m_nStat != other.m_nStat) return 0;
  // 1e-5 itself counts as equal; the slack absorbs the binary error of decimal inputs.
  if (!(std::fabs(m_dValue - other.m_dValue) <= 1e-5 + 1e-12)) return 0;
  if (m_sValue != other.m_sValue || m_sAux3 != other.m_sAux3) return 0;
  if (m_table != other.m_table) return 0;
  if (m_nMemory != other.m_nMemory) return 0;
  if ((m_pVarArray == nullptr) != (other.m_pVarArray == nullptr)) return 0;
  if (m_pVarArray && !m_pVarArray->IsSame(*other.m_pVarArray, 1)) return 0;
  return 1;
}

int JVariable::operator!=(const JVariable& other) const { return *this == other ? 0 : 1; }

int JVariable::ESerialize(plat::CArchive& ar, int newFormat) { return ESerialize(ar, newFormat, 0); }

int JVariable::ESerialize(plat::CArchive& ar, int newFormat, int depth) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(4);
    quorview::WriteArchiveText(ar, m_sAux1);
    quorview::WriteArchiveText(ar, m_sAux2);
    quorview::WriteArchiveText(ar, m_sAux3);
    quorview::WriteArchiveText(ar, m_sAux4);
    quorview::WriteArchiveText(ar, m_sAux5);
    ar << static_cast<int32_t>(m_nCust);
    quorview::WriteArchiveText(ar, m_sName);
    quorview::WriteArchiveText(ar, m_sInfo);
    quorview::WriteArchiveText(ar, m_sUnit);
    ar << static_cast<int32_t>(m_nType) << static_cast<int32_t>(m_nStat) << m_dValue;
    quorview::WriteArchiveText(ar, m_sValue);
    ar << static_cast<int32_t>(m_nMemory);
    ar << static_cast<int32_t>(m_aData.size());
    if (!m_aData.empty()) ar.Write(m_aData.data(), m_aData.size());
    if (!m_table.ESerialize(ar, newFormat)) return 0;
    if (!m_images.ESerialize(ar, nullptr)) return 0;
    ar << static_cast<int32_t>(m_pVarArray ? 1 : 0);
    if (m_pVarArray && !m_pVarArray->ESerialize(ar, newFormat, depth + 1)) return 0;
    return 1;
  }

  Reset();
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > 4) return 0;
  if (version >= 1) {
    m_sAux1 = quorview::ReadArchiveText(ar);
    m_sAux2 = quorview::ReadArchiveText(ar);
  }
  if (version >= 2) m_sAux3 = quorview::ReadArchiveText(ar);
  if (version >= 3) {
    m_sAux4 = quorview::ReadArchiveText(ar);
    m_sAux5 = quorview::ReadArchiveText(ar);
  }
  int32_t n = 0;
  if (version >= 4) {
    ar >> n;
    m_nCust = n;
  }
  m_sName = quorview::ReadArchiveText(ar);
  m_sInfo = quorview::ReadArchiveText(ar);
  m_sUnit = quorview::ReadArchiveText(ar);
  ar >> n;
  m_nType = n;
  ar >> n;
  m_nStat = n;
  ar >> m_dValue;
  m_sValue = quorview::ReadArchiveText(ar);
  ar >> n;
  m_nMemory = n;
  int32_t bytes = 0;
  ar >> bytes;
  // A count the remaining data cannot hold fails the record before anything is allocated.
  if (bytes < 0 || static_cast<uint64_t>(bytes) > ar.BytesLeft()) return 0;
  m_aData.resize(static_cast<std::size_t>(bytes));
  if (bytes > 0) ar.ReadExact(m_aData.data(), m_aData.size());
  if (!m_table.ESerialize(ar, newFormat)) return 0;
  if (!m_images.ESerialize(ar, nullptr)) return 0;
  int32_t flag = 0;
  ar >> flag;
  if (flag == 1) {
    if (depth + 1 > kMaxNesting) return 0;
    m_pVarArray = new JVariableArray;
    if (!m_pVarArray->ESerialize(ar, newFormat, depth + 1)) return 0;
  }
  return 1;
}

// ---- code tables ----

std::string JVariable::GetType(int code, std::vector<std::string>* names) {
  return NameAt(TypeNames(), code, names);
}

std::string JVariable::GetStat(int type, int stat, std::vector<std::string>* names) {
  const std::vector<std::string>& list = StatNames(type);
  return NameAt(list, type == 0 ? NumberStatPosition(stat) : stat, names);
}

std::string JVariable::GetCust(int type, int cust, std::vector<std::string>* names) {
  return NameAt(CustNames(type), cust, names);
}

int JVariable::GetType(const std::string& name) { return PositionOf(TypeNames(), name); }

int JVariable::GetStat(int type, const std::string& name) {
  int pos = PositionOf(StatNames(type), name);
  if (type != 0 || pos < 0) return pos;
  if (pos == 0) return -1;
  if (pos == 1) return 0;
  if (pos == 2) return -2;
  return pos - 2;
}

int JVariable::GetCust(int type, const std::string& name) { return PositionOf(CustNames(type), name); }

// ---- sub-list ----

JVariableArray JVariable::GetVarArray() const {
  return m_pVarArray ? JVariableArray(*m_pVarArray) : JVariableArray();
}

JVariableArray* JVariable::GetVarArrayPtr() {
  if (!m_pVarArray) m_pVarArray = new JVariableArray;
  return m_pVarArray;
}

void JVariable::SetVarArray(JVariableArray& list) {
  const bool content = list.GetSize() > 0 || list.m_sets.GetSize() > 0 ||
                       (list.m_bDefaultFile && CStringOpr::FindFile(list.m_sDefaultFile));
  if (!content) {
    delete m_pVarArray;
    m_pVarArray = nullptr;
    return;
  }
  if (m_pVarArray == &list) return;
  JVariableArray copy(list);
  *GetVarArrayPtr() = copy;
}

int JVariable::IsHiddenInParam() const {
  if (m_nMemory == 5) return 1;
  if (m_nType != 4 && m_nCust == 1) return 1;
  if (m_nType == 4 && (m_nCust == 0 || m_nCust == 2)) return 1;
  if (IsPointVar(2) && m_nCust != 0) return 1;
  return 0;
}
