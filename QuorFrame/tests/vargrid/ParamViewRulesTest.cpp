/*
 * Feeds CParamViewRules::React a tree state, the path of the script now shown and a busy flag, and
 * checks the Reaction it picks. Extensions match in either case, and the shown script spelled with
 * other case or backslashes still counts as the same one.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorFrame/CParamViewRules.h"

namespace {

using R = CParamViewRules::Reaction;

CParamViewRules::TreeState Tree(const std::string& path, int dbl = 1, bool listed = true) {
  CParamViewRules::TreeState t;
  t.path = path;
  t.dblClick = dbl;
  t.listed = listed;
  return t;
}

TEST(ParamViewRules, DoubleClicksDecideByExtension) {
  struct Case {
    CParamViewRules::TreeState tree;
    std::string shown;
    bool busy;
    R expected;
  } cases[] = {
      {Tree("/s/a.qcf"), "/s/b.qcf", false, R::LoadScript},
      {Tree("/s/a.qcf"), "", false, R::LoadScript},
      {Tree("/s/A.QCF"), "\\s\\a.qcf", false, R::KeepScript},
      {Tree("/s/a.qcf", 1, false), "/s/b.qcf", false, R::ForgetFile},
      {Tree("/s/m.MNI"), "", false, R::OpenMenu},
      {Tree("/s/readme.txt"), "", false, R::OpenFile},
      // A selection change, a busy dialog, a folder or nothing selected: no reaction.
      {Tree("/s/a.qcf", 0), "", false, R::None},
      {Tree("/s/a.qcf"), "", true, R::None},
      {Tree(""), "", false, R::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CParamViewRules::React(c.tree, c.shown, c.busy), c.expected) << c.tree.path;
  // The path ends in .qcf and Tree() leaves it double-clicked and listed, so isFolder is the one
  // thing that can hold back LoadScript.
  CParamViewRules::TreeState folder = Tree("/s/sub.qcf");
  folder.isFolder = true;
  EXPECT_EQ(CParamViewRules::React(folder, "", false), R::None);
}

}  // namespace
