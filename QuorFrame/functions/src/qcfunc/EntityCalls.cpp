// Other scripts called as functions inside the run, explode of output entities, and
// custom properties of the running script.
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CallJScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "platform/Encoding.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Num;
using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

// Puts back what a call changes in the run state, on every way out.
class RunStateKeeper {
 public:
  RunStateKeeper()
      : rs_(RunningScript()), script_(rs_->m_pCurScript), path_(rs_->m_sCurPath) {}
  ~RunStateKeeper() {
    rs_->m_pCurScript = script_;
    rs_->m_sCurPath = path_;
  }
  RunStateKeeper(const RunStateKeeper&) = delete;
  RunStateKeeper& operator=(const RunStateKeeper&) = delete;

 private:
  CRunningScript* rs_;
  JScript* script_;
  std::string path_;
};

int FindRecord(const CallJScriptArray& list, const std::string& key) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i).m_sName == key) return i;
  return -1;
}

// The document of a script file, read once per run into the run's list and read again
// when the file changed since (a call record must not outlive an edit of its file).
const JScript* CachedFile(const std::string& path) {
  using Clock = std::filesystem::file_time_type::clock;
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type taken;  // when the stamp was read
  };
  // A file written again within the file system's timestamp step can keep its time and
  // size; a stamp read that close to the file's time proves nothing and the file is read
  // again.
  constexpr auto kRacy = std::chrono::seconds(2);
  static std::map<std::string, Stamp> stamps;
  std::error_code ec;
  Stamp now{std::filesystem::last_write_time(path, ec), std::filesystem::file_size(path, ec),
            Clock::now()};
  CRunningScript* rs = RunningScript();
  int found = -1;
  for (int i = 0; i < rs->m_scripts.GetSize(); ++i)
    if (rs->m_scripts[i].m_sFilePath == path) found = i;
  auto it = stamps.find(path);
  const bool fresh = it != stamps.end() && it->second.time == now.time &&
                     it->second.size == now.size && it->second.taken - it->second.time > kRacy;
  if (found >= 0 && fresh) return &rs->m_scripts[found];
  JScript script;
  if (!script.ReadFile(path, 0)) return nullptr;
  script.m_sFilePath = path;
  stamps[path] = now;
  if (found >= 0) {
    rs->m_scripts[found] = script;
    return &rs->m_scripts[found];
  }
  const int i = rs->m_scripts.Add(script);
  return &rs->m_scripts[i];
}

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Value of one result item: "label=name,reference", "name,reference" or "name".
std::string ItemValue(JScript* script, const std::string& item) {
  std::string rest;
  std::string spec = item;
  if (item.find('=') != std::string::npos) CStringOpr::SpliteString(item, "=", &spec);
  std::string reference;
  std::string name = CStringOpr::SpliteString(spec, ",", &reference);
  name = Trimmed(name);
  if (!script) return "nil";
  const int i = script->m_variables.FindVariableByName(name);
  if (i < 0) return "nil";
  const JVariable& var = script->m_variables.GetAt(i);
  return reference.empty() ? var.GetValue() : var.GetGroupValue(reference);
}

// A record stands for one version of one file. The save stamp alone cannot tell two
// versions apart: a script saved from another document starts from a random stamp
// that can equal the old one, so the content is compared too.
bool SameVersion(const CallJScript& a, const CallJScript& b) {
  return a.m_sName == b.m_sName && a.m_nValue1 == b.m_nValue1 &&
         a.m_script.m_nFileHash == b.m_script.m_nFileHash;
}

void RemoveLast(std::vector<std::string>& lines) {
  if (!lines.empty()) lines.pop_back();
}

}  // namespace

