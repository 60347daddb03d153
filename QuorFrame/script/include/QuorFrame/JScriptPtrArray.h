#pragma once
// An owning list of script pointers; entries may be null. Copies are deep.
#include "QuorFrame/JScript.h"
#include "QuorFrame/JScriptArray.h"
#include "QuorFrame/QuorFrameExport.h"
#include "platform/CArray.h"

class QUORFRAME_EXPORT JScriptPtrArray : public plat::CArray<JScript*, JScript*> {
 public:
  JScriptPtrArray();
  JScriptPtrArray(const JScriptPtrArray& other);
  ~JScriptPtrArray() override;
  JScriptPtrArray& operator=(const JScriptPtrArray& other);
  JScriptPtrArray& operator=(const JScriptArray& other);

  // Deletes every script and empties the list.
  void Reset();
  // Removes the null entries.
  void ClearNull();
  bool isValid(int i) const;
  JScript* Get(int i) const;
  // Copies s into slot i (growing with nulls); 0 for a negative i.
  int Set(int i, JScript& s);
  // Stores p in slot i, deleting what was there; the list owns p. 0 for a negative i.
  int Set(int i, JScript* p);
};
