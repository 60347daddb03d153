#pragma once
// The actions of a script, with look-ups between action indexes and the numbers of
// the views (drawing, Word, Excel actions) and buttons (those and "none") that the
// run windows show.
#include <string>

#include "QuorFrame/JAction.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorView/JArray.h"

class QUORFRAME_EXPORT JActionArray : public JArray<JAction> {
 public:
  JActionArray() = default;
  JActionArray(const JActionArray&) = default;
  JActionArray& operator=(const JActionArray&) = default;
  ~JActionArray() override = default;

  // Index of view 'view' (from 0; from 1 when oneBased is non-zero, not below 0); 0 when none.
  int GetActByView(int view, int oneBased) const;
  // Views counted up to and including action 'act' (start 0 when oneBased, else -1);
  // 0 when act is past the end.
  int GetViewByAct(int act, int oneBased) const;
  // Index of button 'button' (from 0); 0 when none.
  int GetActByButton(int button) const;
  // Buttons up to and including action 'act', minus 1; 0 when act is past the end.
  int GetButtonByAct(int act) const;
  // First action whose name equals name without regard to case; def when none.
  int FindByName(const std::string& name, int def) const;
};
