// The text query and command language of the variable list: "name[,rest]" paths
// with command words (compared without regard to case) and merging of variables.
#include <algorithm>

#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CStringOpr.h"
#include "variable/VariableText.h"

using namespace quorframe_variable;

namespace {

// Just the text is lowered, so word must be given in lower case.
bool IsWord(const std::string& text, const char* word) { return Lower(text) == word; }

}  // namespace

// Reads "name", "name,row,column" or "name,count". An unknown name gives an empty text, the same
// as a variable with an empty value.
std::string JVariableArray::GetValue(const std::string& query) const {
  std::string rest;
  const std::string name = CStringOpr::SpliteString(query, ",", &rest);
  const int pos = FindVariableByName(name);
  if (pos < 0) return std::string();
  const JVariable& var = (*this)[pos];
  if (var.m_nType == 2 && var.m_pVarArray && !rest.empty()) {
    std::vector<std::string> pieces = Split(rest, ",");
    const std::string p0 = pieces.size() > 0 ? pieces[0] : std::string();
    const std::string p1 = pieces.size() > 1 ? pieces[1] : std::string();
    // Both stay -1 unless at least two pieces follow the name. A cell table then clamps them to
    // cell 0,0, while a list group falls through to the value of the variable itself.
    int r = -1, c = -1;
    if (pieces.size() >= 2) {
      r = ReadInt(p0);
      c = ReadInt(p1);
    }
    const JVariableArray& sub = *var.m_pVarArray;
    if (IsWord(p0, "count")) {
      int n = 0;
      // A group with m_nStat 2 counts its sub-variables. Other groups count table rows, or columns
      // if a nonzero number follows: "g,count,1" gives the widest row.
      if (var.m_nStat == 2)
        n = sub.GetSize();
      else
        n = ReadNumber(p1) == 0 ? sub.m_sets.GetSize() : sub.m_sets.GetMaxCol();
      return std::to_string(n);
    }
    if (var.m_nStat != 2) return CellAt(sub.m_sets, std::max(r, 0), std::max(c, 0));
    // Here the first number picks a sub-variable and the second has no effect, but it must be
    // present for the first to be read.
    if (r >= 0 && r < sub.GetSize()) return sub[r].GetValue();
  }
  return var.GetValue();
}

// Returns the position of the variable, or -1 if the name is unknown and addMissing is 0. The word
// after the comma selects what is changed.
int JVariableArray::SetValue(const std::string& path, const std::string& value, int addMissing) {
  std::string rest;
  const std::string name = CStringOpr::SpliteString(path, ",", &rest);
  int pos = FindVariableByName(name);
  if (pos < 0) {
    if (!addMissing) return -1;
    JVariable var;
    var.m_sName = name;
    // The new variable becomes a number only if the number, written back, gives the same text.
    // "007" therefore stays text.
    if (value == CStringOpr::TrimZero(ReadNumber(value), -1, 1)) {
      var.m_nType = 0;
    } else {
      var.m_nType = 1;
      // Three comma-separated pieces, as in "1,2,3", mark the text as a point.
      if (Split(value, ",").size() == 3) var.m_nStat = 1;
    }
    var.SetValue(value);
    pos = Add(var);
  } else if (IsWord(rest, "del")) {
    RemoveAt(pos);
    // Returns at once, since pos now belongs to the next variable or lies past the end.
    return pos;
  } else {
    JVariable& var = ElementAt(pos);
    bool setOwn = true;
    if (var.m_nType == 2) {
      JVariableArray* sub = var.GetVarArrayPtr();
      if (var.m_nStat == 2) {
        if (!rest.empty()) {
          // The remainder is a full path for the sub-list, so nested groups and their commands
          // work by recursion. Missing names are added there whatever the caller's addMissing
          // says.
          sub->SetValue(rest, value, 1);
          setOwn = false;
        }
      } else {
        std::vector<std::string> pieces = Split(rest, ",");
        if (IsWord(rest, "null")) {
          sub->m_sets.ResetParam(1);
        } else if (pieces.size() == 3 && IsWord(pieces[0], "default")) {
          // Sets the choices of cells and not their text. "g,default,,2" with the value "a=||=b"
          // gives both choices to column 2 of every row; an empty last piece addresses a whole row
          // instead.
          std::vector<std::string> choices = Split(value, "=||=");
          CTableParam& table = sub->m_sets;
          auto setChoices = [&](int row, int col) {
            if (row < 0 || col < 0) return;
            if (sCellText* cell = table.GetItemPtr(row, col)) cell->m_aOption = choices;
          };
          if (pieces[1].empty()) {
            const int col = ReadInt(pieces[2]);
            const int rows = table.GetSize();
            for (int r = 0; r < rows; ++r) setChoices(r, col);
          } else if (pieces[2].empty()) {
            const int row = ReadInt(pieces[1]);
            const int cols = table.m_nCol;
            for (int c = 0; c < cols; ++c) setChoices(row, c);
          } else {
            setChoices(ReadInt(pieces[1]), ReadInt(pieces[2]));
          }
          return pos;
        } else if (pieces.size() == 2) {
          const int r = ReadInt(pieces[0]);
          const int c = ReadInt(pieces[1]);
          if (r >= 0 && c >= 0) sub->m_sets.InsertItem(r, c, sCellText(value));
          // Only the cell is meant, so the value of the variable itself must not be set as well.
          return pos;
        } else if (IsWord(rest, "name")) {
          var.m_sValue = value;
        }
      }
    }
    if (setOwn) var.SetValue(value);
  }
  // Looked up by position because a variable just added has no reference yet. The memory words act
  // after the value is stored, so "x,mem" changes both.
  JVariable& var = ElementAt(pos);
  if (IsWord(rest, "memory") || IsWord(rest, "mem"))
    var.m_nMemory = 5;
  else if (IsWord(rest, "input"))
    var.m_nMemory = 0;
  return pos;
}

// The type of the target decides how source is merged. For types other than 2 just the number and
// text are taken over; name, type and the other settings stay.
int JVariableArray::SetValue(const std::string& name, JVariable& source, int addMissing) {
  int pos = FindVariableByName(name);
  if (pos < 0) {
    if (!addMissing) return -1;
    return Add(source);
  }
  JVariable& var = ElementAt(pos);
  if (var.m_nType == 2) {
    if (!var.m_pVarArray) {
      if (!addMissing) return -1;
      JVariableArray* sub = var.GetVarArrayPtr();
      if (source.m_pVarArray) {
        JVariableArray from(*source.m_pVarArray);
        sub->SetValue(from, addMissing);
      }
    } else if (var.m_nStat == 2) {
      if (source.m_pVarArray) {
        // Merging from a copy keeps the source list stable while the target's sub-list is being
        // changed.
        JVariableArray from(*source.m_pVarArray);
        var.m_pVarArray->SetValue(from, addMissing);
      }
    } else {
      // A table is replaced whole, not merged. A source without a sub-list empties it.
      var.m_pVarArray->m_sets = source.m_pVarArray ? source.m_pVarArray->m_sets : CTableParam();
    }
    return pos;
  }
  var.m_dValue = source.m_dValue;
  var.m_sValue = source.m_sValue;
  return pos;
}

// Merges by name, so the order of the two lists may differ. Variables that are missing here are
// added or skipped according to addMissing.
void JVariableArray::SetValue(JVariableArray& source, int addMissing) {
  if (&source == this) return;
  for (int i = 0; i < source.GetSize(); ++i) SetValue(source[i].m_sName, source.ElementAt(i), addMissing);
}