void CRunJImage::EntityRunFun() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string target = Param(0);
  const std::string action = Param(1);
  const std::string p2 = Param(2);
  const std::string after = Param(3);
  const std::string before = Param(4);
  std::string argText = p2;
  std::string itemText;
  if (p2.find("|||") != std::string::npos) itemText = CStringOpr::SpliteString(p2, "|||", &argText);

  JScript* top = rs->m_pScript;
  JScript* current = rs->m_pCurScript;
  if (!top || !current || !rs->m_pOut) {
    Answer("0");
    return;
  }
  JDatabase& db = rs->m_pOut->m_db;
  const int countBefore = db.m_ImageArray.GetSize();
  RunStateKeeper keep;

  CallJScript record;
  bool found = false;
  bool refused = false;
  if (target.empty()) {
    record.m_script = *current;
    record.m_sName = rs->m_sCurPath;
    record.m_nIndex = current->m_nCurAction;
    found = true;
    if (current->m_nCurAction == -1) refused = true;
  } else {
    const std::string key = qcfunc::AbsoluteToScript(target);
    const int r = key.empty() ? -1 : FindRecord(top->m_callScripts, key);
    const bool isFile = !key.empty() && CStringOpr::FindFile(key);
    const JScript* file = isFile ? CachedFile(key) : nullptr;
    if (r >= 0) {
      record = top->m_callScripts.GetAt(r);
      found = true;
      // A record keeps a copy of the called script; when the file was saved or changed
      // since, the file's document is taken and an earlier failure no longer blocks.
      if (file && (file->m_nSaveStamp != record.m_script.m_nSaveStamp ||
                   file->m_nFileHash != record.m_script.m_nFileHash)) {
        const int index = record.m_nIndex;
        record.m_script = *file;
        record.m_nIndex = index;
        record.m_nValue2 = 0;
      }
    } else if (file) {
      record.m_sName = key;
      record.m_script = *file;
      found = true;
    }
    if (found) {
      if (plat::CompareNoCase(key, rs->m_sCurPath) == 0 && current->m_nCurAction == -1)
        refused = true;
      rs->m_sCurPath = key;
    }
    // A script instance of the output (a "QcGroup" entity) would be called by id here;
    // no such instances exist in this runtime, so an id finds nothing.
  }

  if (found && !action.empty())
    record.m_nIndex = record.m_script.m_actions.FindByName(action, ReadInt(action));
  if (found) {
    if (rs->m_pStatusBar) rs->SetProgressSysInfo(record.m_sName);
    record.m_nValue1 = record.m_script.m_nSaveStamp;
  }
  if (!refused && found && !target.empty()) {
    for (int i = 0; i < top->m_callScripts.GetSize(); ++i) {
      const CallJScript& r = top->m_callScripts.GetAt(i);
      if (SameVersion(r, record) && r.m_nIndex == record.m_nIndex && r.m_nValue2) {
        refused = true;
        break;
      }
    }
  }
  if (refused || !found) {
    Answer("0");
    return;
  }

  JScript& called = record.m_script;
  const int savedAction = called.m_nCurAction;
  called.m_nCurAction = record.m_nIndex;
  if (record.m_nIndex != -1 && !called.IsValidAct(-1)) {
    called.m_nCurAction = savedAction;
    Answer("0");
    return;
  }
  globe->SetResult("");
  top->m_asRunLines1.push_back(before);
  top->m_asRunLines2.push_back(after);

  int c = 0;
  if (!CLuaScript::CallScript(called, argText)) {
    record.m_nValue2 = 1;
  } else {
    c = globe->GetResultCount();
    if (!itemText.empty()) {
      std::vector<std::string> items;
      CStringOpr::SpliteStrToAry(itemText, "||", items);
      for (const std::string& item : items) {
        globe->AddResult(ItemValue(rs->m_pCurScript, item));
        ++c;
      }
    }
  }
  RemoveLast(top->m_asRunLines1);
  RemoveLast(top->m_asRunLines2);
  called.m_nCurAction = savedAction;

  if (!target.empty()) {
    int same = -1;
    for (int i = 0; i < top->m_callScripts.GetSize(); ++i) {
      const CallJScript& r = top->m_callScripts.GetAt(i);
      if (SameVersion(r, record)) {
        same = i;
        break;
      }
    }
    if (same >= 0)
      top->m_callScripts.ElementAt(same) = record;
    else
      top->m_callScripts.Add(record);
  } else {
    top->m_variables.SetValue(called.m_variables, 0);
  }
  globe->AddResult(Num(db.m_ImageArray.GetSize()));
  globe->AddResult(Num(countBefore));
  globe->SetResult(Num(c + 2), 0);
}

void CRunJImage::ExplodeEnt() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) {
    Answer("");
    return;
  }
  JDatabase& db = out->m_db;
  CIntArray ids;
  const std::string list = Param(0);
  if (list.empty()) {
    ids = db.m_ImageArray.getID(0);
  } else {
    std::vector<std::string> parts;
    CStringOpr::SpliteStrToAry(list, ":", parts);
    for (const std::string& p : parts) ids.push_back(ReadInt(p));
  }
  const bool deep = plat::CompareNoCase(Param(1), "deep") == 0;
  CIntArray added;
  // Only the entities there before the call are exploded; new ones are appended behind.
  for (int k = 0; k < static_cast<int>(ids.size()); ++k) {
    JImage* e = db.OpenId(ids[k]);
    if (!e) continue;
    const std::string type = e->IsA();
    if (type == "TEXT") {
      auto* text = static_cast<JText*>(e);
      text->m_Font = db.m_FontArray.GetStyleBySymbol(text->m_sStyle);
      JImageArray parts;
      text->explodeText(parts);
      const CIntArray got = db.AddImgToDb(parts);
      added.insert(added.end(), got.begin(), got.end());
    } else if (type == "SOLID") {
      auto* solid = static_cast<JSolid*>(e);
      if (deep) {
        for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
          JPoint3dArray pts = solid->m_Faces.GetAt(f).m_aVertex.GetPoint(0);
          auto* pl = new JPolyLine(pts, 1, 0.0, solid->m_sLayer, 1.0);
          // The solid's entity properties, with the outline's own extents.
          const JBoundingBox box = pl->m_Box;
          const JRect rect = pl->m_Rect;
          static_cast<JImage&>(*pl) = static_cast<const JImage&>(*solid);
          pl->m_Box = box;
          pl->m_Rect = rect;
          pl->setClosed(1);
          added.push_back(db.AddImgToDb(pl));
        }
        continue;
      }
      // The pieces take the solid's data without its mesh: the mesh is set aside while
      // the empty solid is copied, then put back.
      JFace3dArray faces;
      JPoint3dArray edges;
      std::swap(faces, solid->m_Faces);
      std::swap(edges, solid->m_EdgePoints);
      for (int f = 0; f < faces.GetSize(); ++f) {
        auto* one = static_cast<JSolid*>(solid->clone());
        one->AddFace(faces.GetAt(f));
        added.push_back(db.AddImgToDb(one));
      }
      std::swap(faces, solid->m_Faces);
      std::swap(edges, solid->m_EdgePoints);
    } else {
      JImageArray parts = e->explode();
      const CIntArray got = db.AddImgToDb(parts);
      added.insert(added.end(), got.begin(), got.end());
    }
  }
  Answer(JImage::EntID2String(added));
}

void CRunJImage::SetCustomEntProp() {
  JScript* top = RunningScript()->m_pScript;
  if (!top) {
    Answer("0");
    return;
  }
  top->m_bill.SetValueByName(Param(0), Param(1), 0);
  Answer("1");
}
