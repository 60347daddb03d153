// Making a script instance's geometry again by running its script, and refilling the
// instances of a model behind a trust gate: a model file carries whole scripts, so
// opening one must not run code that came with it unless someone vouches for it.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kCaption = "Quorvid软件";
// The failures listed by name in the one message; the rest are counted.
constexpr std::size_t kListedFailures = 10;
// Groups hold groups; deeper than this is a damaged model, not a design.
constexpr int kMaxNesting = 32;

bool HasAction(const JQcGroup& g) {
  return g.m_script.IsValidAct(g.m_nAction >= 0 ? g.m_nAction : -1);
}

void CollectInstances(JImageArray& list, std::vector<JQcGroup*>& out, int depth) {
  if (depth > kMaxNesting) return;
  for (int i = 0; i < list.GetSize(); ++i) {
    JImage* e = list.GetAt(i);
    if (!e || e->m_bErase || e->IsB() != "GROUP") continue;
    auto* group = dynamic_cast<JGroup*>(e);
    if (!group) continue;
    // An instance's run replaces all its children, instances among them included, so
    // those are not run (nor held on to) on their own.
    if (e->IsA() == JQcGroup::desc()) {
      // One with nothing to run (no script came with it) keeps what it has, unasked.
      auto* instance = static_cast<JQcGroup*>(e);
      if (HasAction(*instance)) out.push_back(instance);
    } else
      CollectInstances(group->m_aChildren, out, depth + 1);
  }
}

// Exactly: JMatrix's own comparison allows 1e-5 per element, which would drop a small move.
bool IsIdentity(const JMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.m[r][c] != (r == c ? 1.0 : 0.0)) return false;
  return true;
}

}  // namespace

int JQcGroup::RunScript(std::string* message) {
  CRunJScriptOut out(m_script);
  JScript& script = out.m_script;
  // An action number the script does not have runs nothing else in its place.
  if (!script.IsValidAct(m_nAction >= 0 ? m_nAction : -1)) {
    if (message) *message = "没有可运行的动作";
    return 0;
  }
  if (m_nAction >= 0) script.SetCurrentAction(m_nAction);
  out.m_sScriptFile = m_script.m_sFilePath;
  out.m_nOutMode = 2;  // nothing is shown: the output becomes the children
  if (!CLuaScript::ExecuteScript(script, out)) {
    if (message) *message = out.m_sError.empty() ? std::string("脚本运行失败") : out.m_sError;
    return 0;
  }
  out.m_db.m_ImageArray.RemoveErase();
  JImageArray made = std::move(out.m_db.m_ImageArray);
  // The run made the geometry where the script puts it; the instance has been moved
  // by m_matTransform since.
  if (!IsIdentity(m_matTransform)) made.transformBy(m_matTransform);
  made.SetDatabase(m_pDatabase);
  m_aChildren = std::move(made);
  ChildrenChanged();
  return 1;
}

int JQcGroup::RefillModel(JDatabase& db, Trust trust) {
  std::vector<JQcGroup*> instances;
  CollectInstances(db.m_ImageArray, instances, 0);
  if (instances.empty()) return 0;
  const int n = static_cast<int>(instances.size());
  char text[512];

  bool run = trust == kTrusted;
  if (trust == kAskFirst) {
    std::snprintf(text, sizeof text,
                  "此模型包含 %d 个Quorcode组，它们的脚本随模型文件而来。\n"
                  "运行这些脚本将重新生成它们的几何；只应运行可信文件中的脚本。\n"
                  "是否运行？",
                  n);
    run = plat::Ui().Question(text, kCaption,
                              plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                              plat::IDNO) == plat::IDYES;
  }
  if (!run) {
    std::snprintf(text, sizeof text,
                  "未运行模型中 %d 个Quorcode组的脚本，它们保留模型文件中存的几何。", n);
    plat::Ui().Diagnostic(text);
    return 0;
  }

  int done = 0;
  std::vector<std::string> failures;
  plat::ProgressScope progress("正在运行Quorcode组脚本...", n);
  for (int i = 0; i < n; ++i) {
    if (!progress.Step(i, std::string(), 1)) break;
    JQcGroup* g = instances[static_cast<std::size_t>(i)];
    std::string why;
    if (g->RunScript(&why)) {
      ++done;
      continue;
    }
    std::string name, kind;
    g->GetGroupNameKind(name, kind);
    failures.push_back(name + ": " + why);
  }
  if (!failures.empty()) {
    std::snprintf(text, sizeof text, "%d 个Quorcode组的脚本运行失败，它们保留模型文件中存的几何：",
                  static_cast<int>(failures.size()));
    std::string all = text;
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i)
      all += "\n" + failures[i];
    if (failures.size() > kListedFailures) all += "\n...";
    plat::Ui().MessageBox(all, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
  }
  return done;
}
