#pragma once
// What the variable grid of the script editor does to its list, without the grid: how
// grid rows map to listed variables, how a read row becomes a variable, the name check,
// which rows a full read drops, and the row commands (delete, new, insert, move). The
// view supplies the texts of its cells; everything that decides what happens to the
// script's variables lives here.
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CVarGridRules {
 public:
  // List mark of a variable the grids never show.
  static constexpr int kUnlisted = 5;
  static constexpr const char* kNewRow = "<新增>";
  static constexpr const char* kBadCharTip = "包含非法字符 <>/\":?*|,=`";
  static constexpr const char* kNotLuaNameTip =
      "变量名只能由字母、数字和下划线组成，不能以数字开头，也不能是Lua关键字";
  static constexpr const char* kSelectRow = "请选择一行数据";
  static constexpr const char* kDeleteQuestion = "确定删除所选变量？";
  static constexpr const char* kCaption = "Quorvid软件";

  // The texts of one data row (columns 0 to 5). readName is false for the new row of a
  // read that keeps the name the variable already has.
  struct RowText {
    std::string name, info, unit, type, stat, cust;
    bool readName = true;
  };

  // Removes the characters a variable name must not hold; *removed says whether any was.
  static std::string CleanName(const std::string& name, bool* removed = nullptr);
  // Whether a typed name may become a variable: it turns into a Lua assignment, so it has
  // to be a Lua name.
  static bool IsUsableName(const std::string& name) { return JVariable::IsLuaName(name); }

  // Index in list of the variable shown in grid row (rows from 1), -1 when none.
  static int IndexOfRow(const JVariableArray& list, int row) { return list.FindPosByRow(row - 1); }
  static int ListedCount(const JVariableArray& list);

  // Applies a row's texts to the variable the row started from. A changed type drops the
  // nested list. A name goes through CleanName; the new-row placeholder reads as "".
  static void ApplyRow(JVariable& v, const RowText& row, bool* nameCleaned = nullptr);

  // A full read: rows 1..rows; each listed row starts as the variable it showed (an empty
  // one past the end) and readRow fills it. Unlisted variables keep their places.
  static JVariableArray ReadAll(const JVariableArray& before, int rows,
                                const std::function<void(int row, JVariable& v)>& readRow);

  // A listed variable with no name, display name, unit or value: what a full read drops.
  static bool IsBlank(const JVariable& v);
  // Drops the blank listed variables; true when any was dropped.
  static bool RemoveBlank(JVariableArray& list);

  // Row commands on the list; rows are grid rows (1 = first data row). Each returns the
  // new selection's first and last row (0, 0 when nothing changed).
  struct RowSpan {
    int first = 0, last = 0;
    bool Changed() const { return first > 0; }
  };
  // Removes the variables of the given rows (the new row must be left out by the caller).
  static void DeleteRows(JVariableArray& list, std::vector<int> rows);
  // Rows top..bottom are the selection (top 0: nothing selected, which counts as one row).
  // "新增": nothing selected appends blank variables; else copies of the selected rows'
  // variables, name and display name emptied, follow the last selected row.
  static RowSpan NewRows(JVariableArray& list, int top, int bottom);
  // "插入": copies of the first selected row's variable, name and display name emptied, in
  // front of it; the selection follows the rows that were selected.
  static RowSpan InsertRows(JVariableArray& list, int top, int bottom);
  // Moves the block of rows top..bottom one row up or down; unchanged at the ends.
  static RowSpan MoveUp(JVariableArray& list, int top, int bottom);
  static RowSpan MoveDown(JVariableArray& list, int top, int bottom);
};
