#pragma once
// The save pane of a run-time script window without its controls: the named value
// sets of the window's script, stored, deleted, chosen and edited as a table, and the
// files a change of them writes (the sets' bound default file, and the script's file
// when the window saves into it). The window side is reached through Host.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class JScript;
class JVariableArray;

class QUORFRAME_EXPORT CScValueSetCore {
 public:
  static constexpr const char* kOrigSet = "{原程序初始设定值}";
  static constexpr const char* kHistorySet = "{自动保存的历史值}";
  static constexpr const char* kCaption = "Quorvid软件";

  // The run-time window as the pane uses it.
  class QUORFRAME_EXPORT Host {
   public:
    virtual ~Host();
    // The script whose sets the pane edits; null without a window.
    virtual JScript* SetsScript() = 0;
    // The values shown in every pane into the script, and back.
    virtual void CollectValues() = 0;
    virtual void ShowValues() = 0;
    // The window's save of its script (SaveScript(0)); non-zero on success.
    virtual int SaveScript() = 0;
    virtual int SavesToFile() const = 0;
    virtual int& SetsChanged() = 0;
  };

  CScValueSetCore();
  virtual ~CScValueSetCore();

  std::vector<std::string> SetNames() const;
  // The combo's text as a set name: tabs become blanks, line breaks ", ", empty "<空>".
  static std::string CleanName(const std::string& text);

  // Stores the shown values under the cleaned name (asks before replacing a set) and
  // writes the files; stored receives the name. 1 when stored.
  int StoreSet(const std::string& comboText, std::string* stored = nullptr);
  // Deletes a set after asking and applies the first remaining one (applied receives
  // its name, empty when none is left). 1 when deleted; refusals are told.
  int DeleteSet(const std::string& name, std::string* applied = nullptr);
  // Applies a chosen set and shows it; the shown values are collected first unless
  // either name is the history set.
  int ApplySet(const std::string& oldText, const std::string& newText);
  // After the table of sets was edited: ok takes the edited list and the auto-preview
  // choice. Writes the files when the sets changed then or before. 1 when written.
  int TableEdited(bool ok, const JVariableArray* edited, int autoPreview);

  // The files a change of the sets writes, in the order they are written.
  std::vector<std::string> FilesToWrite() const;
  // Writes the bound default file (atomically) and, when the window saves into its
  // file, the script. 1 when every file was written; a failure is told.
  int WriteSets();

  Host* m_pHost = nullptr;

 private:
  JScript* Script() const;
};
