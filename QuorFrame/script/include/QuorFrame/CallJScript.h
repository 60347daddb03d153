// A script that another calls by name (jcall finds it here) with a full copy of its
// document, and the list of such records that a script keeps.
//
// CallJScript holds a JScript and JScript holds CallJScriptArray, so the list is
// declared first (over an incomplete CallJScript, its members defined out of line)
// and the record after JScript.h has defined the document.
#ifndef QUORFRAME_CALLJSCRIPTARRAY_DECLARED
#define QUORFRAME_CALLJSCRIPTARRAY_DECLARED

#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorView/JArray.h"

class CallJScript;

class QUORFRAME_EXPORT CallJScriptArray : public JArray<CallJScript> {
 public:
  CallJScriptArray();
  CallJScriptArray(const CallJScriptArray& other);
  CallJScriptArray& operator=(const CallJScriptArray& other);
  ~CallJScriptArray() override;

  int operator==(const CallJScriptArray& other) const;
  int operator!=(const CallJScriptArray& other) const { return *this == other ? 0 : 1; }

  // List record: version 0, tag, count, records. Reading refuses another version,
  // empties the list and stops with 0 at the first record that fails.
  int ESerialize(plat::CArchive& ar);
};

#endif  // QUORFRAME_CALLJSCRIPTARRAY_DECLARED

#ifndef QUORFRAME_JSCRIPT_H
#include "QuorFrame/JScript.h"
#endif

#if defined(QUORFRAME_JSCRIPT_DEFINED) && !defined(QUORFRAME_CALLJSCRIPT_DEFINED)
#define QUORFRAME_CALLJSCRIPT_DEFINED

class QUORFRAME_EXPORT CallJScript {
 public:
  // Smallest stored record (version 0, empty narrow name), for count checks of lists.
  static constexpr unsigned kArchiveRecordMinBytes = 13;

  std::string m_sName;  // name under which the script is called (compared exactly)
  int m_nValue1;        // instance tag of the called document (kept by Reset)
  int m_nValue2;        // self-call flag
  std::string m_sPath;  // path of the called script; "[$ins]..." resolves against a folder later
  int m_nIndex;         // action index (-1 after Reset)
  JScript m_script;     // full copy of the called script

  CallJScript();
  CallJScript(const CallJScript& other);
  CallJScript& operator=(const CallJScript& other);
  virtual ~CallJScript();

  void Reset();
  int operator==(const CallJScript& other) const;
  int operator!=(const CallJScript& other) const { return *this == other ? 0 : 1; }

  // Record version 2 (path and index from 1, embedded body from 2). Reading resets
  // first; a failed embedded body fails the record.
  int ESerialize(plat::CArchive& ar);

  // 1 when m_sPath begins with "[$ins]" and is relative.
  int IsNeedFilePath() const;
};

#endif
