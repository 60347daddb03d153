/*
 * Checks how a script variable behaves as a value: resetting, deep copying, comparing and owning
 * its child list. The helpers fill variables field by field, and Tree nests them three lists deep,
 * so that copying and comparing have to go all the way down. Children hang off m_pChildren, which
 * is null when there are none; SetVarArray stores a copy of the list it is given.
 */
#include <gtest/gtest.h>

#include "QuorView/JsonVar.h"

namespace {

// The list takes its entries by non-const reference.
void Push(JsonVarArray& list, JsonVar var) { list.Add(var); }

// Leaves m_nType alone and relies on a new variable being a number, which ResetValues confirms.
JsonVar Number(const std::string& name, double v, int keyKind = JsonVar::kObjectMember) {
  JsonVar var;
  var.m_sName = name;
  var.m_nKeyKind = keyKind;
  var.m_dValue = v;
  return var;
}

JsonVar TextVar(const std::string& name, const std::string& v) {
  JsonVar var;
  var.m_sName = name;
  var.m_nType = JsonVar::kText;
  var.m_nKeyKind = JsonVar::kObjectMember;
  var.m_sValue = v;
  return var;
}

// {"a": 1, "pts": [[1, 2], "x"]}
JsonVar Tree() {
  // Built from the innermost list outwards: SetVarArray copies, so entries pushed into a list
  // after it was handed over would not reach the tree.
  JsonVarArray inner;
  Push(inner, Number("1", 1, JsonVar::kArrayElement));
  Push(inner, Number("2", 2, JsonVar::kArrayElement));
  JsonVar pair;
  pair.m_nType = JsonVar::kTable;
  pair.m_nKeyKind = JsonVar::kArrayElement;
  pair.SetVarArray(inner);
  JsonVarArray pts;
  Push(pts, pair);
  Push(pts, TextVar("", "x"));
  JsonVar ptsVar;
  ptsVar.m_sName = "pts";
  ptsVar.m_nType = JsonVar::kTable;
  ptsVar.m_nKeyKind = JsonVar::kObjectMember;
  ptsVar.SetVarArray(pts);
  JsonVarArray top;
  Push(top, Number("a", 1));
  Push(top, ptsVar);
  JsonVar root;
  root.m_sName = "data";
  root.m_nType = JsonVar::kTable;
  root.SetVarArray(top);
  return root;
}

}  // namespace

TEST(JsonVar, ResetValues) {
  JsonVar var = Tree();
  var.Reset();
  EXPECT_EQ(var.m_sName, "");
  EXPECT_EQ(var.m_nType, JsonVar::kNumber);
  EXPECT_EQ(var.m_nKeyKind, JsonVar::kUnset);
  EXPECT_EQ(var.m_dValue, 0.0);
  EXPECT_EQ(var.m_sValue, "");
  EXPECT_EQ(var.m_pChildren, nullptr);
  // Ties Reset to the default constructor: a field given a new default in one needs it in the
  // other.
  EXPECT_TRUE(var == JsonVar());
}

TEST(JsonVar, CopyIsDeep) {
  JsonVar tree = Tree();
  JsonVar copy(tree);
  EXPECT_TRUE(copy == tree);
  ASSERT_NE(copy.m_pChildren, nullptr);
  EXPECT_NE(copy.m_pChildren.get(), tree.m_pChildren.get());
  // The pair [1, 2] inside "pts" of the copy. Changing its 2 to 5 must show in the comparison and
  // leave the original's 2 as it was; a copy sharing any list on the way would fail.
  JsonVar& deep = (*(*copy.m_pChildren)[1].m_pChildren)[0];
  (*deep.m_pChildren)[1].m_dValue = 5;
  EXPECT_TRUE(copy != tree);
  EXPECT_EQ((*(*(*tree.m_pChildren)[1].m_pChildren)[0].m_pChildren)[1].m_dValue, 2);

  // Assigning a variable one of its own descendants.
  JsonVar self = Tree();
  // The source lives in the target's own child list, so freeing that list before the source is
  // copied would destroy what is being assigned.
  self = (*self.m_pChildren)[1];
  EXPECT_EQ(self.m_sName, "pts");
  ASSERT_NE(self.m_pChildren, nullptr);
  EXPECT_EQ(self.m_pChildren->GetSize(), 2);

  // A source without children leaves none.
  JsonVar leaf = Tree();
  leaf = Number("n", 3);
  EXPECT_EQ(leaf.m_pChildren, nullptr);
}

TEST(JsonVar, Equality) {
  struct Case {
    const char* what;
    JsonVar a, b;
    bool equal;
  } cases[] = {
      {"numbers 1e-5 apart", Number("v", 0), Number("v", 0.00001), true},
      {"numbers 2e-5 apart", Number("v", 0), Number("v", 0.00002), false},
      {"names", Number("v", 0), Number("w", 0), false},
      {"key kinds", Number("v", 0, 0), Number("v", 0, 1), false},
      {"texts", TextVar("t", "a"), TextVar("t", "b"), false},
      {"types", Number("t", 0), TextVar("t", ""), false},
      {"children against none", Tree(), [] {
         JsonVar v = Tree();
         v.SetVarArray(JsonVarArray());
         return v;
       }(), false},
      {"same tree", Tree(), Tree(), true},
  };
  // Numbers match within a tolerance that still takes in a gap of 1e-5. In the "types" row name,
  // key kind, number and text agree, so the type alone makes the difference.
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
  }
}

TEST(JsonVar, SetVarArrayAndFindByName) {
  JsonVar var;
  JsonVarArray list;
  Push(list, Number("x", 1));
  Push(list, Number("y", 2));
  Push(list, Number("x", 3));
  var.SetVarArray(list);
  ASSERT_NE(var.m_pChildren, nullptr);
  list[0].m_dValue = 9;  // the variable holds a copy
  EXPECT_EQ((*var.m_pChildren)[0].m_dValue, 1);
  EXPECT_EQ(var.m_pChildren->FindVariableByName("x"), 0);  // the first of two
  EXPECT_EQ(var.m_pChildren->FindVariableByName("y"), 1);
  EXPECT_EQ(var.m_pChildren->FindVariableByName("X"), -1);

  // Here the argument is the list the variable already owns; dropping the old children first would
  // empty the source.
  var.SetVarArray(*var.m_pChildren);  // its own list: unchanged
  EXPECT_EQ(var.m_pChildren->GetSize(), 3);

  // An empty list is stored as no list at all, so being childless has one form and compares equal.
  var.SetVarArray(JsonVarArray());
  EXPECT_EQ(var.m_pChildren, nullptr);
}
