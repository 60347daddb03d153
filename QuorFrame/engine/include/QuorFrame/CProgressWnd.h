#pragma once
// The progress window of a script run. It is shown through the platform's progress
// hooks (plat::Ui()), so a run without a window reports to the headless host and
// tests to a recorder. The cancel flag is set when the hook answers that the user
// asked to stop; it may be read from any thread.
#include <atomic>
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class CRegWnd;

class QUORFRAME_EXPORT CProgressWnd {
 public:
  // Opens the window (ProgressBegin) over parent (may be null).
  CProgressWnd(CRegWnd* parent, const std::string& title, int smooth = 0);
  // Closes the window (ProgressEnd) when it is still open.
  virtual ~CProgressWnd();
  CProgressWnd(const CProgressWnd&) = delete;
  CProgressWnd& operator=(const CProgressWnd&) = delete;

  // Shows the window as the run's modal-looking window with the caption.
  void GoModal(const std::string& caption = "Progress", int disableParent = 1);
  void SetRange(int lo, int hi, int step = 1);
  int GetPos() const { return m_nPos; }
  // Moves the bar; returns the previous position.
  int SetPos(int pos);
  // Advances the bar by its step; returns the previous position.
  int StepIt();
  void SetText(const std::string& text);
  const std::string& GetText() const { return m_sText; }
  // Lets the window answer (a progress step); a stop request sets the cancel flag.
  // Returns false once cancelled.
  bool PeekAndPump(int cancelOnEsc = 1);
  // True after the user asked to stop.
  bool Cancelled() const { return m_bCancelled.load() != 0; }
  void Cancel() { m_bCancelled = 1; }
  // True while the window is open (between construction and Close).
  bool HasWindow() const { return m_bOpen; }
  // Closes the window now; the object stays.
  void Close();

  const std::string& GetCaption() const { return m_sCaption; }
  int GetLower() const { return m_nLower; }
  int GetUpper() const { return m_nUpper; }

 private:
  void Report();

  CRegWnd* m_pParent = nullptr;
  std::string m_sTitle;
  std::string m_sCaption;
  std::string m_sText;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 1;
  int m_nPos = 0;
  bool m_bOpen = false;
  std::atomic<int> m_bCancelled{0};
};
