#pragma once
// What the batch runner needs of its progress window. The window itself is a dialog of
// the window library; the runner finds it in the window registry and never links it.
#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CWndRegistry.h"

class QUORFRAME_EXPORT CBatchProgressWnd : public CRegWnd {
 public:
  static const char* const kDefaultName;  // "WNDNAME_DLG_BuildProgress"

  ~CBatchProgressWnd() override;

  virtual void AppendLog(const std::string& text) = 0;
  virtual void ClearLog() = 0;
  virtual void SetRange(int lo, int hi) = 0;
  virtual void SetPos(int pos) = 0;
  virtual int GetPos() const = 0;
  // Pumps waiting events; with escCancels an Esc key press cancels.
  virtual void PumpMessages(int escCancels) = 0;
  virtual bool IsCancelled() const = 0;
  virtual void HideWindow() = 0;
  // Shows the window again, raised and active.
  virtual void RestoreWindow() = 0;
};

// The batch progress window registered under name (default kDefaultName) and key2, or
// null when none is open. Creating one is the window library's business.
QUORFRAME_EXPORT CBatchProgressWnd* FindBatchProgressWnd(const std::string& name = std::string(),
                                                         const std::string& key2 = std::string());
// True when the process runs a window session (an application object with widgets).
QUORFRAME_EXPORT bool IsWindowSession();
