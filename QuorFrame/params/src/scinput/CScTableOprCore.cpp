// The table pane's options and its line commands on the table model.
#include "QuorFrame/CScTableOprCore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "QuorGrid/CTableParam.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"
#include "core/FrameText.h"

namespace {
}  // namespace

CScTableOprCore::CScTableOprCore() = default;
CScTableOprCore::~CScTableOprCore() = default;

// Items are split at the bars, and a key without an equals sign gets an empty value. The hasName
// and hasClick flags let the caller tell an empty value from an absent key. Row or column mode is
// kept in the object instead, and stays as it was when the text does not mention it.
CScTableOprCore::OptionEffects CScTableOprCore::ApplyOptions(const std::string& text) {
  OptionEffects fx;
  std::vector<std::string> items;
  if (!text.empty()) CStringOpr::SpliteStrToAry(text, "|", items);
  for (const std::string& item : items) {
    const std::size_t eq = item.find('=');
    const std::string key = plat::AsciiLower(item.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    if (key == "name") {
      fx.hasName = true;
      fx.name = value;
    } else if (key == "click") {
      fx.hasClick = true;
      fx.click = value;
    } else if (key == "rowcol" || key == "roworcol") {
      m_nRowOrCol = std::atoi(value.c_str()) != 0 ? 1 : 0;
    }
  }
  return fx;
}

std::string CScTableOprCore::DeleteQuestion(const std::vector<int>& gridLines) const {
  CIntArray lines;
  lines.assign(gridLines.begin(), gridLines.end());
  const std::string list = lines.GetDataToString(",", 1);
  char text[1024];
  std::snprintf(text, sizeof text, m_nRowOrCol ? "确定删除第 %s 列？" : "确定删除第 %s 行？",
                list.c_str());
  return text;
}

int CScTableOprCore::DeleteLines(CTableParam& table, const std::vector<int>& gridLines,
                                 int headerOffset) const {
  if (gridLines.empty()) return 1;
  if (plat::Ui().Question(DeleteQuestion(gridLines), std::string(),
                          plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) != plat::IDYES)
    return 0;
  // From the last line up, so the lines still to go keep their places.
  for (auto it = gridLines.rbegin(); it != gridLines.rend(); ++it) {
    const int line = *it - headerOffset;
    if (m_nRowOrCol)
      table.DelCol(line);
    else
      table.DelRow(line);
  }
  return 1;
}

int CScTableOprCore::ValidCount() {
  m_nCount = std::max(1, m_nCount);
  return m_nCount;
}

int CScTableOprCore::InsertLines(CTableParam& table, const std::vector<int>& gridLines,
                                 int headerOffset, bool add) const {
  // The count is limited in a local copy, since this method is const; ValidCount stores the
  // corrected value.
  const int count = std::max(1, m_nCount);
  const int lines = m_nRowOrCol ? table.m_nCol : table.m_nRow;
  int target = -1;
  if (!gridLines.empty()) target = gridLines.front() - headerOffset + (add ? 1 : 0);
  // Line 0 is a place like any other; past the table's own lines it grows at its end.
  if (target < 0 || target >= lines) target = lines;
  if (m_nRowOrCol)
    table.InsertCol(target, count);
  else
    table.InsertRow(target, count);
  return target;
}
