#pragma once
// A script instance placed in a model: a group whose children are what a run of its
// script made, carrying a whole copy of the script (with its file path) and the number
// of the action that made it. Its name and kind come from the script variables "name"
// and "kind"; the instance, its script variables, the script's value sets and the
// group's bill answer text keys.
//
// The record keeps the script as text and the last geometry as a cache, so a model
// opens with its instances drawn. The geometry is made again by running the script
// (RunScript); a model's instances are refilled by RefillModel, which never runs
// scripts that came with a file unless the caller vouches for them or the person
// agrees.
//
// Working values of the entity base used here: m_nWork1 is the changed flag.
#include <string>
#include <vector>

#include "QuorFrame/JGroup.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/QuorFrameExport.h"

class JDatabase;

class QUORFRAME_EXPORT JQcGroup : public JGroup {
  PLAT_DECLARE_SERIAL(JQcGroup)

 public:
  static constexpr int kRecordVersion = 1;

  // Whether the scripts of a model may run when its instances are refilled.
  enum Trust {
    kAskFirst = 0,  // ask the person once; without a window the answer is no
    kTrusted = 1,   // the caller vouches for the model (the user's own run made it)
    kNeverRun = 2,  // keep the stored geometry
  };

  JQcGroup();
  JQcGroup(const std::string& file, JPoint3d pos, JQuat rotate, JPoint3d scale, JQuat scaleOrient);
  JQcGroup(const JQcGroup& other);
  ~JQcGroup() override;
  JQcGroup& operator=(const JQcGroup& other);

  void cloneData(JQcGroup* target, int deep, int withScript) const;
  using JGroup::cloneData;
  JImage* clone() const override;
  std::string IsA() const override;
  // The union of the children's boxes; invalid (cleared) without children.
  JBoundingBox GetBox() override;
  // Version, the group record with the children (the cached geometry), the script as
  // text, the script path and the action number.
  int ESerialize(plat::CArchive& ar) override;
  using JGroup::ESerialize;
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // ---- script and variables ----
  // The script reader's answer; name and kind are refreshed either way.
  int ReadFile(const std::string& path);
  int SetScript(const JScript& script);
  int ReadVarInfo();
  int SaveVarInfo();
  void GetGroupNameKind(std::string& name, std::string& kind);

  // ---- value keys ----
  std::string GetValue(const std::string& key);
  // 1, or 0 when neither the instance nor its script knows the key (the value is then
  // kept as a bill item). Marks the entity changed.
  int SetValue(const std::string& key, const std::string& value);

  // ---- running the script ----
  // Runs the instance's action (the script's current one when m_nAction is none)
  // without a window and makes its output the children, placed by m_matTransform. 1 on
  // success. On failure the children stay as they were and message (when given)
  // receives the reason.
  int RunScript(std::string* message = nullptr);
  // Refills every script instance of the model (also those inside groups) by running
  // its script, as trust allows. Failures are reported together once; the instances
  // that failed keep their stored geometry. Returns the number refilled.
  static int RefillModel(JDatabase& db, Trust trust);

  // ---- paths ----
  static std::string GetAbsolutePath(const std::string& path) { return path; }
  // An empty path gives the path of the script that runs now.
  static std::string GetRelativePath(const std::string& path);

  static std::string desc() { return "QcGroup"; }
  static void RxInit();

  JScript m_script;
  int m_nAction = -1;
};
