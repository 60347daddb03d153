/*
 * Decides from the state of the file tree what a double click does, without doing it.
 */
#include "QuorFrame/CParamViewRules.h"

#include <algorithm>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"

namespace {

// Makes paths comparable by text alone, so "A\B.qcf" equals "a/b.QCF"; relative parts are not
// resolved.
std::string Folded(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return plat::AsciiLower(s);
}

}  // namespace

bool CParamViewRules::SamePath(const std::string& a, const std::string& b) {
  return Folded(a) == Folded(b);
}

CParamViewRules::Reaction CParamViewRules::React(const TreeState& tree,
                                                 const std::string& shownFile, bool busy) {
  // Only a double click on a file reacts; a selection change only moves the cursor.
  if (busy || tree.dblClick != 1 || tree.isFolder || tree.path.empty()) return Reaction::None;
  const std::string ext = plat::AsciiLower(CStringOpr::getExt(tree.path));
  if (ext == ".qcf") {
    // An unlisted script is forgotten even if it is the one shown, so this test comes first.
    if (!tree.listed) return Reaction::ForgetFile;
    return SamePath(shownFile, tree.path) ? Reaction::KeepScript : Reaction::LoadScript;
  }
  if (ext == ".mni") return Reaction::OpenMenu;
  return Reaction::OpenFile;
}
